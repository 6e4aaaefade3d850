// What a run must never do to the user's files, through the real programs: a resume without
// its mailbox leaves the destination as it was, PDFs get the mode the umask gives, and no
// password of an encrypted chain run is ever found in a file, whenever the run is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "e2e_support.h"
#include "report/report_reader.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every regular file below dir with its bytes, and every folder.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  // Each folder (a path ending in "/") is stored with an empty value, so a folder that is added or
  // removed changes the map just as a changed file does.
  std::map<std::string, std::string> files;
  for (const std::string& path : TreeBelow(dir))
    files[path] = path.ends_with("/") ? "" : test::ReadFile(dir + "/" + path);
  return files;
}

TEST(Safety, AResumeWithoutItsMailboxLeavesTheDestinationAsItWas) {
  const std::string work = test::MakeTempFolder("gone");
  const std::string nsf = work + "/edge.nsf", dest = work + "/out", report = work + "/r.jsonl";
  GenerateMailbox("edge", nsf, 0, 1);
  // Both runs share the same engine and --jobs settings, so the resume differs only in --resume.
  const std::string args = "--dest " + Quote(dest) + " --engine direct --jobs 1 ";
  const CommandResult first =
      RunOstrelconv("--convert " + Quote(nsf) + " " + args + "--report " + Quote(report));
  // Exit code 1 is expected here because the edge mailbox has a damaged body.
  ASSERT_EQ(first.exit_code, 1) << first.out << first.err;  // the edge mailbox's damaged body: not whole
  std::string error;
  const std::optional<Report> before = ReadReport(report, &error);
  ASSERT_TRUE(before) << error;
  // Records that are "converted, not whole" are the ones a resume would convert again. There must
  // be some, so the resume has output it could overwrite.
  const auto not_whole = std::count_if(before->items.begin(), before->items.end(), [](const ItemRecord& r) {
    return StatusWord(r.status) == "converted, not whole";
  });
  ASSERT_GT(not_whole, 0);  // what a resume converts again
  const std::map<std::string, std::string> tree = Snapshot(dest);

  // With the mailbox gone, the resume cannot read its source.
  fs::remove(nsf);
  const CommandResult resumed =
      RunOstrelconv("--convert " + Quote(nsf) + " " + args + "--resume " + Quote(report));
  EXPECT_EQ(resumed.exit_code, 4) << resumed.out << resumed.err;  // no source could be read
  EXPECT_EQ(resumed.err, "ostrelconv: cannot read " + nsf + ": File does not exist\n");
  // The destination must match the snapshot byte for byte, including every folder.
  EXPECT_EQ(Snapshot(dest), tree);
  const std::optional<Report> after = ReadReport(report, &error);
  ASSERT_TRUE(after) << error;
  // Every record is still there: the items not whole keep theirs, PDF and all.
  std::multiset<std::string> was, is;
  for (const ItemRecord& r : before->items)
    was.insert(r.pdf + " " + std::string(StatusWord(r.status)) + " " + r.sha256);
  for (const ItemRecord& r : after->items)
    is.insert(r.pdf + " " + std::string(StatusWord(r.status)) + " " + r.sha256);
  EXPECT_EQ(is, was);
}

TEST(Safety, DirectEnginePdfsGetTheModeTheUmaskGives) {
  const std::string work = test::MakeTempFolder("umask");
  const std::string nsf = work + "/tiny.nsf";
  GenerateMailbox("bench", nsf, 2, 1);
  // A file created with mode 0666 loses the umask bits: with 022 it gets 0644, with 077 it gets
  // 0600.
  for (const auto& [umask, mode] : {std::pair{"022", 0644}, std::pair{"077", 0600}}) {
    SCOPED_TRACE(umask);
    const std::string dest = work + "/out" + umask;
    const CommandResult run =
        RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest) + " --engine direct",
                      std::string("umask ") + umask + "; ");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    int pdfs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dest)) {
      if (entry.path().extension() != ".pdf") continue;
      ++pdfs;
      struct stat st {};
      ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
      // Only the permission bits are compared; the file-type bits are masked off.
      EXPECT_EQ(st.st_mode & 0777, static_cast<unsigned>(mode)) << entry.path();
    }
    // At least one PDF must exist, so the loop really checked something.
    EXPECT_GT(pdfs, 0);
  }
}

