// PdfJob: turns one rendered item document into one PDF in the item's output folder.
//
// For each item the caller writes the item document, sets the header text and the document
// kind, calls PrepareJob (Ghostscript detection and the job settings file), sets the PDF name,
// calls ProducePdf, then deletes its item document. ProducePdf writes the header document,
// runs the print helper rtfprint to its end and removes the job settings file (it holds the
// PDF passwords). Items go one after another: the job settings file, the header document and
// the temporary PDF have fixed names.
#pragma once

#include <string>
#include <vector>

#include "pdf/finish/embedded_files.h"
#include "pdf/job/ghostscript_detection.h"
#include "pdf/jobfile/pdf_settings.h"
#include "pdf/job/user_notifier.h"

namespace ostrel {

class PdfJob {
 public:
  // The notifier shows the "Ghostscript needs to be installed" message; it must outlive the job.
  explicit PdfJob(UserNotifier& notifier);

  // Folder that receives the PDF, ending with its separator: a design path ("\" between levels,
  // see conversion/design_path.h) or a path on disk.
  void SetOutputFolder(std::u16string folder) { output_folder_ = std::move(folder); }
  const std::u16string& OutputFolder() const { return output_folder_; }

  // The item's header block: a first line naming the item kind, then "Label: value" CR LF lines.
  void SetHeaderText(std::u16string text) { header_text_ = std::move(text); }
  const std::u16string& HeaderText() const { return header_text_; }

  // 1: the item document is RTF; 0: it is UTF-16LE plain text.
  void SetDocumentKind(int kind) { document_kind_ = kind; }
  int DocumentKind() const { return document_kind_; }

  // Base name of the PDF, without ".pdf".
  void SetPdfName(std::u16string name) { pdf_name_ = std::move(name); }
  const std::u16string& PdfName() const { return pdf_name_; }

  // The item's attachments as detached beside its PDF, set for every item; embedded in the PDF
  // as well when the settings ask for it.
  void SetAttachments(std::vector<EmbeddedFile> files) { attachments_ = std::move(files); }
  const std::vector<EmbeddedFile>& Attachments() const { return attachments_; }

  // A copy of the user's PDF settings, used for the job settings file.
  void SetSettings(const PdfSettings& settings) { settings_ = settings; }
  const PdfSettings& Settings() const { return settings_; }

  // Found by Ghostscript detection; empty until found, then kept for later items.
  const GhostscriptPaths& Ghostscript() const { return ghostscript_; }

  // File name of the temporary PDF in the work folder: "TempPdfFile".
  const std::u16string& TempPdfName() const { return temp_pdf_name_; }

  // The print helper: $OSTREL_RTFPRINT when set, else "rtfprint" beside the running program.
  void SetHelperPath(std::string path) { helper_path_ = std::move(path); }
  const std::string& HelperPath() const { return helper_path_; }

  // Ghostscript detection, then the job settings file. False (with LastError) when Ghostscript
  // is not installed or the file cannot be written; the item then gets no PDF.
  bool PrepareJob();

  // Writes the header document for header_mode (3: the header text is the complete header
  // document; 0: build it from the header text), runs rtfprint for document_path and waits
  // for it. True only when rtfprint reports the PDF at its final path; false, with LastError,
  // otherwise. With AES-256 or embedded attachments asked for, the PDF is finished before it
  // reaches its final name (see pdf/job/chain_finishing.h). The job settings file is removed
  // before returning, whatever the result.
  bool ProducePdf(const std::u16string& document_path, int header_mode);

  // Why the last PrepareJob or ProducePdf failed.
  const std::string& LastError() const { return last_error_; }

 private:
  bool RunHelper(const std::u16string& document_path, int header_mode, const std::u16string& output_folder);

  UserNotifier& notifier_;
  std::u16string output_folder_;
  std::u16string header_text_;
  int document_kind_ = 1;
  std::u16string pdf_name_;
  std::vector<EmbeddedFile> attachments_;
  PdfSettings settings_;
  GhostscriptPaths ghostscript_;
  const std::u16string temp_pdf_name_ = u"TempPdfFile";
  std::string helper_path_;
  std::string last_error_;
};

}  // namespace ostrel
