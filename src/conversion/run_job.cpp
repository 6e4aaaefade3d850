/*
 * Creates each mailbox folder's output folder under the base and keeps its backslash form, handing
 * the PDF job the disk form.
 */
#include "conversion/run_job.h"

#include "naming/backslash_path.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

RunJob::RunJob(UserDialogs& dialogs, std::u16string output_base_folder)
    : job_(dialogs), base_(std::move(output_base_folder)) {}

bool RunJob::PrepareFolder(std::u16string_view output_folder_name) {
  // The base is joined to the name with nothing in between, so the base must already end with "\":
  // "C:\pdf\Mail\" and "Inbox" give "C:\pdf\Mail\Inbox\".
  current_ = WithTrailingSeparator(base_ + std::u16string(output_folder_name));
  const std::string disk = ToDiskPath(current_);
  MakeFolders(disk);
  job_.SetOutputFolder(Utf8ToUtf16(disk));
  return true;
}

}  // namespace ostrel
