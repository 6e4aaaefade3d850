// The two engines through ostrelconv: the edge mailbox converted by the print chain and by the
// direct engine gives the same tree of names and, for every PDF, the same pages, text,
// document information and protection; the direct engine's own additions (links, metadata,
// AES-256, embedded attachments) read back with pdfinfo and qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "e2e_support.h"
#include "platform/notesapi/nsf_writer.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The item PDFs of a tree (the files in attachment folders are the items' attachments).
std::vector<std::string> ItemPdfs(const std::set<std::string>& tree) {
  std::vector<std::string> pdfs;
  for (const std::string& path : tree)
    if (path.ends_with(".pdf") && !Contains(path, "Attachments/")) pdfs.push_back(path);
  return pdfs;
}

// pdftotext's text, every character of it, with every run of white space made one blank.
std::string ComparableText(const std::string& pdf, const std::string& password = "") {
  const std::string text =
      test::RunCapture("pdftotext -q -layout " + (password.empty() ? "" : "-upw " + Quote(password) + " ") +
                       Quote(pdf) + " - 2>/dev/null");
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// pdfinfo's lines for the given keys, "Key: value" each.
std::map<std::string, std::string> Info(const std::string& pdf, const std::string& password = "") {
  const std::string info = test::RunCapture(
      "pdfinfo -isodates " + (password.empty() ? "" : "-upw " + Quote(password) + " ") + Quote(pdf));
  std::map<std::string, std::string> fields;
  std::size_t at = 0;
  while (at < info.size()) {
    const std::size_t end = info.find('\n', at);
    const std::string line = info.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? info.size() : end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return fields;
}

// qpdf's account of the protection: revision, passwords and every permission. The raw "P = "
// line is left out: Ghostscript writes the permissions as a 16-bit number (65520), qpdf as the
// 32-bit one the format asks for (-2064), and both read as the same permissions.
std::string Encryption(const std::string& pdf, const std::string& password) {
  const std::string shown =
      test::RunCapture("qpdf --show-encryption --password=" + Quote(password) + " " + Quote(pdf) + " 2>&1");
  const std::size_t p = shown.find("\nP = ");
  return p == std::string::npos ? shown : shown.substr(0, p + 1) + shown.substr(shown.find('\n', p + 1) + 1);
}

// The time now as pdfinfo -isodates shows it, to tell dates an item gave its PDF from the time
// the PDF was made.
std::string IsoNow() { return test::RunCapture("date -u +%Y-%m-%dT%H:%M:%SZ | tr -d '\\n'"); }

class EngineEquivalence : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPrinter();
    work_ = test::MakeTempFolder("engines");
    nsf_ = work_ + "/edge.nsf";
    GenerateMailbox("edge", nsf_, 0, 1);
  }

  // Converts with both engines into work/chain and work/direct; args are the further options.
  // Every item gets its PDF, and both runs end with the same status and give the same account
  // of the items (the edge mailbox's damaged body is named by both).
  void ConvertWithBoth(const std::string& args) {
    std::map<std::string, std::string> account;
    std::map<std::string, int> status;
    for (const std::string engine : {"chain", "direct"}) {
      const std::string dest = work_ + "/" + engine;
      const CommandResult run = RunOstrelconv("--convert " + Quote(nsf_) + " --dest " + Quote(dest) +
                                              " --engine " + engine + " --jobs 1 " + args);
      ASSERT_TRUE(Contains(run.out, "Items without PDF: 0")) << engine << "\n" << run.out << run.err;
      status[engine] = run.exit_code;
      // The summary from its first count to the time taken, the destination left out.
      std::string items = run.out.substr(run.out.find("Items converted"));
      items = items.substr(0, items.find("Time taken"));
      for (std::size_t at; (at = items.find(dest)) != std::string::npos;)
        items.replace(at, dest.size(), "DEST");
      account[engine] = items;
    }
    EXPECT_EQ(status["direct"], status["chain"]);
    EXPECT_EQ(account["direct"], account["chain"]);
  }

  std::string work_;
  std::string nsf_;
};

