// Reports written and read back: both formats, texts of every kind, a record cut short by a
// kill, and the files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "report/item_journal.h"
#include "report/report_reader.h"
#include "report/report_writer.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Holds text that both formats must escape: a source with a comma, blanks and quotes, a backslash
// in the folder, CRLF and non-ASCII letters in the subject, blanks at both ends of the sender, and
// attachment names with a comma and a line feed.
ItemRecord Tricky() {
  ItemRecord r;
  r.key.source = "/mail/j, doe \"quoted\".nsf";
  r.key.folder = "Projects\\2009";
  r.key.entry = 3;
  r.key.note_id = 2302;
  r.kind = ItemKind::Email;
  r.subject = "Line one\r\nline two, with \"quotes\" – Привет 😀";
  r.sender = " leading and trailing blanks ";
  r.date = "03/02/2009 09:00:00 AM";
  r.default_name = true;
  r.pdf = "JDOE/Projects/2009/EmailName3.pdf";
  r.size = 21225;
  r.pages = 2;
  r.sha256 = "7f9548b1d9560485e5e749b0c1eaf2f6056a084bfadb3dfebe4f1daecb496592";
  r.attachment_folder = "JDOE/Projects/2009/EmailName3Attachments";
  r.attachments = {{"a,b.txt", "JDOE/Projects/2009/EmailName3Attachments/a,b.txt"},
                   {"new\nline", "JDOE/Projects/2009/EmailName3Attachments/new_line."}};
  r.status = ItemStatus::NotWhole;
  // The damage texts also hold quotes and a line feed, so list fields need the same escaping.
  r.damage = {"converted with a damaged body", "damaged attachment \"new\nline\": 3 of 10 bytes written"};
  r.damaged_attachments = {"new\nline"};
  return r;
}

ItemRecord Failed() {
  ItemRecord r;
  r.key.source = "mail/jdoe.nsf";
  r.key.server = "Mail01/Acme";
  r.key.folder = "($Inbox)";
  r.key.entry = 1;
  r.status = ItemStatus::Failed;
  r.reason = "rtfprint ended with status 1: the print chain wrote no PDF";
  return r;
}

class ReportFiles : public ::testing::TestWithParam<const char*> {
 protected:
  // Each call makes a new temporary folder. The path ends in run.jsonl or run.csv, and the
  // extension picks the format.
  std::string Path() const { return test::MakeTempFolder("report") + "/run." + GetParam(); }
};

TEST_P(ReportFiles, RecordsComeBackAsWritten) {
  const std::string path = Path();
  const RunRecord run{"/home/ann/Out", "ConvertedItems0"};
  std::string error;
  std::optional<ReportWriter> writer = ReportWriter::Start(path, run, {Failed()}, &error);
  ASSERT_TRUE(writer) << error;
  ASSERT_TRUE(writer->Append(Tricky()));
  // The report is read while the writer still exists, so Append must have put the record into the
  // file by the time it returned.
  const std::optional<Report> report = ReadReport(path, &error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->format, std::string(GetParam()) == "csv" ? ReportFormat::Csv : ReportFormat::JsonLines);
  EXPECT_EQ(report->run.destination, run.destination);
  EXPECT_EQ(report->run.output_folder, run.output_folder);
  ASSERT_EQ(report->items.size(), 2u);
  // Whole records are compared, so every field of both records comes back unchanged.
  EXPECT_EQ(report->items[0], Failed());
  EXPECT_EQ(report->items[1], Tricky());
}

TEST_P(ReportFiles, ARecordCutShortByAKillIsLeftOut) {
  const std::string path = Path();
  std::string error;
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", ""}, {Failed(), Tricky()}, &error)) << error;
  const std::string whole = test::ReadFile(path);
  // Cut inside the last record: in the CSV case inside its quoted subject, after a line end.
  const std::size_t cut = whole.find("line two");
  ASSERT_NE(cut, std::string::npos);
  test::WriteFile(path, whole.substr(0, cut));
  const std::optional<Report> report = ReadReport(path, &error);
  ASSERT_TRUE(report) << error;
  // The incomplete record is dropped without an error, and the whole record before it is still
  // read.
  ASSERT_EQ(report->items.size(), 1u);
  EXPECT_EQ(report->items[0], Failed());
}

TEST_P(ReportFiles, ADamagedRecordNamesItsLine) {
  const std::string path = Path();
  std::string error;
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", ""}, {Failed(), Failed()}, &error)) << error;
  // The first of the two item records loses its status value (JSON) or gains a field (CSV).
  std::string text = test::ReadFile(path);
  const bool csv = std::string(GetParam()) == "csv";
  // In JSON the quoted value is removed, leaving "status": with nothing after it. In CSV the row
  // gets one field more than the column row.
  text.replace(text.find(csv ? "failed" : "\"failed\""), csv ? 6 : 8, csv ? "failed,extra" : "");
  test::WriteFile(path, text);
  EXPECT_FALSE(ReadReport(path, &error));
  const int line = csv ? 3 : 2;
  EXPECT_EQ(error, path + " is damaged: the record on line " + std::to_string(line) + " cannot be read");
}

