// nsfgen: writes a deterministic synthetic mailbox.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mailbox.h"
#include "platform/os/exit_status.h"

namespace {

// Printed to stdout for --help and to stderr after an error message.
constexpr const char* kUsage =
    "usage: nsfgen [--profile sample|edge|bench] [--items N] [--mail mixed|mime|richtext] [--seed S]\n"
    "              [--summary FILE.json] OUT.nsf\n"
    "       nsfgen --dxl [--profile sample|bench] [--items N] [--seed S] OUTFOLDER\n"
    "       nsfgen --help | --version\n"
    "  --profile  sample: a small friendly mailbox (default); edge: every case the converter\n"
    "             must handle; bench: N generated items\n"
    "  --items    number of items of the bench profile (default 1000)\n"
    "  --mail     bench profile: mixed (items of every kind, default), mime (only Internet mail,\n"
    "             half HTML with a picture) or richtext (only rich-text mail)\n"
    "  --seed     seed of the generated content (default 1)\n"
    "  --summary  also write the views and folders with their entries as JSON\n"
    "  --dxl      write the mailbox as Domino DXL exports, one file per folder and mail view\n"
    "             (Inbox.dxl, Projects/2009.dxl ...), into OUTFOLDER, for nsfimport\n";

// A CLI11 message of an option without its value, in this program's words.
std::string ParseErrorText(const CLI::ParseError& e) {
  const std::string what = e.what();
  // Cuts the CLI11 message at its first colon or space. A message starting with "--seed" and then
  // a space becomes "--seed needs a value"; any other message gets the generic text.
  const std::size_t end = what.find_first_of(": ");
  if (what.starts_with("--") && end != std::string::npos) return what.substr(0, end) + " needs a value";
  return "the command line cannot be read";
}

bool ParseNumber(const std::string& text, long min, long max, long* value) {
  char* end = nullptr;
  // Base 10, and the whole text must be used. "12x", "" and values outside min..max are rejected,
  // while leading whitespace is accepted by strtol.
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < min || v > max) return false;
  *value = v;
  return true;
}

// An empty problem means help was asked for: usage and the exit status help go to stdout with
// success. Otherwise the problem and usage go to stderr with the usage status.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "nsfgen: %s\n", problem.c_str());
  std::fputs(kUsage, problem.empty() ? stdout : stderr);
  if (problem.empty()) std::fputs(ostrel::kExitStatusHelp, stdout);
  return problem.empty() ? ostrel::kExitOk : ostrel::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  ostrel::nsfgen::Options options;
  std::string out, summaryPath, items, seed;
  std::vector<std::string> operands;
  bool help = false, version = false;
  CLI::App app("nsfgen");
  // Removes CLI11's own help flag so that -h and --help become a plain flag handled below.
  app.set_help_flag();
  app.allow_extras();  // named by the message below
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_option("--profile", options.profile);
  // Kept as strings so that ParseNumber can apply this program's ranges and messages.
  CLI::Option* itemsOption = app.add_option("--items", items);
  app.add_option("--seed", seed);
  CLI::Option* mailOption = app.add_option("--mail", options.mail);
  app.add_flag("--dxl", options.dxl);
  app.add_option("--summary", summaryPath);
  app.add_option("operands", operands);
  try {
    // Passes the arguments without the program name, in reverse, as CLI11's vector overload of
    // parse expects.
    app.parse(std::vector<std::string>(std::make_reverse_iterator(argv + argc),
                                       std::make_reverse_iterator(argv + 1)));
  } catch (const CLI::ParseError& e) {
    return Usage(ParseErrorText(e));
  }
  if (help) return Usage("");
  if (version) {
    std::puts("nsfgen (Ostrel) " OSTREL_VERSION);
    return ostrel::kExitOk;
  }
  // Extras left after parsing are rejected, except a bare "--".
  for (const std::string& extra : app.remaining())
    if (extra != "--") return Usage("unexpected argument \"" + extra + "\"");
  if (operands.size() > 1) return Usage("unexpected argument \"" + operands[1] + "\"");
  if (!operands.empty()) out = operands[0];
  long n = 0;
  // Zero items is accepted and gives a bench mailbox with no documents.
  if (itemsOption->count()) {
    if (!ParseNumber(items, 0, 10000000, &n)) return Usage("--items needs a number from 0");
    options.items = static_cast<int>(n);
  }
  if (app.count("--seed")) {
    // The range 0 to 4294967295 matches std::uint32_t, so the cast keeps the value.
    if (!ParseNumber(seed, 0, 4294967295L, &n)) return Usage("--seed needs a number");
    options.seed = static_cast<std::uint32_t>(n);
  }
  // These checks run after --help and --version, so either of those wins over any misuse.
  const bool itemsGiven = itemsOption->count() > 0, mailGiven = mailOption->count() > 0;
  if (out.empty()) return Usage("no output file given");
  if (itemsGiven && options.profile != "bench") return Usage("--items applies to the bench profile only");
  if (mailGiven && options.profile != "bench") return Usage("--mail applies to the bench profile only");
  if (options.dxl && !summaryPath.empty()) return Usage("--summary applies to databases only");
  std::vector<ostrel::nsfgen::SummaryView> summary;
  std::string error;
  if (!ostrel::nsfgen::Generate(options, out, summaryPath.empty() ? nullptr : &summary, &error)) {
    std::fprintf(stderr, "nsfgen: %s\n", error.c_str());
    // A failed Generate returns kExitNotWhole, and no summary is written.
    return ostrel::kExitNotWhole;
  }
  if (!summaryPath.empty()) {
    // The summary is written only after the mailbox was written successfully.
    std::ofstream json(summaryPath, std::ios::binary);
    json << ostrel::nsfgen::SummaryToJson(summary);
    if (!json.flush()) {
      std::fprintf(stderr, "nsfgen: cannot write %s\n", summaryPath.c_str());
      return 1;
    }
  }
  return 0;
}
