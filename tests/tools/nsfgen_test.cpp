/*
 * Runs the built nsfgen program and checks what it writes. Identical arguments must give a
 * byte-identical file. The sample profile's folders and views must match its JSON summary. The
 * edge profile must plant every listed case, the bench profile must give one note per item, and
 * bad arguments must be refused. Databases are read through the LN classes in a session that the
 * fixture initialises before each test and terminates after it. Documents and Text turn views and
 * items into plain vectors and strings for the checks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/notesapi/lncppapi.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Standard error is merged, so refusal messages appear in the returned text.
std::string Nsfgen(const std::string& args, int* code = nullptr) {
  return RunCapture(BinPath("nsfgen") + " " + args + " 2>&1", code);
}

class NsfgenTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp stops the test when the session cannot start.
  void SetUp() override { ASSERT_EQ(session_.Initialize(), LNNOERROR); }
  void TearDown() override { session_.Term(0); }

  // Failures here are EXPECTs, so the test goes on and reports further failures even when the file
  // did not open.
  LNDatabase Open(const std::string& path) {
    LNDatabase db;
    EXPECT_EQ(session_.GetDatabase(path.c_str(), &db), LNNOERROR);
    EXPECT_EQ(db.Open(), LNNOERROR);
    return db;
  }

  // Every document of a view, opened.
  std::vector<LNDocument> Documents(const LNDatabase& db, const char* view) {
    LNViewFolder vf;
    EXPECT_EQ(db.GetViewFolder(view, &vf), LNNOERROR) << view;
    vf.Open(0);
    std::vector<LNDocument> docs;
    // Documents come in the view's entry order, one per index.
    for (LNINT i = 0; i < vf.GetEntryCount(); ++i) {
      LNDocument doc;
      vf[i].GetDocument(&doc);
      EXPECT_EQ(doc.Open(0), LNNOERROR);
      docs.push_back(doc);
    }
    return docs;
  }

  static std::string Text(const LNDocument& doc, const char* item) {
    LNText text;
    LNString s;
    if (doc.GetItem(item, &text) || text.GetText(&s, ";")) return "<none>";
    return s.GetBuf();
  }

  LNNotesSession session_;
};

TEST_F(NsfgenTest, SameArgumentsGiveTheSameFile) {
  const std::string dir = MakeTempFolder("det");
  int code = -1;
  // For each of these profiles, writing a.nsf and then b.nsf with the same arguments must give
  // equal bytes.
  for (const char* profile : {"sample", "edge"}) {
    SCOPED_TRACE(profile);
    Nsfgen(std::string("--profile ") + profile + " " + dir + "/a.nsf", &code);
    ASSERT_EQ(code, 0);
    Nsfgen(std::string("--profile ") + profile + " " + dir + "/b.nsf", &code);
    EXPECT_EQ(ReadFile(dir + "/a.nsf"), ReadFile(dir + "/b.nsf"));
  }
  // Seed 7 twice must give equal files and seed 8 a different one, so the seed, not only the
  // profile, drives the contents.
  Nsfgen("--profile bench --items 30 --seed 7 " + dir + "/c.nsf", &code);
  Nsfgen("--profile bench --items 30 --seed 7 " + dir + "/d.nsf", &code);
  Nsfgen("--profile bench --items 30 --seed 8 " + dir + "/e.nsf", &code);
  EXPECT_EQ(ReadFile(dir + "/c.nsf"), ReadFile(dir + "/d.nsf"));
  EXPECT_NE(ReadFile(dir + "/c.nsf"), ReadFile(dir + "/e.nsf"));
}

TEST_F(NsfgenTest, HoldsTheStandardFoldersAndViewsAndTheSummaryMatchesTheDatabase) {
  const std::string dir = MakeTempFolder("std");
  int code = -1;
  Nsfgen("--profile sample --summary " + dir + "/s.json " + dir + "/s.nsf", &code);
  ASSERT_EQ(code, 0);
  const std::string json = ReadFile(dir + "/s.json");
  LNDatabase db = Open(dir + "/s.nsf");
  LNViewFolderArray views;
  ASSERT_EQ(db.GetViewFolders(&views), LNNOERROR);
  std::map<std::string, std::pair<bool, LNINT>> found;
  for (LNINT i = 0; i < views.GetCount(); ++i) {
    LNViewFolder vf = views[i];
    vf.Open(0);
    // found maps each view name to its folder flag and entry count for the checks after the loop.
    found[vf.GetName().GetBuf()] = {vf.IsFolder() != FALSE, vf.GetEntryCount()};
    // The summary names each view with its kind and count, in database order.
    std::string name = vf.GetName().GetBuf();
    // Backslashes are doubled as the JSON has them: Projects\2009 becomes Projects\\2009. The
    // search resumes at p+2, past both the inserted and the original backslash.
    for (std::size_t p = name.find('\\'); p != std::string::npos; p = name.find('\\', p + 2))
      name.insert(p, "\\");
    // The line ends with the comma after the count, so "count":3 cannot match inside "count":30.
    const std::string line = "{\"name\":\"" + name + "\",\"folder\":" + (vf.IsFolder() ? "true" : "false") +
                             ",\"count\":" + std::to_string(vf.GetEntryCount()) + ",";
    EXPECT_NE(json.find(line), std::string::npos) << line;
  }
  for (const char* name :
       {"($Inbox)", "($Sent)", "($Drafts)", "($All)", "($Trash)", "($JunkMail)", "($Alarms)", "($Calendar)",
        "($Meetings)", "($ToDo)", "($Journal)", "($Follow-Up)", "My Contacts", "Mail By Category",
        "By Diary Date", "Projects", "Projects\\2009", "Empty Folder"})
    EXPECT_TRUE(found.count(name)) << name;
  // ($Inbox) must be a folder and ($Sent) a view; Projects\2009 must hold entries and Empty Folder
  // none.
  EXPECT_TRUE(found["($Inbox)"].first);
  EXPECT_FALSE(found["($Sent)"].first);
  EXPECT_TRUE(found["Projects\\2009"].first);
  EXPECT_GT(found["Projects\\2009"].second, 0);
  EXPECT_EQ(found["Empty Folder"].second, 0);
  for (const char* kind : {"\"email\"", "\"calendar\"", "\"task\"", "\"journal\"", "\"contact\""})
    EXPECT_NE(json.find(std::string("\"kind\":") + kind), std::string::npos) << kind;
}

TEST_F(NsfgenTest, TheEdgeProfileHoldsEveryCaseTheConverterMustHandle) {
  const std::string dir = MakeTempFolder("edge");
  int code = -1;
  Nsfgen("--profile edge " + dir + "/e.nsf", &code);
  ASSERT_EQ(code, 0);
  LNDatabase db = Open(dir + "/e.nsf");

  std::set<std::string> subjects, attachmentNames;
  bool emptySubject = false, largeRich = false, largePlain = false, dotSendTo = false, nonLatin = false;
  // The flags are or-ed over all Inbox documents, so each case needs only one document that shows
  // it.
  for (const LNDocument& doc : Documents(db, "($Inbox)")) {
    const std::string subject = Text(doc, "Subject");
    subjects.insert(subject);
    emptySubject |= subject == "<none>";
    nonLatin |= subject.find("\xE6\x97\xA5") != std::string::npos;
    dotSendTo |= Text(doc, "SendTo") == ".";
    LNRichText body;
    // Only a rich-text Body above 61440 bytes is read, and GetText must then report
    // LNWARN_TOO_MUCH_TEXT.
    if (doc.GetItem("Body", &body) == LNNOERROR && body.GetValueSize() > 61440) {
      LNString first;
      largeRich = body.GetText(&first) == LNWARN_TOO_MUCH_TEXT;
    }
    largePlain |= doc.GetItemType("Body") == LNITEMTYPE_TEXT && Text(doc, "Body").size() > 61440;
    LNItemArray atts;
    doc.GetAttachments(&atts);
    for (LNINT i = 0; i < atts.GetCount(); ++i)
      attachmentNames.insert(LNAttachment(atts[i]).GetAttachmentName().GetBuf() + std::to_string(i));
  }
  // Each of these characters must appear in at least one Inbox subject.
  for (char c : std::string("\"*/:<>?\\|")) {
    bool any = false;
    for (const std::string& s : subjects) any |= s.find(c) != std::string::npos;
    EXPECT_TRUE(any) << c;
  }
  EXPECT_TRUE(emptySubject);
  EXPECT_TRUE(largeRich);
  EXPECT_TRUE(largePlain);
  EXPECT_TRUE(dotSendTo);
  EXPECT_TRUE(nonLatin);
  EXPECT_TRUE(attachmentNames.count("report.pdf0") && attachmentNames.count("report.pdf1"));
  EXPECT_TRUE(attachmentNames.count("README2"));
  EXPECT_TRUE(attachmentNames.count("a:b?.txt3"));

  bool commentOnlyTask = false;
  for (const LNDocument& doc : Documents(db, "($ToDo)"))
    commentOnlyTask |= !doc.HasItem("Body") && doc.GetItemType("Comment") == LNITEMTYPE_RICHTEXT;
  EXPECT_TRUE(commentOnlyTask);
  bool commentOnlyJournal = false, multiCategories = false;
  for (const LNDocument& doc : Documents(db, "($Journal)")) {
    commentOnlyJournal |= !doc.HasItem("Body") && doc.GetItemType("Comment") == LNITEMTYPE_RICHTEXT;
    LNText categories;
    // A journal entry counts when its Categories item holds more than one value.
    multiCategories |= doc.GetItem("Categories", &categories) == LNNOERROR && categories.GetCount() > 1;
  }
  EXPECT_TRUE(commentOnlyJournal);
  EXPECT_TRUE(multiCategories);
  bool primaryBesidePhone = false, photo = false, noName = false;
  for (const LNDocument& doc : Documents(db, "My Contacts")) {
    // A contact must carry primaryAddress together with OfficePhoneNumber and FullNameInput.
    primaryBesidePhone |=
        doc.HasItem("primaryAddress") && doc.HasItem("OfficePhoneNumber") && doc.HasItem("FullNameInput");
    noName |= !doc.HasItem("Subject") && !doc.HasItem("FullNameInput");
    LNItemArray atts;
    doc.GetAttachments(&atts);
    // The photo case is a contact with exactly one attachment, named ContactPhoto.
    photo |= atts.GetCount() == 1 && std::string(LNAttachment(atts[0]).GetAttachmentName()) == "ContactPhoto";
  }
  EXPECT_TRUE(primaryBesidePhone);
  EXPECT_TRUE(photo);
  EXPECT_TRUE(noName);
  bool dateItems = false;
  for (const LNDocument& doc : Documents(db, "($Calendar)"))
    dateItems |= doc.GetItemType("STARTDATETIME") == LNITEMTYPE_DATETIMES &&
                 doc.GetItemType("EndDateTime") == LNITEMTYPE_DATETIMES && doc.HasItem("Location");
  EXPECT_TRUE(dateItems);
}

