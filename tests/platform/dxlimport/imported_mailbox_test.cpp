#include "platform/dxlimport/imported_mailbox.h"

#include <filesystem>

#include "import_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

TEST(ImportedMailbox, DxlSourcesAreExportFilesAndFolders) {
  const std::string dir = MakeTempFolder("kinds");
  for (const auto& [path, dxl] : std::vector<std::pair<std::string, bool>>{{dir, true},
                                                                           {"a/Inbox.dxl", true},
                                                                           {"Inbox.DXL", true},
                                                                           {"export.xml", true},
                                                                           {"jdoe.nsf", false},
                                                                           {"mail/jdoe", false}})
    EXPECT_EQ(dxl::IsDxlSource(path), dxl) << path;
}

TEST_F(ImportedMailboxTest, AnImportForAConversionIsNamedAfterItsSourceAndGoesWithIt) {
  const std::string run = MakeTempFolder("run");
  std::string path;
  {
    dxl::ImportedMailbox mailbox;
    dxl::DxlImportSummary summary;
    std::string error;
    ASSERT_TRUE(mailbox.Import(DxlData("mailbox/"), run, {}, &summary, &error)) << error;
    EXPECT_EQ(mailbox.Path(), run + "/mailbox.nsf");
    EXPECT_EQ(summary.documents, 6u);
    path = mailbox.Path();
    EXPECT_EQ(Subjects(Open(path), "($ToDo)"), std::vector<std::string>{"Prepare the budget slides"});
  }
  EXPECT_FALSE(FileExists(path));

  dxl::ImportedMailbox failed;
  dxl::DxlImportSummary summary;
  std::string error;
  WriteFile(run + "/bad.dxl", "<database>");
  EXPECT_FALSE(failed.Import(run + "/bad.dxl", run, {}, &summary, &error));
  EXPECT_EQ(failed.Path(), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run), {}), 1);
}

}  // namespace
}  // namespace ostrel::test
