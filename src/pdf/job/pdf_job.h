// PdfJob: turns one rendered item document into one PDF in the item's output folder, through
// the engine the request's settings name.
//
// The caller sets the output folder once per mailbox folder, writes each item's body document
// (or, for the direct engine, puts its bytes into the request) and calls ProducePdf with the
// item's request, then deletes its body document. Through the print chain, ProducePdf detects
// Ghostscript, writes the job settings file, the document information and the header
// document, runs the print helper rtfprint to its end and removes the job settings file (it
// holds the PDF passwords). Items go one after another: the job settings file, the header
// document and the temporary PDF have fixed names. The direct engine lays the same document
// out in this process (pdf/direct/direct_engine.h): no Ghostscript, printer or helper.
#pragma once

#include <string>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/job/pdf_request.h"
#include "platform/os/user_dialogs.h"

namespace ostrel {

class PdfJob {
 public:
  // The dialogs show the "Ghostscript needs to be installed" message; they must outlive the
  // job.
  explicit PdfJob(UserDialogs& dialogs);

  // Folder that receives the PDF, ending with its separator: a backslash path ("\" between
  // levels, see naming/backslash_path.h) or a path on disk.
  void SetOutputFolder(std::u16string folder) { output_folder_ = std::move(folder); }

  // Found by Ghostscript detection; empty until found, then kept for later items.
  const GhostscriptInstallation& Ghostscript() const { return ghostscript_; }

  // The print helper: $OSTREL_RTFPRINT when set, else "rtfprint" beside the running program.
  void SetHelperPath(std::string path) { helper_path_ = std::move(path); }

  // Ghostscript detection, then the job settings file for settings. False (with LastError)
  // when Ghostscript is not installed or the file cannot be written. ProducePdf starts with it.
  bool PrepareJob(const PdfSettings& settings);

  // The print chain: PrepareJob for the request's settings, the document information, then the
  // header document for its header text and form, then rtfprint for its body document and PDF
  // name, waiting for it to end. True only when rtfprint reports the PDF at its final path;
  // false, with LastError, otherwise. With AES-256 or embedded attachments asked for, the PDF
  // is finished before it reaches its final name (see pdf/job/chain_finishing.h). The job
  // settings file is removed before returning, whatever the result.
  // The direct engine: the same document from the request's body bytes, with the same result
  // and failures (ProduceDirectPdf).
  bool ProducePdf(const PdfRequest& request);

  // Why the last PrepareJob or ProducePdf failed.
  const std::string& LastError() const { return last_error_; }

  // Where the PDF of an item with this PDF name would land if it were made now: the unique name
  // that rtfprint gives it in the output folder (path on disk). Creates nothing.
  std::string PdfPathFor(std::u16string_view pdf_name) const;

  // Where the last successful ProducePdf put the PDF (path on disk, as rtfprint reports it);
  // empty after a failure.
  const std::string& PdfPath() const { return pdf_path_; }

 private:
  bool ProduceThroughChain(const PdfRequest& request);
  bool ProduceDirect(const PdfRequest& request);
  bool RunHelper(const PdfRequest& request, const std::u16string& output_folder);

  UserDialogs& dialogs_;
  std::u16string output_folder_;
  GhostscriptInstallation ghostscript_;
  std::string helper_path_;
  std::string last_error_;
  std::string pdf_path_;
};

}  // namespace ostrel
