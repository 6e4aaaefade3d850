// nsfgen: writes a deterministic synthetic mailbox.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "mailbox.h"

namespace {

constexpr const char* kUsage =
    "usage: nsfgen [--profile sample|edge|bench] [--items N] [--mail mixed|mime|richtext] [--seed S]\n"
    "              [--summary FILE.json] OUT.nsf\n"
    "       nsfgen --dxl [--profile sample|bench] [--items N] [--seed S] OUTFOLDER\n"
    "  --profile  sample: a small friendly mailbox (default); edge: every case the converter\n"
    "             must handle; bench: N generated items\n"
    "  --items    number of items of the bench profile (default 1000)\n"
    "  --mail     bench profile: mixed (items of every kind, default), mime (only Internet mail,\n"
    "             half HTML with a picture) or richtext (only rich-text mail)\n"
    "  --seed     seed of the generated content (default 1)\n"
    "  --summary  also write the views and folders with their entries as JSON\n"
    "  --dxl      write the mailbox as Domino DXL exports, one file per folder and mail view\n"
    "             (Inbox.dxl, Projects/2009.dxl ...), into OUTFOLDER, for nsfimport\n";

bool ParseNumber(const char* text, long min, long max, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < min || v > max) return false;
  *value = v;
  return true;
}

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "nsfgen: %s\n", problem.c_str());
  std::fputs(kUsage, problem.empty() ? stdout : stderr);
  return problem.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  ostrel::nsfgen::Options options;
  std::string out, summaryPath;
  bool itemsGiven = false, mailGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long n = 0;
    if (arg == "--help" || arg == "-h") return Usage("");
    if (arg == "--profile" && hasValue) {
      options.profile = argv[++i];
    } else if (arg == "--items" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 10000000, &n)) return Usage("--items needs a number from 0");
      options.items = static_cast<int>(n);
      itemsGiven = true;
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 4294967295L, &n)) return Usage("--seed needs a number");
      options.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--mail" && hasValue) {
      options.mail = argv[++i];
      mailGiven = true;
    } else if (arg == "--dxl") {
      options.dxl = true;
    } else if (arg == "--summary" && hasValue) {
      summaryPath = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return Usage("unexpected argument \"" + arg + "\"");
    }
  }
  if (out.empty()) return Usage("no output file given");
  if (itemsGiven && options.profile != "bench") return Usage("--items applies to the bench profile only");
  if (mailGiven && options.profile != "bench") return Usage("--mail applies to the bench profile only");
  if (options.dxl && !summaryPath.empty()) return Usage("--summary applies to databases only");
  std::vector<ostrel::nsfgen::SummaryView> summary;
  std::string error;
  if (!ostrel::nsfgen::Generate(options, out, summaryPath.empty() ? nullptr : &summary, &error)) {
    std::fprintf(stderr, "nsfgen: %s\n", error.c_str());
    return 1;
  }
  if (!summaryPath.empty()) {
    std::ofstream json(summaryPath, std::ios::binary);
    json << ostrel::nsfgen::SummaryToJson(summary);
    if (!json.flush()) {
      std::fprintf(stderr, "nsfgen: cannot write %s\n", summaryPath.c_str());
      return 1;
    }
  }
  return 0;
}