TEST_P(ReportFiles, ARecordLongerThanAnyOfOursIsDamage) {
  const std::string path = Path();
  std::string error;
  ItemRecord huge = Failed();
  huge.reason = std::string(kMaxReportRecordBytes, 'x');
  // The writer accepts the oversized record; only the reader refuses it.
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", ""}, {Failed(), huge, Failed()}, &error)) << error;
  EXPECT_FALSE(ReadReport(path, &error));
  EXPECT_NE(error.find(path + " is damaged: "), std::string::npos) << error;
  EXPECT_NE(error.find("longer than any record"), std::string::npos) << error;
}

TEST_P(ReportFiles, TheStartOfARunKeepsTheTimeOfTheFirstRun) {
  const std::string path = Path();
  std::string error;
  // The third value is started_ns. A 19-digit value, more than a double holds exactly, must come
  // back unchanged.
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", "", 1700000000123456789}, {}, &error)) << error;
  const std::optional<Report> report = ReadReport(path, &error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->run.started_ns, 1700000000123456789);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportFiles, ::testing::Values("jsonl", "csv"));

// A FIFO without a writer would block a plain open for ever; a device has no end.
TEST(ReportFiles, OnlyRegularFilesAreReadAsReportsOrJournals) {
  const std::string dir = test::MakeTempFolder("special");
  const std::string fifo = dir + "/fifo.jsonl";
  // The FIFO is created with no writer attached, so the reader must refuse it by its file type
  // rather than open it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(ReadReport(path, &error));
    EXPECT_EQ(error, "cannot read the report " + path + ": it is not a regular file");
    error.clear();
    EXPECT_FALSE(ReadJournal(path, &error));
    EXPECT_EQ(error, "cannot read the journal " + path + ": it is not a regular file");
    // Opening the same path as an item journal is refused too.
    EXPECT_FALSE(ItemJournal::Open(path, &error));
  }
  std::string error;
  // A journal that does not exist is no error: it reads as a journal with no notes.
  const std::optional<Journal> none = ReadJournal(dir + "/absent.journal", &error);
  ASSERT_TRUE(none) << error;
  EXPECT_TRUE(none->notes.empty());
}

TEST(ReportFiles, TheCsvFormHasAColumnRowAndQuotesOnlyWhereNeeded) {
  // The upper-case extension .CSV still selects the CSV form.
  const std::string path = test::MakeTempFolder("csv") + "/r.CSV";
  std::string error;
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", ""}, {Failed()}, &error)) << error;
  // The column row lists the item fields and then the run fields. The run row fills only the run
  // columns and the item row only the item columns, with empty lists written as [] and numbers as
  // 0.
  EXPECT_EQ(
      test::ReadFile(path),
      "record,source,server,folder,entry,note_id,replica_id,unid,kind,subject,sender,date,default_name,pdf,"
      "size,"
      "pages,sha256,attachment_folder,attachments,status,reason,damage,damaged_attachments,format,version,"
      "destination,output_folder,started_ns\r\n"
      "run,,,,,,,,,,,,,,,,,,,,,,,ostrel-report,1,/out,,0\r\n"
      "item,mail/jdoe.nsf,Mail01/Acme,($Inbox),1,0,,,,,,,false,,0,0,,,[],failed,"
      "rtfprint ended with status 1: the print chain wrote no PDF,[],[],,,,,\r\n");
}

// A spreadsheet opening the CSV form runs a field starting with "=", "+", "-" or "@" as a
// formula: such texts are written after a "'" (and a text starting with "'" gets one more), and
// come back as they were.
TEST(ReportFiles, TextsASpreadsheetWouldRunAsFormulasAreWrittenAsTexts) {
  const std::string path = test::MakeTempFolder("csv") + "/r.csv";
  ItemRecord r;
  r.key.source = "/mail/a.nsf";
  r.key.folder = "+Inbox";
  r.key.entry = 1;
  r.kind = ItemKind::Email;
  r.subject = "=HYPERLINK(\"http://x\",\"y\")";
  r.sender = "@SUM(1+1)";
  r.date = "'09";
  r.status = ItemStatus::Failed;
  r.reason = "-2+3";
  std::string error;
  ASSERT_TRUE(ReportWriter::Start(path, {"/out", ""}, {r}, &error)) << error;
  const std::string text = test::ReadFile(path);
  // The subject also holds a comma and quotes, so after its added "'" it is quoted, with its
  // quotes doubled. The date "'09" becomes "''09".
  EXPECT_TRUE(
      text.ends_with("item,/mail/a.nsf,,'+Inbox,1,0,,,email,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\","
                     "'@SUM(1+1),''09,false,,0,0,,,[],failed,'-2+3,[],[],,,,,\r\n"))
      << text;
  const std::optional<Report> report = ReadReport(path, &error);
  ASSERT_TRUE(report) << error;
  ASSERT_EQ(report->items.size(), 1u);
  // Reading strips each added "'", so the record read equals the one written.
  EXPECT_EQ(report->items[0], r);
}

