/*
 * Turns the record the run made of an ended item into the report's view. It sets the user's source
 * and drops the PDF of any unconverted status. It refreshes size, pages and hash from the PDF on
 * disk, then makes every path relative to the destination.
 */
#include "report/record_view.h"

#include <utility>

namespace ostrel {

std::string RecordPath(const std::string& destination, const std::string& path) {
  const std::string prefix = destination + "/";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

ItemRecord ReportView(ItemRecord record, const std::string& destination, const std::string& source,
                      const std::string& password) {
  record.key.source = source;
  // A status not beginning with "converted" loses its PDF, so only converted items name one.
  if (!CountsAsConverted(record.status)) record.pdf.clear();
  if (!record.pdf.empty()) {
    // Read before the path is made relative, while it still names the file on disk; if unreadable,
    // the record's own facts stay.
    if (const std::optional<PdfFacts> facts = ReadPdfFacts(record.pdf, password)) {
      record.size = facts->size;
      record.pages = facts->pages;
      record.sha256 = facts->sha256;
    }
    record.pdf = RecordPath(destination, record.pdf);
  }
  if (!record.attachment_folder.empty())
    record.attachment_folder = RecordPath(destination, record.attachment_folder);
  for (AttachmentRecord& a : record.attachments) a.path = RecordPath(destination, a.path);
  return record;
}

ItemRecord NotReachedRecord(const ItemKey& key, const std::string& source, const std::string& reason) {
  ItemRecord record;
  record.key = key;
  record.key.source = source;
  record.status = ItemStatus::NotReached;
  record.reason = reason;
  return record;
}

}  // namespace ostrel
