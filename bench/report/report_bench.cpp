// The report of a large run without the print chain: N item records appended one by one in
// each format, read back, and a resume's check of N small PDFs on disk (their SHA-256).
// Prints records per second and the peak memory. Usage: report_bench DIR [N]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "report/report_reader.h"
#include "report/report_writer.h"
#include "report/resume.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds elapsed since `since`, from the steady clock.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Peak resident memory of this process so far, in kilobytes as ru_maxrss reports it on Linux.
long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Builds a fixed record for index i: entry i + 1, note_id 0x8FA + 4 * i, and a PDF path under
// JDOE/Projects/2009 with size 20000. Every record carries the same sha256 string.
ostrel::ItemRecord Record(long i) {
  ostrel::ItemRecord r;
  r.key.source = "/srv/mail/jdoe.nsf";
  r.key.folder = "Projects\\2009";
  r.key.entry = i + 1;
  r.key.note_id = static_cast<std::uint32_t>(0x8FA + 4 * i);
  r.kind = ostrel::ItemKind::Email;
  r.subject = "Budget review, item " + std::to_string(i) + " – \"quarter\" figures";
  r.sender = "Robert Miller/Acme";
  r.date = "03/02/2009 09:15:00 AM";
  r.pdf = "JDOE/Projects/2009/item" + std::to_string(i) + ".pdf";
  r.size = 20000;
  r.pages = 1;
  r.sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  r.status = ostrel::ItemStatus::Converted;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: report_bench DIR [N]\n");
    return 2;
  }
  const std::string dir = argv[1];
  // N defaults to 100000. std::stol throws if the argument is not a number.
  const long n = argc > 2 ? std::stol(argv[2]) : 100000;
  std::printf("%-28s %10s %12s\n", "", "records", "records/s");
  for (const char* name : {"report.jsonl", "report.csv"}) {
    const std::string path = dir + "/" + name;
    std::string error;
    auto start = Clock::now();
    // The append rate counts Start as well as the N Appends.
    std::optional<ostrel::ReportWriter> writer = ostrel::ReportWriter::Start(path, {dir, ""}, {}, &error);
    // The comma operator prints the error and then returns 1.
    if (!writer) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    for (long i = 0; i < n; ++i) writer->Append(Record(i));
    std::printf("%-28s %10ld %12.0f\n", (std::string("append, ") + name).c_str(), n, n / Seconds(start));
    start = Clock::now();
    // Read-back time covers parsing the whole file that was just written.
    const std::optional<ostrel::Report> report = ostrel::ReadReport(path, &error);
    if (!report) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    std::printf("%-28s %10zu %12.0f\n", (std::string("read back, ") + name).c_str(), report->items.size(),
                report->items.size() / Seconds(start));
  }
  // A resume's check: every recorded PDF hashed (20 KB files).
  const long files = std::min(n, 10000L);
  // Creates the folder that each record's pdf path points into, relative to DIR.
  std::filesystem::create_directories(dir + "/JDOE/Projects/2009");
  // Each file is 20000 'x' bytes, matching the recorded size but not the fixed hash. The printed
  // label calls the count of kept items files that differ from the recorded hash.
  const std::string bytes(20000, 'x');
  std::vector<ostrel::ItemRecord> items;
  for (long i = 0; i < files; ++i) {
    items.push_back(Record(i));
    std::ofstream(dir + "/" + items.back().pdf, std::ios::binary) << bytes;
  }
  const auto start = Clock::now();
  // Only PrepareResume is timed; the files were written beforehand. The callback accepts every
  // held item.
  const ostrel::ResumeState state = ostrel::PrepareResume({ostrel::ReportFormat::JsonLines, {dir, ""}, items},
                                                          {}, [](const ostrel::HeldItem&) { return true; });
  std::printf("%-28s %10ld %12.0f   (%zu kept: the files differ from the recorded hash)\n",
              "resume check of 20 KB PDFs", files, files / Seconds(start), state.kept.size());
  // Converts the kilobyte peak to MB with integer division.
  std::printf("peak memory: %ld MB\n", PeakKb() / 1024);
  return 0;
}
