// Benchmark of the print helper's layout: an RTF body of N short paragraphs under a header
// table, read, laid out page by page and drawn onto a PostScript surface, as rtfprint does.
// Each size runs in a child process, so its peak memory is its own.
//
// Usage: layout_bench [PARAGRAPHS ...]   (default 100000 300000 1000000)
//        layout_bench --pictures PNG JPEG  (eight copies of each picture in one body)
// Prints per size: the RTF size, the pages, seconds to read, to lay out, to lay out and draw,
// and the peak resident memory; with --pictures the seconds to lay out and draw the body and
// the peak memory, for the PNG and for the JPEG.
#include <cairo-ps.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/richedit/rich_layout.h"
#include "platform/richedit/rtf_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Body(long paragraphs) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24\n";
  char line[48];
  for (long i = 0; i < paragraphs; ++i) {
    std::snprintf(line, sizeof line, "Line %07ld\\par\n", i);
    rtf += line;
  }
  return rtf + "}";
}

constexpr char kHeader[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\trowd\\trgaph108\\trleft-108\\cellx1440\\cellx8748"
    "\\pard\\intbl\\f0\\fs22\\b Subject:\\cell\\pard\\intbl\\b0 A long body\\cell\\row\\pard\\par}";

// A4 in whole inches with one-inch margins, in twips, as the print helper lays out pages.
constexpr int kPageW = 8 * 1440, kPageH = 11 * 1440;

// Lays the document out page by page; returns the number of pages.
int Pages(const ostrel::RichDocument& doc, cairo_t* cr) {
  ostrel::RichLayout layout(doc);
  ostrel::FormatRangeRequest page{{1440, 1440, kPageW - 1440, kPageH - 1440}, {0, 0, kPageW, kPageH}};
  page.render = cr != nullptr;
  const std::size_t length = doc.Length();
  int pages = 0;
  for (std::size_t next = 0;;) {
    page.start = next;
    const std::size_t after = layout.FormatRange(cr, 72.0, page);
    if (cr) cairo_show_page(cr);
    ++pages;
    if (after >= length || after <= next) break;
    next = after;
  }
  return pages;
}

void Run(long paragraphs) {
  const std::string rtf = Body(paragraphs);
  auto t = Clock::now();
  ostrel::RichDocument doc = *ostrel::ReadRtf(rtf);
  doc.Insert(0, *ostrel::ReadRtf(kHeader));
  const double read = Seconds(t);

  t = Clock::now();
  const int pages = Pages(doc, nullptr);
  const double measure = Seconds(t);

  t = Clock::now();
  cairo_surface_t* surface = cairo_ps_surface_create("/dev/null", 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  Pages(doc, cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  const double print = Seconds(t);
  std::printf("%11ld %8.1f %7d %8.2f %9.2f %9.2f", paragraphs, rtf.size() / 1e6, pages, read, measure, print);
  std::fflush(stdout);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Eight copies of one picture, each printed 6 x 4 inches.
void RunPictures(const std::string& blip, const std::string& data) {
  std::string rtf = "{\\rtf1 ";
  const std::string hex = Hex(data);
  for (int i = 0; i < 8; ++i) rtf += "{\\pict\\" + blip + "\\picwgoal8640\\pichgoal5760 " + hex + "}\\page ";
  rtf += "}";
  const ostrel::RichDocument doc = *ostrel::ReadRtf(rtf);
  const auto t = Clock::now();
  cairo_surface_t* surface = cairo_ps_surface_create("/dev/null", 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  const int pages = Pages(doc, cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  std::printf("%-8s %9.0f %7d %9.2f", blip.c_str(), data.size() / 1e3, pages, Seconds(t));
}

// Runs work in a child process and prints its peak memory after what it printed.
void InChild(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    work();
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::printf(" %8.0f\n", usage.ru_maxrss / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--pictures") == 0) {
    std::printf("eight pictures in one body\n%-8s %9s %7s %9s %8s\n", "kind", "each KB", "pages", "print s",
                "peak MB");
    InChild([&] { RunPictures("pngblip", ReadBytes(argv[2])); });
    InChild([&] { RunPictures("jpegblip", ReadBytes(argv[3])); });
    return 0;
  }
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000, 300000, 1000000};
  std::printf("%11s %8s %7s %8s %9s %9s %8s\n", "paragraphs", "RTF MB", "pages", "read s", "layout s",
              "print s", "peak MB");
  for (long n : sizes) InChild([n] { Run(n); });
}
