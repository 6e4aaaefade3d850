#include "platform/dxlimport/mail_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dxlimport/dxl_sources.h"
#include "support/test_env.h"

namespace ostrel::dxl {

void PrintTo(const MailFolder& f, std::ostream* os) {
  *os << f.name << (f.isFolder ? " (folder)" : " (view)");
}

namespace {

using Folders = std::vector<MailFolder>;

TEST(MailFolders, FilesNamedAfterMailViewsFillThem) {
  const std::vector<std::pair<const char*, Folders>> cases = {
      {"Inbox", {{"($Inbox)", true}}},
      {"INBOX", {{"($Inbox)", true}}},
      {"Sent", {{"($Sent)", false}}},
      {"To Do", {{"($ToDo)", false}}},
      {"to-do", {{"($ToDo)", false}}},
      {"Junk_Mail", {{"($JunkMail)", true}}},
      {"Calendar", {{"($Calendar)", false}, {"($Meetings)", false}}},
      {"My Contacts", {{"My Contacts", false}}},
      {"All Documents", {{"($All)", false}}},
      {"Follow-Up", {{"($Follow-Up)", false}}},
      {"($Inbox)", {{"($Inbox)", true}}},
      {"($Meetings)", {{"($Meetings)", false}}},
      {"Inboxes", {{"Inboxes", true}}},
      {"Projects", {{"Projects", true}}},
  };
  for (const auto& [stem, folders] : cases) EXPECT_EQ(FoldersForFileName(stem), folders) << stem;
  EXPECT_EQ(FolderNamed("($Trash)"), (MailFolder{"($Trash)", true}));
  EXPECT_EQ(FolderNamed("($Sent)"), (MailFolder{"($Sent)", false}));
  EXPECT_EQ(FolderNamed("Inbox"), (MailFolder{"Inbox", true}));
  // Each standard view's export name leads back to it.
  for (const MailFolder& view : StandardViews()) {
    const Folders back = FoldersForFileName(ExportFileStem(view.name));
    EXPECT_NE(std::find(back.begin(), back.end(), view), back.end()) << view.name;
  }
  EXPECT_EQ(ExportFileStem("Projects"), "");
}

TEST(MailFolders, AFolderOfExportsNamesFoldersByRelativePaths) {
  const std::string dir = test::MakeTempFolder("tree");
  for (const char* f : {"Inbox.dxl", "Sent.XML", "Projects.dxl", "Projects/2009.dxl", "Projects/Inbox.dxl",
                        "Projects/2009/Q1.dxl", "notes.txt", ".hidden.dxl", ".git/x.dxl"}) {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + f).parent_path());
    test::WriteFile(dir + "/" + f, "<database/>");
  }
  std::vector<DxlFile> files;
  std::string error;
  ASSERT_TRUE(ExpandSources({{dir, ""}, {dir + "/Inbox.dxl", "Archive\\2008"}}, &files, &error)) << error;
  std::vector<std::pair<std::string, Folders>> got;
  for (const DxlFile& f : files) got.emplace_back(f.path.substr(dir.size()), f.folders);
  const std::vector<std::pair<std::string, Folders>> want = {
      {"/Inbox.dxl", {{"($Inbox)", true}}},
      {"/Projects/2009/Q1.dxl", {{"Projects\\2009\\Q1", true}}},
      {"/Projects/2009.dxl", {{"Projects\\2009", true}}},
      {"/Projects/Inbox.dxl", {{"Projects\\Inbox", true}}},
      {"/Projects.dxl", {{"Projects", true}}},
      {"/Sent.XML", {{"($Sent)", false}}},
      {"/Inbox.dxl", {{"Archive\\2008", true}}},
  };
  EXPECT_EQ(got, want);

  ASSERT_TRUE(ExpandSources({{dir + "/Projects", "Old"}}, &files, &error)) << error;
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].folders, (Folders{{"Old\\2009\\Q1", true}}));
  EXPECT_EQ(files[1].folders, (Folders{{"Old\\2009", true}}));
  EXPECT_EQ(files[2].folders, (Folders{{"Old\\Inbox", true}}));
}

}  // namespace
}  // namespace ostrel::dxl
