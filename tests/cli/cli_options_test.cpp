// The parsing of ostrelconv's arguments: the usual conventions of a command line.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace ostrel::cli {
namespace {

// A parse that fails is reported with its arguments and error and gives a default CliOptions. The
// checks after it then fail instead of reading an empty optional.
CliOptions Parsed(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<CliOptions> o = ParseCommandLine(args, &error);
  EXPECT_TRUE(o.has_value()) << ::testing::PrintToString(args) << ": " << error;
  return o.value_or(CliOptions{});
}

TEST(CliOptions, OptionsStandBeforeOrAfterTheSourcesInAnyOrder) {
  // The same request in five orders. Options come before, between and after the sources; values
  // are attached with = or given as the next argument; in the last order the sources follow --.
  const std::vector<std::vector<std::string>> orders = {
      {"--convert", "a.nsf", "b.nsf", "--dest", "out", "--mode", "rtf", "--jobs", "2", "--report", "r.csv",
       "-q"},
      {"--dest", "out", "--mode", "rtf", "--convert", "a.nsf", "b.nsf", "--jobs", "2", "--report", "r.csv",
       "-q"},
      {"a.nsf", "--convert", "-q", "b.nsf", "--jobs=2", "--dest=out", "--report=r.csv", "--mode=rtf"},
      {"-q", "--report", "r.csv", "--jobs", "2", "--mode", "rtf", "--dest", "out", "a.nsf", "b.nsf",
       "--convert"},
      {"--convert", "--dest", "out", "--mode", "rtf", "--jobs", "2", "--report", "r.csv", "-q", "--", "a.nsf",
       "b.nsf"},
  };
  for (const auto& args : orders) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliOptions o = Parsed(args);
    // Every order must give the convert command and the same two sources, in their given order.
    EXPECT_EQ(o.command, Command::Convert);
    EXPECT_EQ(o.sources, (std::vector<std::string>{"a.nsf", "b.nsf"}));
    EXPECT_EQ(o.dest, "out");
    // --mode rtf maps to RtfLow, not RtfBest.
    EXPECT_EQ(o.mode, SavingMode::RtfLow);
    EXPECT_EQ(o.jobs, 2);
    EXPECT_EQ(o.report, "r.csv");
    EXPECT_EQ(o.verbosity, Verbosity::Quiet);
  }
}

