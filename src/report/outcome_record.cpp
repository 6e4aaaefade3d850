/*
 * Turns what the run learned of an item into its report record. KeyOfOrigin builds the key, and
 * each builder then overwrites the source with the form the user named. RecordPath makes stored
 * paths relative to the destination. An ended item takes its status from the outcome, while an
 * unreached one carries only key, status and reason.
 */
#include "report/outcome_record.h"

#include "platform/os/text.h"
#include "report/resume.h"

namespace ostrel {

ItemKey KeyOfOrigin(const ItemOrigin& origin) {
  return {N(origin.source),  N(origin.server), KeyFolder(N(origin.folder)), origin.entry, origin.note_id,
          origin.replica_id, origin.unid};
}

std::string RecordPath(const std::string& destination, const std::string& path) {
  const std::string prefix = destination + "/";
  // The trailing "/" keeps a sibling out: with destination "/d", "/d/EDGE/x.pdf" gives
  // "EDGE/x.pdf", but "/dx/a" stays as it is.
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

ItemRecord RecordOfOutcome(const ItemOutcome& o, const std::string& destination, const std::string& source,
                           const std::optional<PdfFacts>& facts) {
  ItemRecord r;
  r.key = KeyOfOrigin(o.origin);
  // Replaces the source KeyOfOrigin derived with the one the user named.
  r.key.source = source;
  r.kind = std::string(KindWord(o.kind));
  r.subject = N(o.subject);
  r.sender = N(o.sender);
  r.date = N(o.date);
  r.default_name = o.default_name;
  // A PDF path is recorded only when the PDF was made, so a failed item names none even if a path
  // was set.
  if (o.pdf_produced && !o.pdf_path.empty()) r.pdf = RecordPath(destination, o.pdf_path);
  if (facts) {
    r.size = facts->size;
    r.pages = facts->pages;
    r.sha256 = facts->sha256;
  }
  if (!o.attachment_folder.empty()) r.attachment_folder = RecordPath(destination, o.attachment_folder);
  for (const WrittenAttachment& a : o.attachments)
    r.attachments.push_back({N(a.name), RecordPath(destination, a.path)});
  // A status value not listed here leaves status empty.
  switch (o.Status()) {
    case ItemStatus::Converted: r.status = kStatusConvertedRecord; break;
    case ItemStatus::ConvertedWithDamage: r.status = kStatusNotWholeRecord; break;
    case ItemStatus::Failed: r.status = kStatusFailedRecord; break;
  }
  r.reason = o.reason;
  r.damage = o.damage;
  for (const std::u16string& name : o.damaged_attachments) r.damaged_attachments.push_back(N(name));
  return r;
}

ItemRecord NotReachedRecord(const ItemOrigin& origin, const std::string& source, const std::string& reason) {
  ItemRecord record;
  record.key = KeyOfOrigin(origin);
  record.key.source = source;
  // Kind, PDF, facts and attachments stay empty, since nothing of the item was read.
  record.status = std::string(kStatusNotReachedRecord);
  record.reason = reason;
  return record;
}

}  // namespace ostrel