// The files below root that hold one of secrets, by path.
std::vector<std::string> FilesHolding(const std::string& root, const std::vector<std::string>& secrets) {
  // The error_code overloads keep a file or folder that disappears during the scan from throwing,
  // since the run may be killed at any time. The walk stops at the first error.
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string bytes = test::ReadFile(it->path().string());
    for (const std::string& secret : secrets)
      if (Contains(bytes, secret)) found.push_back(it->path().string());
  }
  return found;
}

TEST(Safety, NoPasswordReachesAFileWhereverAnEncryptedChainRunIsKilled) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("secrets");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  test::WriteFile(work + "/open.txt", "opensesame\n");
  test::WriteFile(work + "/perm.txt", "ownerword\n");
  const std::vector<std::string> secrets = {"opensesame", "ownerword"};
  // The seed comes from random_device, so the moment of the kill changes from one test run to the
  // next.
  std::mt19937 random(std::random_device{}());
  for (const char* method : {"rc4", "aes256"}) {
    SCOPED_TRACE(method);
    // The run's private folders go below a runtime folder of this test, watched all the while.
    const std::string runtime = test::MakeTempFolder("runtime");
    const std::string dest = work + "/out-" + method;
    const std::vector<std::string> args = {"--convert",
                                           nsf,
                                           "--dest",
                                           dest,
                                           "--jobs",
                                           "2",
                                           "--encrypt",
                                           "--encryption",
                                           method,
                                           "--deny",
                                           "print",
                                           "--open-password-file",
                                           work + "/open.txt",
                                           "--permission-password-file",
                                           work + "/perm.txt"};
    const std::string program = test::BinPath("ostrelconv");
    const pid_t pid = ::fork();
    // In the child: a process group of its own, so kill(-pid) reaches the run and everything it
    // starts. XDG_RUNTIME_DIR points at the watched folder. Output is discarded. The child exits
    // with 126 if the redirect fails and 127 if execv returns.
    if (pid == 0) {
      ::setpgid(0, 0);
      ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(126);
      std::vector<const char*> argv = {program.c_str()};
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    // Killed at a random moment once the first PDF is out: the chain is then at work.
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random));
    std::optional<std::chrono::steady_clock::time_point> kill_at;
    int status = 0;
    bool ended = false;
    // Every 5 ms this loop scans the runtime folder for a password, reaps the child without
    // blocking, starts the kill clock once a PDF exists, and kills the whole group when the time
    // comes. A run that finishes first is never killed.
    while (!ended) {
      for (const std::string& file : FilesHolding(runtime, secrets))
        ADD_FAILURE() << "a password in " << file;
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!kill_at && fs::exists(dest)) {
        for (const std::string& path : TreeBelow(dest))
          if (path.ends_with(".pdf")) kill_at = std::chrono::steady_clock::now() + delay;
      }
      // A negative pid sends SIGKILL to every process in the group.
      if (!ended && kill_at && std::chrono::steady_clock::now() >= *kill_at) ::kill(-pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(kill_at) << "no PDF came out";
    // After the end, whether killed or not, nothing in the runtime folder may still hold a
    // password.
    for (const std::string& file : FilesHolding(runtime, secrets))
      ADD_FAILURE() << "a password left in " << file;
    // Whatever PDF came out is encrypted as asked.
    for (const std::string& path : TreeBelow(dest)) {
      // Files under Attachments/ are skipped. Only the first converted PDF found is checked,
      // because of the break below.
      if (!path.ends_with(".pdf") || Contains(path, "Attachments/")) continue;
      const std::string shown = test::RunCapture("qpdf --show-encryption --password=opensesame " +
                                                 Quote(dest + "/" + path) + " 2>&1");
      // R is the revision of the PDF standard security handler: 3 for 128-bit RC4 and 6 for
      // AES-256.
      EXPECT_TRUE(Contains(shown, std::string(method) == "rc4" ? "R = 3\n" : "R = 6\n")) << path << "\n"
                                                                                         << shown;
      // This follows from the --deny print given on the command line.
      EXPECT_TRUE(Contains(shown, "print high resolution: not allowed")) << path << "\n" << shown;
      break;
    }
  }
}

}  // namespace
}  // namespace ostrel::e2e