TEST_F(EngineEquivalence, TheEdgeMailboxGivesTheSamePdfsFromBothEngines) {
  const std::string start = IsoNow();
  ConvertWithBoth("--mode rtf-best");
  const std::string chain = work_ + "/chain/EDGE/", direct = work_ + "/direct/EDGE/";
  const std::set<std::string> tree = TreeBelow(chain);
  EXPECT_EQ(TreeBelow(direct), tree);
  const std::vector<std::string> pdfs = ItemPdfs(tree);
  ASSERT_GT(pdfs.size(), 60u);

  for (const std::string& pdf : pdfs) {
    SCOPED_TRACE(pdf);
    auto from_chain = Info(chain + pdf), from_direct = Info(direct + pdf);
    for (const char* key : {"Pages", "Page size", "Title", "Author", "Subject"})
      EXPECT_EQ(from_direct[key], from_chain[key]) << key;
    EXPECT_EQ(from_direct["Creator"], "Ostrel");
    EXPECT_EQ(from_chain["Creator"], "Ostrel");
    // Items with a date carry it; an item without one gets the time its PDF was made.
    if (from_chain["CreationDate"] < start) {
      EXPECT_EQ(from_direct["CreationDate"], from_chain["CreationDate"]);
    } else {
      EXPECT_GE(from_direct["CreationDate"], start);
    }
    EXPECT_EQ(ComparableText(direct + pdf), ComparableText(chain + pdf));
    for (const std::string& root : {chain, direct}) {
      const std::string fonts = test::RunCapture("pdffonts " + Quote(root + pdf));
      EXPECT_FALSE(Contains(fonts, "Type 3")) << root << "\n" << fonts;
    }
  }

  // The document information of one e-mail, written down from the mailbox.
  const auto budget = Info(direct + "Inbox/Budget 2009 first draft.pdf");
  EXPECT_EQ(budget.at("Title"), "Budget 2009 first draft");
  EXPECT_EQ(budget.at("Author"), "Bo Yu");
  EXPECT_EQ(budget.at("Subject"), "E-mail");
  EXPECT_EQ(budget.at("CreationDate"), "2009-03-02T09:00:00Z");
  // A date with its zone is the same moment in the PDF of either engine.
  for (const std::string& root : {chain, direct})
    EXPECT_EQ(Info(root + "Inbox/Posted in New York.pdf").at("CreationDate"), "2014-08-08T13:18:33-04")
        << root;
  const auto unnamed = Info(direct + "My Contacts/ContectName0.pdf");
  EXPECT_EQ(unnamed.at("Title"), "ContectName0");  // no subject, no name: the default name
  EXPECT_EQ(unnamed.at("Subject"), "Contact");

  // The link of the e-mail's body is a link annotation over its text, in both engines.
  const auto links = test::PdfLinks(direct + "Inbox/Budget 2009 first draft.pdf");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].uri, "https://intranet.acme.example/budget");
  const auto chain_links = test::PdfLinks(chain + "Inbox/Budget 2009 first draft.pdf");
  ASSERT_EQ(chain_links.size(), 1u);
  EXPECT_EQ(chain_links[0].uri, links[0].uri);
  EXPECT_NEAR(chain_links[0].x0, links[0].x0, 1.0);
  EXPECT_NEAR(chain_links[0].y0, links[0].y0, 1.0);

  // Greek, Cyrillic, Japanese and the emoji are text in both.
  for (const std::string& root : {chain, direct}) {
    const std::string unicode = ComparableText(root + "Проекты/Grüße – Привет – 日本語 😀.pdf");
    for (const char* t : {"Ελληνικά", "Русский", "日本語のテキスト", "Grüße", "日本語 😀", "emoji 😀"})
      EXPECT_TRUE(Contains(unicode, t)) << root << ": " << t << "\n" << unicode;
  }
}

