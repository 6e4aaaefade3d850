// Resuming after the mailbox was moved and received new mail: the items converted before are
// recognised by their UNIDs (and the mailbox by its replica ID), not by the path typed nor by
// their place in a view, so nothing is converted twice, no twin name appears and the new mail
// is converted. The same for a stand-in database and for a folder of DXL exports, which is
// imported anew (its notes numbered anew) by every run; with one process and with workers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "e2e_support.h"
#include "report/report_reader.h"
#include "support/test_env.h"
#include "test_database.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kReplica[] = "0123456789ABCDEF";

struct Mail {
  std::string subject;
  std::string unid;  // 32 hexadecimal digits
};

const Mail kBudget{"Budget 2009 first draft", "4F535452454C0000000000000000A001"};
const Mail kLunch{"Team lunch", "4F535452454C0000000000000000A002"};
const Mail kNew{"Arrived after the first run", "4F535452454C0000000000000000A003"};

NsfNote Memo(const Mail& mail) {
  NsfNote note;
  note.items = {TextItem("Form", {"Memo"}), TextItem("Subject", {mail.subject}),
                TextItem("From", {"CN=Bo Yu/O=Acme"}), DateItem("PostedDate", {"2009-03-02T09:00:00"}),
                TextItem("Body", {"About " + mail.subject})};
  note.unid = *LNUNID::Parse(mail.unid);
  return note;
}

// The mailbox holding mails (in this order, the first with the lowest note ID) in its inbox.
void WriteNsf(const std::string& path, const std::vector<Mail>& mails) {
  std::vector<NsfNote> notes;
  std::vector<int> all;
  for (const Mail& m : mails) {
    all.push_back(static_cast<int>(notes.size()));
    notes.push_back(Memo(m));
  }
  test::WriteTestDatabase(path, notes, {{"($Inbox)", true, all}, {"($All)", false, all}}, true);
  test::AlterTestDatabase(path, std::string("INSERT INTO dbinfo VALUES('replica_id', '") + kReplica + "')");
}

// The same mails as a Domino export of the inbox: a folder holding Inbox.dxl.
void WriteDxl(const std::string& folder, const std::vector<Mail>& mails) {
  std::string dxl = std::string(
                        "<?xml version='1.0' encoding='utf-8'?>\n<database xmlns='http://www.lotus.com/dxl' "
                        "version='9.0' title='jdoe' replicaid='") +
                    kReplica + "'>\n";
  for (const Mail& m : mails)
    dxl += "<document form='Memo'><noteinfo unid='" + m.unid + "'/><item name='Subject'><text>" + m.subject +
           "</text></item><item name='From'><text>CN=Bo Yu/O=Acme</text></item><item name='PostedDate'>"
           "<datetime>20090302T090000,00</datetime></item><item name='Body'><richtext><par>About " +
           m.subject + "</par></richtext></item></document>\n";
  fs::create_directories(folder);
  test::WriteFile(folder + "/Inbox.dxl", dxl + "</database>\n");
}

// Every regular file below dir with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& path : TreeBelow(dir))
    if (!path.ends_with("/")) files[path] = test::ReadFile(dir + "/" + path);
  return files;
}

struct Case {
  bool dxl;
  int jobs;
};

class MovedMailbox : public ::testing::TestWithParam<Case> {};

TEST_P(MovedMailbox, ResumesAsTheSameSourceConvertingOnlyTheNewMail) {
  const Case c = GetParam();
  const std::string work = test::MakeTempFolder("moved");
  const std::string dest = work + "/out", report = work + "/run.jsonl";
  const std::string before = work + "/old/jdoe" + (c.dxl ? "" : ".nsf");
  const std::string after = work + "/new/place/jdoe" + (c.dxl ? "" : ".nsf");
  fs::create_directories(work + "/old");
  fs::create_directories(work + "/new/place");
  const auto write = [&](const std::string& path, const std::vector<Mail>& mails) {
    c.dxl ? WriteDxl(path, mails) : WriteNsf(path, mails);
  };
  const std::string options = " --dest " + Quote(dest) + " --engine direct --jobs " + std::to_string(c.jobs) +
                              " --report " + Quote(report);

  write(before, {kBudget, kLunch});
  const CommandResult first = RunOstrelconv("--convert " + Quote(before) + options);
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  const std::map<std::string, std::string> converted = Files(dest);
  ASSERT_EQ(converted.size(), 2u) << first.out;

  // Moved, and new mail came in ahead of the others: every note ID and entry has changed.
  fs::remove_all(before);
  write(after, {kNew, kBudget, kLunch});
  const CommandResult resumed =
      RunOstrelconv("--convert " + Quote(after) + options.substr(0, options.find(" --report")) +
                    " --resume " + Quote(report));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.out << resumed.err;

  // The PDFs of the first run are untouched, and one PDF more, of the new mail, beside them.
  const std::map<std::string, std::string> now = Files(dest);
  ASSERT_EQ(now.size(), 3u) << resumed.out << resumed.err;
  for (const auto& [path, bytes] : converted) {
    ASSERT_TRUE(now.count(path)) << path;
    EXPECT_EQ(now.at(path), bytes) << path;
  }
  std::string added;
  for (const auto& [path, bytes] : now)
    if (!converted.count(path)) added = path;
  EXPECT_TRUE(added.ends_with("/" + kNew.subject + ".pdf")) << added;
  EXPECT_TRUE(PdfText(dest + "/" + added).find("About " + kNew.subject) != std::string::npos);

  // One record per item, all of the mailbox where it is now, each naming its own PDF.
  std::string error;
  const std::optional<Report> r = ReadReport(report, &error);
  ASSERT_TRUE(r) << error;
  std::set<std::string> unids, pdfs;
  for (const ItemRecord& item : r->items) {
    EXPECT_EQ(StatusWord(item.status), "converted") << item.subject;
    EXPECT_EQ(item.key.source, after) << item.subject;
    EXPECT_EQ(item.key.replica_id, kReplica) << item.subject;
    unids.insert(item.key.unid);
    pdfs.insert(item.pdf);
  }
  EXPECT_EQ(r->items.size(), 3u);
  EXPECT_EQ(unids, (std::set<std::string>{kBudget.unid, kLunch.unid, kNew.unid}));
  EXPECT_EQ(pdfs.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Sources, MovedMailbox,
                         ::testing::Values(Case{false, 1}, Case{false, 2}, Case{true, 1}, Case{true, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.dxl ? "DxlExports" : "Database") + "Jobs" +
                                  std::to_string(info.param.jobs);
                         });

}  // namespace
}  // namespace ostrel::e2e