TEST(ReportFiles, FilesThatAreNoReportOfOursAreRefused) {
  const std::string dir = test::MakeTempFolder("notours");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty.jsonl", ""},
      {"other.jsonl", "{\"hello\":1}\n"},
      {"newer.jsonl",
       "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":2,\"destination\":\"/out\"}\n"},
      {"text.jsonl", "Items converted: 3\n"},
      {"other.csv", "name,size\r\na,1\r\n"},
      {"header-only.csv", "record,destination\r\n"},
  };
  // Each case lacks something a report needs: a run record, a known version (2 is newer), the JSON
  // form, the report's columns, or a run row after the column row. All of them get the same
  // message.
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name;
    test::WriteFile(path, c.text);
    std::string error;
    EXPECT_FALSE(ReadReport(path, &error)) << c.name;
    EXPECT_EQ(error, path + " is not a report of ostrelconv") << c.name;
  }
  std::string error;
  EXPECT_FALSE(ReadReport(dir + "/missing.jsonl", &error));
  // A missing file reports the system's error text.
  EXPECT_EQ(error, "cannot read the report " + dir + "/missing.jsonl: No such file or directory");
}

// Records are read by their fields' names: a report of another version, with fewer fields, more
// fields or its columns in another order, reads on; a known field of another type does not.
TEST(ReportFiles, RecordsAreReadByTheirFieldsNames) {
  const std::string dir = test::MakeTempFolder("fields");
  const std::string run =
      "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,\"destination\":\"/out\"}\n";
  // Fields that the readable reports leave out keep their defaults here, so kind is never set and
  // the attachment has an empty path.
  ItemRecord expected;
  expected.key = {"/m/a.nsf", "", "Inbox", 2, 77, "", ""};
  expected.pdf = "A/Inbox/x.pdf";
  expected.attachments = {{"a.txt", ""}};
  expected.status = ItemStatus::Converted;
  const struct {
    const char* name;
    std::string text;
  } readable[] = {
      {"older.jsonl", run + "{\"record\":\"item\",\"source\":\"/m/a.nsf\",\"folder\":\"Inbox\",\"entry\":2,"
                            "\"note_id\":77,\"pdf\":\"A/Inbox/x.pdf\",\"attachments\":[{\"name\":\"a.txt\"}],"
                            "\"status\":\"converted\",\"later\":{\"x\":[1]},\"sha256\":null}\n"},
      {"older.csv",
       "record,status,pdf,entry,folder,note_id,source,later,attachments,format,version,destination\r\n"
       "run,,,,,,,,,ostrel-report,1,/out\r\n"
       "item,converted,A/Inbox/x.pdf,2,Inbox,77,/m/a.nsf,whatever,\"[{\"\"name\"\":\"\"a.txt\"\"}]\",,,\r\n"},
  };
  for (const auto& c : readable) {
    test::WriteFile(dir + "/" + c.name, c.text);
    std::string error;
    const std::optional<Report> report = ReadReport(dir + "/" + c.name, &error);
    ASSERT_TRUE(report) << c.name << ": " << error;
    ASSERT_EQ(report->items.size(), 1u) << c.name;
    EXPECT_EQ(report->items[0], expected) << c.name;
  }
  // Each case gives a known field the wrong JSON type: entry as a string, default_name as a
  // number, damage as a string, and attachments as a list of numbers.
  for (const char* item :
       {"\"entry\":\"two\"", "\"default_name\":1", "\"damage\":\"a body\"", "\"attachments\":[3]"}) {
    const std::string path = dir + "/typed.jsonl";
    test::WriteFile(path, run + "{\"record\":\"item\",\"status\":\"failed\"," + item + "}\n");
    std::string error;
    EXPECT_FALSE(ReadReport(path, &error)) << item;
  }
}

TEST(CsvRows, QuotedFieldsHoldSeparatorsQuotesAndLineEnds) {
  // Row 1 has a quoted field with doubled quotes and a CRLF inside. ",\n" is two empty fields
  // ended by a bare line feed, and "\"open" never closes its quote.
  std::istringstream in("a,\"b,\"\"c\"\"\r\nd\",e\r\n,\n\"open");
  std::vector<CsvRow> rows;
  const bool cut = ForEachCompleteCsvRow(in, [&](CsvRow& row) {
    rows.push_back(row);
    return true;
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b,\"c\"\r\nd", "e"}));
  EXPECT_EQ(rows[0].line, 1u);
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rows[1].line, 3u);
  // The result is true here because the input ended inside the unclosed quoted row, which was not
  // passed to the callback.
  EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace ostrel