TEST_F(EngineEquivalence, ProtectionAndEmbeddedAttachmentsReadBackTheSame) {
  test::WriteFile(work_ + "/open.txt", "opensesame\n");
  test::WriteFile(work_ + "/perm.txt", "ownerword\n");
  const std::string folders = "--folder 'Archive: 2010?' --folder Projects --folder 'Mail By Category'";
  const std::string encrypt = " --encrypt --open-password-file " + Quote(work_ + "/open.txt") +
                              " --deny print,modify --permission-password-file " + Quote(work_ + "/perm.txt");
  for (const char* method : {"rc4", "aes256"}) {
    SCOPED_TRACE(method);
    std::filesystem::remove_all(work_ + "/chain");
    std::filesystem::remove_all(work_ + "/direct");
    ConvertWithBoth(folders + encrypt + " --encryption " + method + " --embed-attachments");
    const std::string chain = work_ + "/chain/ConvertedItems/", direct = work_ + "/direct/ConvertedItems/";
    const std::set<std::string> tree = TreeBelow(chain);
    EXPECT_EQ(TreeBelow(direct), tree);
    const std::vector<std::string> pdfs = ItemPdfs(tree);
    ASSERT_EQ(pdfs.size(), 3u);
    for (const std::string& pdf : pdfs) {
      SCOPED_TRACE(pdf);
      const std::string protection = Encryption(direct + pdf, "opensesame");
      EXPECT_EQ(protection, Encryption(chain + pdf, "opensesame"));
      EXPECT_TRUE(Contains(protection, std::string(method) == "rc4" ? "R = 3\n" : "R = 6\n")) << protection;
      for (const char* t : {"Supplied password is user password", "print high resolution: not allowed",
                            "modify other: not allowed", "extract for any purpose: allowed"})
        EXPECT_TRUE(Contains(protection, t)) << t << "\n" << protection;
      EXPECT_TRUE(Contains(Encryption(direct + pdf, "ownerword"), "Supplied password is owner password"));
      EXPECT_EQ(ComparableText(direct + pdf, "opensesame"), ComparableText(chain + pdf, "opensesame"));
      EXPECT_EQ(Info(direct + pdf, "opensesame")["Title"], Info(chain + pdf, "opensesame")["Title"]);
      EXPECT_EQ(test::PdfEmbeddedFiles(direct + pdf, "opensesame"),
                test::PdfEmbeddedFiles(chain + pdf, "opensesame"));
    }
    // Every attachment is embedded under its file name, as detached beside the PDF.
    const auto embedded =
        test::PdfEmbeddedFiles(direct + "Archive: 2010?/Attachments of every sort.pdf", "opensesame");
    const std::string folder = direct + "Archive: 2010?/Attachments of every sortAttachments/";
    ASSERT_EQ(embedded.size(), 4u);
    for (const auto& [name, contents] : embedded) EXPECT_EQ(contents, test::ReadFile(folder + name)) << name;
  }
}

TEST_F(EngineEquivalence, TheDirectEngineNeedsNoPrinter) {
  // A machine side where the printer was never installed: the chain has nothing to print to.
  const std::string bare = "OSTREL_SYSROOT=" + Quote(test::MakeTempFolder("bare")) + " ";
  const std::string args = "--convert " + Quote(nsf_) + " --folder Projects --jobs 2 --dest ";
  const CommandResult chain = RunOstrelconv(args + Quote(work_ + "/chain"), bare);
  // The chain stops before its first item, once, naming both remedies.
  EXPECT_EQ(chain.exit_code, 3);
  EXPECT_EQ(chain.err,
            "ostrelconv: the printer \"Vantor PS Printer\" is not installed: set it up with "
            "scripts/install-printer.sh, or convert with --engine direct, which needs neither printer nor "
            "Ghostscript\n");
  EXPECT_EQ(chain.out, "");
  const CommandResult direct = RunOstrelconv(args + Quote(work_ + "/direct") + " --engine direct", bare);
  EXPECT_EQ(direct.exit_code, 0) << direct.out << direct.err;
  EXPECT_TRUE(Contains(direct.out, "Items converted: 1\nItems without PDF: 0\n")) << direct.out;
  EXPECT_TRUE(test::FileExists(work_ + "/direct/ConvertedItems/Projects/Project plan.pdf"));
}

TEST_F(EngineEquivalence, AnOutputFolderThatCannotBeMadeFailsTheSameItemsInBothEngines) {
  const std::string nsf = work_ + "/tiny.nsf";
  {
    NsfWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(nsf, &error)) << error;
    std::vector<LNNOTEID> ids;
    for (const char* subject : {"Kept", "Lost"}) {
      NsfNote note;
      note.items.push_back(TextItem("Subject", {subject}));
      note.items.push_back(TextItem("Body", {"body"}));
      ids.push_back(writer.AddNote(note));
    }
    writer.AddView("Good", true, {ids[0]});
    writer.AddView("Bad", true, {ids[1]});
    ASSERT_TRUE(writer.Finish(&error)) << error;
  }
  for (const char* engine : {"chain", "direct"}) {
    SCOPED_TRACE(engine);
    // A file stands where the output folder Bad should go.
    const std::string dest = work_ + "/" + engine;
    std::filesystem::create_directories(dest + "/TINY");
    test::WriteFile(dest + "/TINY/Bad", "not a folder");
    const CommandResult run =
        RunOstrelconv("--convert " + Quote(nsf) + " --jobs 1 --engine " + engine + " --dest " + Quote(dest));
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_TRUE(
        Contains(run.out, "Items converted: 1\nItems without PDF: 1\n  " + dest + "/TINY/Bad/Lost - "))
        << run.out;
    EXPECT_EQ(TreeBelow(dest + "/TINY"), (std::set<std::string>{"Bad", "Good/", "Good/Kept.pdf"}));
    EXPECT_EQ(test::ReadFile(dest + "/TINY/Bad"), "not a folder");
  }
}

}  // namespace
}  // namespace ostrel::e2e
