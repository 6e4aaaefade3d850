// The PDF job of one source together with the output folders of its tree: the output base
// folder (destination root + output folder name) and the current output folder of the mailbox
// folder being saved. Backslash paths; the PDF job itself gets the disk form.
#pragma once

#include <string>
#include <string_view>

#include "pdf/job/pdf_job.h"

namespace ostrel {

class RunJob {
 public:
  // The dialogs must outlive the job (see PdfJob).
  RunJob(UserDialogs& dialogs, std::u16string output_base_folder);

  PdfJob& Job() { return job_; }

  // Used unchanged, as the backslash path that output folder names are appended to.
  void SetOutputBaseFolder(std::u16string folder) { base_ = std::move(folder); }
  const std::u16string& OutputBaseFolder() const { return base_; }

  // Creates every missing level of output base folder + output_folder_name and makes that
  // path (ending with "\") the current output folder, also for the PDF job. A level that cannot
  // be created is not reported: the items of the folder then get no PDF. Returns true.
  bool PrepareFolder(std::u16string_view output_folder_name);
  const std::u16string& CurrentOutputFolder() const { return current_; }

 private:
  PdfJob job_;
  std::u16string base_;
  std::u16string current_;
};

}  // namespace ostrel
