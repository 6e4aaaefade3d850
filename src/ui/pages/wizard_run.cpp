#include "ui/pages/wizard_run.h"

#include "conversion/imported_sources.h"
#include "conversion/run_census.h"
#include "platform/notesapi/lncppapi.h"
#include "platform/os/text.h"
#include "ui/dialogs/advance_settings_dialog.h"
#include "ui/pages/run_texts.h"
#include "ui/pages/run_wording.h"
#include "ui/pages/wizard_report.h"

namespace ostrel::ui {

WizardRun::WizardRun(const PageRunParts& parts, RunOptions options)
    : parts_(parts), options_(std::move(options)) {
  options_.run_folder = &folder_;
  // The engine and the encryption method are chosen in Advance Settings, as the workers are.
  parts_.inputs.pdf_settings = WithAdvanceSettings(parts_.inputs.pdf_settings);
}

void WizardRun::Run() {
  RunInputs& inputs = parts_.inputs;
  // A destination that cannot take the PDFs is named once, before anything is imported or
  // converted, instead of every item failing on it.
  const bool list_run = inputs.source_mode == SourceMode::List;
  const std::u16string& destination = list_run ? inputs.list_destination_root : inputs.destination_root;
  if (const std::optional<std::u16string> problem = DestinationProblem(destination)) {
    parts_.dialogs.ShowMessage(*problem, MessageIcon::Error);
    parts_.view.ShowRunButtons(false);
    return;
  }
  ImportReport report;
  report.file_started = [this](const std::string& file, std::size_t index, std::size_t files) {
    parts_.view.SetCaption(u"Importing " + Utf8ToUtf16(file) + u" (" +
                           Utf8ToUtf16(std::to_string(index + 1)) + u" of " +
                           Utf8ToUtf16(std::to_string(files)) + u")...");
  };
  report.failed = [this](const std::string& source, const std::string& error) {
    if (stop_.Requested()) return;  // the stop ended the import; the run says so
    parts_.dialogs.ShowMessage(u"Cannot import " + Utf8ToUtf16(source) + u" :\r\n" + Utf8ToUtf16(error),
                               MessageIcon::Information);
  };
  ImportedSources imported(std::move(report), folder_.Path(), &import_stop_);
  // A source that cannot be imported stays as it is: the run cannot read it and marks it
  // "Fail to save".
  if (inputs.source_mode == SourceMode::List) {
    for (std::size_t i = 0; i < inputs.source_list.size() && !stop_.Requested(); ++i) {
      const std::u16string server = i < inputs.server_list.size() ? inputs.server_list[i] : u"";
      if (auto mailbox = imported.MailboxFor(Utf16ToUtf8(inputs.source_list[i]), Utf16ToUtf8(server)))
        inputs.source_list[i] = Utf8ToUtf16(*mailbox);
    }
  }
  std::vector<std::pair<std::u16string, std::u16string>> names;
  for (const auto& [mailbox, source] : imported.MailboxSources())
    names.emplace_back(Utf8ToUtf16(mailbox), Utf8ToUtf16(source));
  PageRunWording wording(parts_.view, std::move(names));
  // The engine reads the sources of a run with worker processes on this thread, which Notes
  // must admit first.
  LNNotesSession session;
  try {
    session.InitThread();
  } catch (const LNException&) {
    // The engine's calls then fail and the sources report it.
  }
  // The census names the items the run does not reach; the report records every item.
  const RunCensus census = TakeCensus(parts_.engine, inputs);
  WizardReport run_report(N(destination), list_run ? std::string() : N(inputs.output_folder_name),
                          N(inputs.pdf_settings.open_password));
  wording.SetReport(&run_report, &census);
  try {
    ConvertSources(parts_.engine, inputs, wording, parts_.dialogs, stop_, options_);
  } catch (const PathError& e) {
    parts_.dialogs.ShowMessage(u"The conversion cannot run :\r\n" + Utf8ToUtf16(e.what()),
                               MessageIcon::Error);
    parts_.view.ShowRunButtons(false);
  }
  try {
    session.TermThread();
  } catch (const LNException&) {
  }
}

void WizardRun::RequestStop() {
  stop_.Request();
  import_stop_.store(true);
  parts_.engine.RequestStop();
}

RunFactory ConversionRunFactory(std::string worker_program) {
  return [worker_program = std::move(worker_program)](const PageRunParts& parts) {
    RunOptions options;
    options.jobs = ReadWorkersSetting();
    options.worker_program = worker_program;
    return std::make_unique<WizardRun>(parts, std::move(options));
  };
}

}  // namespace ostrel::ui
