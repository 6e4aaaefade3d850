/*
 * Builds one list row per folder entry. ListFolderEntries walks the entries by index, opens each
 * document, passes it to ReadRow and closes it again. ReadRow classifies the document and fills
 * the columns by kind. Contacts take their three column texts from MakeContactListTexts and return
 * early. Every other kind first chooses a date and then shares the Subject, From and attachment
 * reads. A failure skips that entry only, and the listing goes on.
 */
#include "render/folder_entries.h"

#include "notes/api_check.h"
#include "render/address_text.h"
#include "render/contact_list_text.h"
#include "render/item_reader.h"
#include "render/record_reader.h"

namespace ostrel {

namespace {

// std::to_string yields only ASCII digits and '-', so widening each byte keeps the text exact.
std::u16string Decimal(long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

ItemRow ReadRow(const LNDocument& document, LNNOTEID note_id) {
  ItemRow row;
  row.note_id = note_id;
  row.kind = ClassifyItem(document);
  row.size = Decimal(document.GetSize());
  switch (row.kind) {
    case ItemKind::Contact: {
      const ContactFields fields = ReadContactFields(document);
      ContactListTexts texts = MakeContactListTexts(fields);
      row.from = std::move(texts.from);
      row.subject = std::move(texts.subject);
      row.date = std::move(texts.date);
      row.attachment = fields.Attachment;
      // Returns before the shared Subject and From reads below, which would overwrite the contact
      // texts.
      return row;
    }
    case ItemKind::Calendar:
    case ItemKind::Task: row.date = ReadItemDates(document, u"STARTDATETIME"); break;
    case ItemKind::Journal:
      row.date = ReadItemDates(document, u"TimeCreated");
      if (row.date.empty()) row.date = ReadItemDates(document, u"DiaryDate");
      break;
    case ItemKind::Email: row.date = ReadMailDate(document); break;
  }
  row.subject = ReadItemText(document, u"Subject");
  row.from = ToCommonName(ReadItemText(document, u"From"));
  row.attachment = ReadAttachmentList(document);
  return row;
}

}  // namespace

void ListFolderEntries(const RenderContext& context, const LNViewFolder& folder, ItemListTarget& list,
                       ScanWaitWindow* wait) {
  if (context.StopRequested()) return;
  const LNINT n = folder.GetEntryCount();
  for (LNINT i = 0; i < n && !context.StopRequested(); ++i) {
    if (wait) {
      // Dividing by n + 4 keeps the bar below 100 even at the last entry: with n = 6 and i = 5 the
      // position is 600 / 10 = 60.
      wait->SetPos(static_cast<int>((100LL * (i + 1)) / (n + 4)));
      wait->Repaint();
    }
    LNDocument document;
    LNNOTEID note_id = 0;
    try {
      LNVFEntry entry;
      Require(folder.GetEntry(i, &entry));
      Require(entry.GetDocument(&document));
      note_id = entry.GetNoteID();
      Require(document.Open(0));
    } catch (const LNException&) {
      // continue also skips the Close below for this entry.
      continue;
    }
    try {
      list.AddRow(ReadRow(document, note_id));
    } catch (const LNException&) {
      // A document that cannot be read to the end gets no row.
    }
    try {
      // Runs even when reading the row threw; a failure here is ignored so that the next entry is
      // still listed.
      document.Close();
    } catch (const LNException&) {
    }
  }
}

}  // namespace ostrel
