#include "pdf/psconv/job_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

namespace ostrel {
namespace {

// Feeds bytes through a pipe, as the port does, and collects every Read of the job.
struct Fed {
  bool prefetched;
  std::vector<std::string> reads;
  std::string All() const {
    std::string all;
    for (const auto& r : reads) all += r;
    return all;
  }
};

Fed Feed(const std::string& bytes, int read_len = 4096, const std::string& inserted = "") {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  std::thread writer([&] {
    // Small pieces: the prefetch must gather its bytes across short reads.
    for (std::size_t i = 0; i < bytes.size(); i += 100)
      (void)!::write(fds[1], bytes.data() + i, std::min<std::size_t>(100, bytes.size() - i));
    ::close(fds[1]);
  });
  JobInput input(fds[0]);
  Fed fed{input.Prefetch(), {}};
  if (fed.prefetched) {
    input.InsertAfterHeader(inserted);
    std::vector<char> buf(read_len);
    for (int n; (n = input.Read(buf.data(), read_len)) > 0;) fed.reads.emplace_back(buf.data(), n);
    // Only the job's own bytes count as delivered.
    const std::size_t own = fed.All().empty() ? 0 : fed.All().size() - inserted.size();
    EXPECT_EQ(input.Delivered(), own);
  }
  writer.join();
  ::close(fds[0]);
  return fed;
}

TEST(JobInput, DeliversOneLineAtATimeWithEveryByteValue) {
  const std::string job = std::string("%!PS\r\n\xff\x00\x1a data\n", 15) + "last line without end";
  const Fed fed = Feed(job);
  ASSERT_TRUE(fed.prefetched);
  EXPECT_EQ(fed.All(), job);
  ASSERT_EQ(fed.reads.size(), 3u);
  EXPECT_EQ(fed.reads[0], "%!PS\r\n");
  EXPECT_EQ(fed.reads[2], "last line without end");
  EXPECT_EQ(Feed(job, 3).reads[0], "%!P");  // never more than asked for
}

TEST(JobInput, SkipsTheFileLine) {
  EXPECT_EQ(Feed("%%File: C:\\doc.rtf\n%!PS\nshowpage\n").All(), "%!PS\nshowpage\n");
  // Beyond the first 520 bytes the file line cannot end: nothing is converted.
  EXPECT_FALSE(Feed("%%File: " + std::string(600, 'x') + "\n%!PS\n").prefetched);
  // Eight bytes or fewer are never taken for a file line.
  EXPECT_EQ(Feed("%%File: ").All(), "%%File: ");
  // A long job keeps every byte after the prefetch.
  const std::string body(100000, 'a');
  EXPECT_EQ(Feed("%%File: x\n" + body).All(), body);
  EXPECT_EQ(Feed("").All(), "");
}

TEST(JobInput, InsertedTextFollowsTheHeaderComments) {
  const std::string mark = "[ /Title (T) /DOCINFO pdfmark\n";
  const std::string long_header = "%!PS\n%%Title: " + std::string(600, 't') + "\n%%EndComments\nbody\n";
  const struct {
    const char* what;
    std::string job, expected;
  } cases[] = {
      {"after the end of the comments",
       "%!PS-Adobe-3.0\n%%Creator: cairo\n%%EndComments\n%%BeginProlog\nshowpage\n",
       "%!PS-Adobe-3.0\n%%Creator: cairo\n%%EndComments\n" + mark + "%%BeginProlog\nshowpage\n"},
      {"no comments: after the first line", "%!PS\nshowpage\n", "%!PS\n" + mark + "showpage\n"},
      {"after the skipped file line", "%%File: x.rtf\n%!PS\nshowpage\n", "%!PS\n" + mark + "showpage\n"},
      {"comments that end beyond the prefetch", long_header, "%!PS\n" + mark + long_header.substr(5)},
      {"a first line beyond the prefetch", std::string(600, 'x') + "\nshowpage\n",
       mark + std::string(600, 'x') + "\nshowpage\n"},
      {"a job of one line without end", "showpage", mark + "showpage"},
      {"an empty job", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Feed(c.job, 4096, mark).All(), c.expected);
  }
}

}  // namespace
}  // namespace ostrel
