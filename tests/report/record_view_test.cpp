// The report's view of an item's record: paths below the destination, the source as the user
// named it, and nothing of what only the run needs.
#include "report/record_view.h"

#include <gtest/gtest.h>

#include "report/report_format.h"

namespace ostrel {
namespace {

ItemRecord Converted() {
  ItemRecord r;
  r.key = {"/tmp/ostrel-x/mail.nsf", "", "($Inbox)", 2, 0x20, "", ""};
  r.kind = ItemKind::Email;
  r.name = "Budget";
  r.output_folder = "/out\\MAIL\\Inbox\\";
  r.pdf = "/out/MAIL/Inbox/Budget.pdf";
  r.attachment_folder = "/out/MAIL/Inbox/BudgetAttachments";
  r.attachments = {{"a.txt", "/out/MAIL/Inbox/BudgetAttachments/a.txt"}, {"b.txt", "/elsewhere/b.txt"}};
  r.End({});
  return r;
}

TEST(ReportView, PathsAreBelowTheDestinationAndTheSourceAsTheUserNamedIt) {
  const ItemRecord view = ReportView(Converted(), "/out", "/home/ann/mail.nsf", "");
  EXPECT_EQ(view.key.source, "/home/ann/mail.nsf");
  EXPECT_EQ(view.key.folder, "($Inbox)");
  EXPECT_EQ(view.pdf, "MAIL/Inbox/Budget.pdf");
  EXPECT_EQ(view.attachment_folder, "MAIL/Inbox/BudgetAttachments");
  EXPECT_EQ(view.attachments,
            (std::vector<AttachmentRecord>{{"a.txt", "MAIL/Inbox/BudgetAttachments/a.txt"},
                                           {"b.txt", "/elsewhere/b.txt"}}));  // not below: as it is
  EXPECT_EQ(view.status, ItemStatus::Converted);
  // The PDF is not there to be read: no facts.
  EXPECT_EQ(view.size, 0u);
  EXPECT_EQ(view.sha256, "");
}

TEST(ReportView, AnItemWithoutPdfNamesNone) {
  ItemRecord failed = Converted();
  failed.End("the print helper produced no PDF");
  const ItemRecord view = ReportView(failed, "/out", "/home/ann/mail.nsf", "");
  EXPECT_EQ(view.pdf, "");
  EXPECT_EQ(view.status, ItemStatus::Failed);
  EXPECT_EQ(view.reason, "the print helper produced no PDF");
}

// What only the run needs (the PDF's name, the backslash output folder, already converted) is
// in no report, in either format.
TEST(ReportView, ReportsCarryNothingOnlyTheRunNeeds) {
  const ItemRecord view = ReportView(Converted(), "/out", "/home/ann/mail.nsf", "");
  ItemRecord bare = view;
  bare.name.clear();
  bare.output_folder.clear();
  bare.already_converted = false;
  ItemRecord marked = view;
  marked.already_converted = true;
  for (ReportFormat format : {ReportFormat::JsonLines, ReportFormat::Csv}) {
    EXPECT_EQ(EncodeItemRecord(format, view), EncodeItemRecord(format, bare));
    EXPECT_EQ(EncodeItemRecord(format, marked), EncodeItemRecord(format, bare));
  }
  EXPECT_FALSE(ItemJson(view).contains("name"));
  EXPECT_FALSE(ItemJson(view).contains("output_folder"));
  EXPECT_FALSE(ItemJson(view).contains("already_converted"));
}

TEST(ReportView, ANotReachedRecordKeepsTheKeyUnderTheUsersName) {
  const ItemRecord r = NotReachedRecord({"/tmp/x.nsf", "Hub", "Inbox", 3, 7, "R", "U"}, "mail/x.nsf",
                                        "the run was stopped before it");
  EXPECT_EQ(r.key, (ItemKey{"mail/x.nsf", "Hub", "Inbox", 3, 7, "R", "U"}));
  EXPECT_EQ(r.status, ItemStatus::NotReached);
  EXPECT_EQ(r.reason, "the run was stopped before it");
  EXPECT_EQ(r.kind, std::nullopt);
  EXPECT_EQ(r.pdf, "");
}

}  // namespace
}  // namespace ostrel
