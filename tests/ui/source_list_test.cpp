// The rules of the source list: order, duplicates, non-NSF paths, network paths, server rows.
#include "ui/widgets/source_list.h"

#include <gtest/gtest.h>

namespace ostrel::ui {
namespace {

using Rows = std::vector<SourceRow>;

// New files go first in reverse of the order given, then the earlier rows in reverse: srv, a plus
// b, c gives c, b, a, srv, and adding d then gives d, srv, a, b, c.
TEST(SourceList, EachAdditionRebuildsTheListNewestFirstKeepingServerRows) {
  const Rows listed = {{u"mail/srv.nsf", u"Hub/Acme"}, {u"/data/a.nsf", u""}};
  const AddFilesOutcome first = AddFiles(listed, {u"/data/b.nsf", u"/data/c.NSF"});
  EXPECT_EQ(first.rows, (Rows{{u"/data/c.NSF", u""},
                              {u"/data/b.nsf", u""},
                              {u"/data/a.nsf", u""},
                              {u"mail/srv.nsf", u"Hub/Acme"}}));
  const AddFilesOutcome second = AddFiles(first.rows, {u"/data/d.nsf"});
  EXPECT_EQ(second.rows, (Rows{{u"/data/d.nsf", u""},
                               {u"mail/srv.nsf", u"Hub/Acme"},
                               {u"/data/a.nsf", u""},
                               {u"/data/b.nsf", u""},
                               {u"/data/c.NSF", u""}}));
  EXPECT_TRUE(first.duplicates.empty());
  EXPECT_FALSE(first.network);
}

// Paths are compared case-sensitively, so /data/A.nsf is new; a repeat within the same batch (the
// second /data/b.nsf) is reported as a duplicate too.
TEST(SourceList, DuplicatesAreReportedInOrderAndComparedExactly) {
  const Rows listed = {{u"/data/a.nsf", u""}};
  const AddFilesOutcome outcome =
      AddFiles(listed, {u"/data/a.nsf", u"/data/A.nsf", u"/data/b.nsf", u"/data/b.nsf"});
  EXPECT_EQ(outcome.duplicates, (std::vector<std::u16string>{u"/data/a.nsf", u"/data/b.nsf"}));
  EXPECT_EQ(outcome.rows, (Rows{{u"/data/b.nsf", u""}, {u"/data/A.nsf", u""}, {u"/data/a.nsf", u""}}));
}

// The check is not on the last extension alone: archive.nsf.bak is kept while notes.txt and
// dxl.txt are dropped, and the one UNC path sets network.
TEST(SourceList, PathsNeitherNsfNorDxlAreDroppedAndUncPathsAreNetwork) {
  const AddFilesOutcome outcome =
      AddFiles({}, {u"/data/notes.txt", u"/data/archive.nsf.bak", u"/data/Inbox.DXL", u"/data/dxl.txt",
                    u"\\\\server\\share\\jdoe.nsf"});
  EXPECT_EQ(outcome.rows, (Rows{{u"\\\\server\\share\\jdoe.nsf", u""},
                                {u"/data/Inbox.DXL", u""},
                                {u"/data/archive.nsf.bak", u""}}));
  EXPECT_TRUE(outcome.network);
  // The NSF name check ignores case, so ".Nsf" matches.
  EXPECT_TRUE(HasNsfName(u"C:\\Mail\\JDOE.Nsf"));
  EXPECT_FALSE(HasNsfName(u"/data/nsf"));
  EXPECT_FALSE(IsNetworkPath(u"/tmp"));
}

// A path already listed for the same server moves to the top instead of being repeated, while the
// same path under another server becomes a new first row.
TEST(SourceList, ServerDatabasesAreListedOncePerServerAtTheTop) {
  const Rows listed = {{u"mail/a.nsf", u"Hub"}, {u"/local/b.nsf", u""}};
  const Rows rows = AddServerFiles(listed, u"Hub", {u"mail/a.nsf", u"mail/b.nsf", u"mail/c.nsf"});
  EXPECT_EQ(rows, (Rows{{u"mail/c.nsf", u"Hub"},
                        {u"mail/b.nsf", u"Hub"},
                        {u"mail/a.nsf", u"Hub"},
                        {u"/local/b.nsf", u""}}));
  EXPECT_EQ(AddServerFiles(rows, u"Spoke", {u"mail/a.nsf"}).front(), (SourceRow{u"mail/a.nsf", u"Spoke"}));
}

}  // namespace
}  // namespace ostrel::ui
