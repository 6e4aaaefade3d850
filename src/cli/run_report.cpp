/*
 * Keeps the report in step with the run. Each item saved anew, and after the run each item not
 * reached, passes through Settle, which appends its record unless the item's earlier files wait
 * aside in held_. A held item that comes out converted has its earlier files discarded and its new
 * record appended; any other outcome restores the files and appends the earlier record again.
 * SettleHeld, called at the end of NameNotReached, gives back whatever no record claimed.
 */
#include "cli/run_report.h"

#include "platform/os/control_text.h"
#include "platform/os/text.h"
#include "report/record_view.h"
#include "report/resume.h"

namespace ostrel::cli {

RunReport::RunReport(ReportWriter writer, std::string destination, std::string password,
                     const SourceNames& names, std::ostream& problems, const std::vector<HeldItem>& held)
    : writer_(std::move(writer)),
      destination_(std::move(destination)),
      password_(std::move(password)),
      names_(names),
      problems_(problems) {
  // held_ is keyed by IdentityOf of each earlier record's key; Settle finds an entry with FindItem
  // on the new record's key.
  for (const HeldItem& h : held) held_.emplace(IdentityOf(h.record.key), h);
}

void RunReport::ItemSaved(const ItemRecord& outcome) {
  // Every ended item goes into ended_, already converted ones too, so NameNotReached's
  // ended_.Contains test passes them over.
  ended_.Add(outcome.key);
  // The report of a resumed run keeps the record of an item converted before.
  if (outcome.already_converted) return;
  Settle(ReportView(outcome, destination_, N(names_(W(outcome.key.source))), password_));
}

void RunReport::Settle(const ItemRecord& record) {
  const auto found = FindItem(held_, record.key);
  if (found == held_.end()) return Append(record);
  // Taken out of held_ before anything is appended, so SettleHeld cannot give the same item back a
  // second time.
  const HeldItem held = std::move(found->second);
  held_.erase(found);
  if (CountsAsConverted(record.status)) {
    DiscardHeld(destination_, held);
    return Append(record);
  }
  GiveBack(held);
}

void RunReport::GiveBack(const HeldItem& held) {
  if (!RestoreHeld(destination_, held))
    problems_ << "ostrelconv: the earlier files of " << Printable(held.record.pdf) << " stay at "
              << Printable(held.pdf.empty() ? held.attachment_folder : held.pdf)
              << ": their names are taken\n";
  Append(held.record);
}

long RunReport::NameNotReached(const RunCensus& census, const RunResult& result) {
  long named = 0;
  ForEachNotReached(
      census, result, [this](const ItemKey& origin) { return ended_.Contains(origin); },
      [&](const ItemKey& origin, const std::string& reason) {
        const ItemRecord record = NotReachedRecord(origin, N(names_(W(origin.source))), reason);
        // Counted before Settle, because Settle erases the held entry.
        if (FindItem(held_, record.key) == held_.end())
          ++named;  // an item waiting aside keeps its earlier record
        Settle(record);
      });
  SettleHeld();
  return named;
}

void RunReport::SettleHeld() {
  for (const auto& [key, held] : held_) GiveBack(held);
  held_.clear();
}

void RunReport::Append(const ItemRecord& record) {
  // The write is tried for every record, but failed_ lets the message be printed only the first
  // time a write fails.
  if (writer_.Append(record) || failed_) return;
  failed_ = true;
  problems_ << "ostrelconv: " << writer_.Error() << "; the report ends before this item\n";
}

}  // namespace ostrel::cli