// "ostrelconv SOURCE... -o DIR" converts, with the short options of the usual tools.
TEST(CliOptions, SourcesWithoutACommandAreConvertedAndShortOptionsMeanTheLongOnes) {
  // -o, -j, -n and -q stand for --dest, --jobs, --dry-run and --quiet. Short flags may be bundled
  // as -nq, and a value may follow its letter directly, as in -j2.
  for (const auto& args :
       {std::vector<std::string>{"a.nsf", "b.nsf", "-o", "out", "-j", "2", "-n", "-q"},
        {"-nq", "a.nsf", "-j2", "b.nsf", "-o", "out"},
        {"--convert", "a.nsf", "b.nsf", "--dest=out", "--jobs=2", "--dry-run", "--quiet"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliOptions o = Parsed(args);
    EXPECT_EQ(o.command, Command::Convert);
    EXPECT_EQ(o.sources, (std::vector<std::string>{"a.nsf", "b.nsf"}));
    EXPECT_EQ(o.dest, "out");
    EXPECT_EQ(o.jobs, 2);
    EXPECT_TRUE(o.dry_run);
    EXPECT_EQ(o.verbosity, Verbosity::Quiet);
  }
  // The best-quality RTF keeps tables, pictures and links: the command line's default.
  EXPECT_EQ(Parsed({"a.nsf", "-o", "out"}).mode, SavingMode::RtfBest);
  EXPECT_EQ(Parsed({"a.nsf", "-o", "out", "--mode", "text"}).mode, SavingMode::Text);
  // -v stands for --verbose.
  EXPECT_EQ(Parsed({"a.nsf", "-v", "-o", "out"}).verbosity, Verbosity::Verbose);
}

TEST(CliOptions, EachCommandTakesItsOperandsWhereverTheyStand) {
  // --list-folders, --show-views and the source give the same listing in any order.
  for (const auto& args : {std::vector<std::string>{"--list-folders", "--show-views", "m.nsf"},
                           {"--show-views", "--list-folders", "m.nsf"},
                           {"m.nsf", "--show-views", "--list-folders"}}) {
    const CliOptions o = Parsed(args);
    EXPECT_EQ(o.command, Command::ListFolders);
    EXPECT_EQ(o.sources, std::vector<std::string>{"m.nsf"});
    EXPECT_TRUE(o.show_views);
  }
  // An empty value is still a value, so the server comes back empty. --list-databases with nothing
  // after it is a usage error instead.
  EXPECT_EQ(Parsed({"--list-databases", ""}).server, "");
  EXPECT_EQ(Parsed({"--list-databases=Mail01/Acme"}).server, "Mail01/Acme");
  EXPECT_EQ(Parsed({"--list-servers"}).command, Command::ListServers);
  EXPECT_EQ(Parsed({"--worker"}).command, Command::Worker);
}

TEST(CliOptions, DoubleDashEndsTheOptionsAndRepeatedFoldersKeepTheirOrder) {
  // --folder takes its value in either spelling and repeats keep their order. After --, even a
  // name starting with -- is a source.
  const CliOptions o = Parsed({"--convert", "--folder", "($Inbox)", "--dest", "out",
                               "--folder=Projects\\2009", "--", "--odd name.nsf"});
  EXPECT_EQ(o.sources, std::vector<std::string>{"--odd name.nsf"});
  EXPECT_EQ(o.folders, (std::vector<std::string>{"($Inbox)", "Projects\\2009"}));
  // A folder option takes one value: what follows is a source again.
  EXPECT_EQ(Parsed({"--convert", "--folder", "Inbox", "m.nsf", "--dest", "d"}).sources,
            std::vector<std::string>{"m.nsf"});
}

TEST(CliOptions, VerbosityAndReportsAreOptional) {
  const CliOptions plain = Parsed({"--convert", "m.nsf", "--dest", "d"});
  EXPECT_EQ(plain.verbosity, Verbosity::Normal);
  // report and resume stay empty when they are not given.
  EXPECT_FALSE(plain.report || plain.resume);
  const CliOptions resumed =
      Parsed({"--convert", "m.nsf", "--dest", "d", "--verbose", "--resume", "r.jsonl"});
  EXPECT_EQ(resumed.verbosity, Verbosity::Verbose);
  EXPECT_EQ(resumed.resume, "r.jsonl");
  // --resume alone does not fill report.
  EXPECT_FALSE(resumed.report);
}

TEST(CliOptions, TheEngineEncryptionAndEmbeddingAreTakenInEitherSpelling) {
  const CliOptions plain = Parsed({"--convert", "m.nsf", "--dest", "d"});
  // Defaults without these options: the chain engine, no encryption method and no embedded
  // attachments.
  EXPECT_EQ(plain.engine, PdfEngine::Chain);
  EXPECT_FALSE(plain.encryption);
  EXPECT_FALSE(plain.embed_attachments);
  for (const auto& args :
       {std::vector<std::string>{"--convert", "m.nsf", "--dest", "d", "--engine", "direct", "--encrypt",
                                 "--encryption", "aes256", "--embed-attachments"},
        {"--embed-attachments", "--encryption=aes256", "m.nsf", "--engine=direct", "--encrypt", "--dest=d",
         "--convert"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliOptions o = Parsed(args);
    EXPECT_EQ(o.sources, std::vector<std::string>{"m.nsf"});
    EXPECT_EQ(o.engine, PdfEngine::Direct);
    EXPECT_EQ(o.encryption, EncryptionMethod::Aes256);
    EXPECT_TRUE(o.embed_attachments);
  }
  // rc4 is the other accepted encryption, here with the chain engine named explicitly.
  EXPECT_EQ(
      Parsed({"--convert", "m.nsf", "--dest", "d", "--engine", "chain", "--encrypt", "--encryption", "rc4"})
          .encryption,
      EncryptionMethod::Rc4);
}

}  // namespace
}  // namespace ostrel::cli
