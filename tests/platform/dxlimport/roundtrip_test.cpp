// Generated mailboxes written both as a database and as DXL exports (nsfgen --dxl): the
// import of the exports gives the same documents in the same folders, item by item.
#include <set>

#include "import_fixture.h"
#include "platform/dxlimport/mail_folders.h"
#include "mailbox.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

class RoundTripTest : public ImportedMailboxTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every item of the generated document is in the imported one, of the same type and with
  // the same values; rich text reads and exports the same; attachments have the same bytes.
  void ExpectSameDocument(const LNDocument& want, const LNDocument& got, const std::string& dir) {
    LNItemArray items;
    ASSERT_EQ(want.GetItems(&items), LNNOERROR);
    for (LNINT i = 0; i < items.GetCount(); ++i) {
      const LNItem item = items[i];
      const std::string name = item.GetName().GetBuf();
      if (name == "$FILE") continue;
      SCOPED_TRACE(name);
      ASSERT_EQ(got.GetItemType(name.c_str()), item.GetType());
      switch (item.GetType()) {
        case LNITEMTYPE_TEXT: EXPECT_EQ(Text(got, name.c_str()), Text(want, name.c_str())); break;
        case LNITEMTYPE_DATETIMES: EXPECT_EQ(Dates(got, name.c_str()), Dates(want, name.c_str())); break;
        case LNITEMTYPE_NUMBERS: EXPECT_EQ(Numbers(got, name.c_str()), Numbers(want, name.c_str())); break;
        case LNITEMTYPE_RICHTEXT:
          EXPECT_EQ(Rich(got, name.c_str()), Rich(want, name.c_str()));
          EXPECT_EQ(FilterExport(got, name, dir + "/got.rtf"), FilterExport(want, name, dir + "/want.rtf"));
          break;
        default: ADD_FAILURE() << "unexpected type " << item.GetType();
      }
    }
    LNItemArray wantFiles, gotFiles;
    want.GetAttachments(&wantFiles);
    got.GetAttachments(&gotFiles);
    ASSERT_EQ(gotFiles.GetCount(), wantFiles.GetCount());
    for (LNINT i = 0; i < wantFiles.GetCount(); ++i) {
      LNAttachment a = wantFiles[i], b = gotFiles[i];
      EXPECT_EQ(std::string(b.GetAttachmentName().GetBuf()), a.GetAttachmentName().GetBuf());
      a.Detach((dir + "/a").c_str());
      b.Detach((dir + "/b").c_str());
      EXPECT_TRUE(ReadFile(dir + "/a") == ReadFile(dir + "/b"));
    }
  }

  static std::string FilterExport(const LNDocument& doc, const std::string& item, const std::string& path) {
    LNRichText rt;
    LNRTCursor start, end;
    if (doc.GetItem(item.c_str(), &rt) || rt.GetCursor(&start) || rt.GetEndCursor(&end) ||
        rt.Export(path.c_str(), "nxrtf2.dll", start, end, "RTF"))
      return "(no export)";
    return ReadFile(path);
  }
};

TEST_P(RoundTripTest, ExportsImportToTheDocumentsOfTheDatabase) {
  const std::string dir = MakeTempFolder("roundtrip");
  nsfgen::Options options;
  options.profile = GetParam();
  options.items = 150;
  std::string error;
  ASSERT_TRUE(nsfgen::Generate(options, dir + "/generated.nsf", nullptr, &error)) << error;
  options.dxl = true;
  ASSERT_TRUE(nsfgen::Generate(options, dir + "/exports", nullptr, &error)) << error;
  const ImportResult r = Import({{dir + "/exports", ""}}, dir + "/imported.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.damagedItems, 0u);

  const LNDatabase want = Open(dir + "/generated.nsf"), got = Open(dir + "/imported.nsf");
  std::size_t compared = 0;
  for (const auto& [view, isFolder] : Views(want)) {
    // ($Meetings) is a part of ($Calendar) in generated mailboxes; ($All) is compared below;
    // other views are no exports.
    if (view == "($All)" || view == "($Meetings)" || (!isFolder && dxl::ExportFileStem(view).empty()))
      continue;
    SCOPED_TRACE(view);
    const std::vector<LNNOTEID> wantIds = NoteIds(want, view), gotIds = NoteIds(got, view);
    ASSERT_EQ(gotIds.size(), wantIds.size());
    for (std::size_t i = 0; i < wantIds.size(); ++i)
      ExpectSameDocument(Document(want, wantIds[i]), Document(got, gotIds[i]), dir);
    compared += wantIds.size();
  }
  EXPECT_GT(compared, 20u);
  const std::vector<std::string> wantAll = Subjects(want, "($All)"), gotAll = Subjects(got, "($All)");
  EXPECT_EQ(std::multiset<std::string>(gotAll.begin(), gotAll.end()),
            std::multiset<std::string>(wantAll.begin(), wantAll.end()));
}

INSTANTIATE_TEST_SUITE_P(Profiles, RoundTripTest, ::testing::Values("sample", "bench"));

}  // namespace
}  // namespace ostrel::test