TEST_F(NsfgenTest, TheBenchProfileScalesWithItems) {
  const std::string dir = MakeTempFolder("bench");
  int code = -1;
  Nsfgen("--profile bench --items 200 --summary " + dir + "/b.json " + dir + "/b.nsf", &code);
  ASSERT_EQ(code, 0);
  const std::string json = ReadFile(dir + "/b.json");
  std::set<std::string> ids;
  // Each id is the text between the 9 characters of "noteid": and the next comma, so
  // "noteid":1234, gives 1234. The set keeps distinct ids, so 200 needs 200 different notes.
  for (std::size_t p = json.find("\"noteid\":"); p != std::string::npos; p = json.find("\"noteid\":", p + 1))
    ids.insert(json.substr(p + 9, json.find(',', p) - p - 9));
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(NsfgenTest, BadArgumentsAreRefused) {
  const std::string dir = MakeTempFolder("args");
  int code = -1;
  // Each case must exit non-zero with an "nsfgen: " message: no arguments, an unknown profile,
  // --items without a profile, a non-numeric --items, and --dxl combined with --profile or
  // --summary.
  for (const std::string& args : {std::string(""), std::string("--profile nope " + dir + "/x.nsf"),
                                  std::string("--items 5 " + dir + "/x.nsf"),
                                  std::string("--profile bench --items many " + dir + "/x.nsf"),
                                  std::string("--dxl --profile edge " + dir + "/x"),
                                  std::string("--dxl --summary " + dir + "/s.json " + dir + "/x")}) {
    const std::string out = Nsfgen(args, &code);
    EXPECT_NE(code, 0) << args;
    EXPECT_NE(out.find("nsfgen: "), std::string::npos) << out;
  }
  // A flag without its value must exit 2, with the message followed by the usage text.
  const std::string missing = Nsfgen("--items", &code);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(missing.starts_with("nsfgen: --items needs a value\nusage: nsfgen ")) << missing;
  // --version must print exactly the name and OSTREL_VERSION and exit 0.
  EXPECT_EQ(Nsfgen("--version", &code), "nsfgen (Ostrel) " OSTREL_VERSION "\n");
  EXPECT_EQ(code, 0);
  // An output path in a missing folder must exit 1 with "cannot create". dir/x.nsf must then not
  // exist, so none of the refused runs above left one behind.
  const std::string out = Nsfgen(dir + "/no/such/folder/x.nsf", &code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("cannot create"), std::string::npos) << out;
  EXPECT_FALSE(FileExists(dir + "/x.nsf"));
}

}  // namespace
}  // namespace ostrel::test
