#include "cli/run_report.h"

#include "platform/os/text.h"
#include "report/outcome_record.h"
#include "report/resume.h"

namespace ostrel::cli {

RunReport::RunReport(ReportWriter writer, std::string destination, std::string password, const SourceNames& names,
                     std::ostream& problems)
    : writer_(std::move(writer)), destination_(std::move(destination)), password_(std::move(password)), names_(names),
      problems_(problems) {}

void RunReport::ItemSaved(const ItemOutcome& outcome) {
  ended_.Add(KeyOfOrigin(outcome.origin));
  // The report of a resumed run keeps the record of an item converted before.
  if (outcome.already_converted) return;
  std::optional<PdfFacts> facts;
  if (outcome.pdf_produced && !outcome.pdf_path.empty()) facts = ReadPdfFacts(outcome.pdf_path, password_);
  Append(RecordOfOutcome(outcome, destination_, N(names_(outcome.origin.source)), facts));
}

long RunReport::NameNotReached(const RunCensus& census, const RunResult& result) {
  long named = 0;
  for (const CensusSource& source : census.sources) {
    for (const CensusFolder& folder : source.folders) {
      std::string reason = result.stopped ? "the run was stopped before it" : "the run did not reach it";
      for (const SkippedFolder& skipped : result.skipped_folders)
        if (skipped.source == source.path && skipped.folder == folder.name) reason = "its folder was skipped: " + skipped.reason;
      for (std::size_t i = 0; i < folder.entries.size(); ++i) {
        const ItemOrigin origin{source.path, source.server, folder.name, static_cast<long>(i + 1), folder.entries[i]};
        if (ended_.Contains(KeyOfOrigin(origin))) continue;
        ItemRecord record;
        record.key = KeyOfOrigin(origin);
        record.key.source = N(names_(source.path));
        record.status = std::string(kStatusNotReachedRecord);
        record.reason = reason;
        Append(record);
        ++named;
      }
    }
  }
  return named;
}

void RunReport::Append(const ItemRecord& record) {
  if (writer_.Append(record) || failed_) return;
  failed_ = true;
  problems_ << "ostrelconv: " << writer_.Error() << "; the report ends before this item\n";
}

}  // namespace ostrel::cli
