// Benchmark of PdfJob::ProducePdf over the real print chain: per-item cost for plain-text and
// RTF items of typical size, split into the time psconv (Ghostscript) takes and the rest
// (rtfprint: start, layout, PostScript, waiting, moving); then the direct engine
// (ProduceDirectPdf) on the same items, with its items per second and peak memory. Run through
// scripts/bench_producepdf.sh, which prepares a private machine side with the printer.
//
// Usage: producepdf_bench <items per kind> <work folder> [direct items]
// The printer must be installed. The bench puts a timing wrapper around the port's command
// (psconv) that appends each run's time in nanoseconds to a log in the work folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>

#include "pdf/direct/direct_engine.h"
#include "pdf/job/header_document.h"
#include "pdf/job/pdf_job.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

namespace {

using Clock = std::chrono::steady_clock;

// About 4 KB of mail text: greeting, twelve paragraphs of running text, a signature.
std::u16string MailText() {
  std::u16string text = u"Dear colleagues,\r\n\r\n";
  for (int p = 1; p <= 12; ++p) {
    text += u"Paragraph " + ostrel::W(std::to_string(p)) +
            u": the quarterly figures were reviewed with the branch managers on Tuesday; the "
            u"open items are listed in the attached sheet and will be discussed next week. "
            u"Please send corrections before Friday noon.\r\n\r\n";
  }
  return text + u"Best regards,\r\nAnn Smith\r\nFinance department\r\n";
}

std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// The same text as formatted RTF: fonts, colours, bold and italic runs, a small table.
std::string MailRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
      "{\\f2\\fmodern Courier New;}}{\\colortbl ;\\red0\\green0\\blue128;\\red128\\green0\\blue0;}\n"
      "\\f1\\fs20 Dear colleagues,\\par\\par\n";
  for (int p = 1; p <= 12; ++p) {
    rtf += "\\f0\\fs24 {\\b Paragraph " + std::to_string(p) +
           ":} the {\\i quarterly figures} were reviewed with the {\\cf1 branch managers} on Tuesday; "
           "the open items are listed in the attached sheet and will be discussed next week. "
           "{\\cf2 Please send corrections before Friday noon.}\\par\\par\n";
  }
  rtf +=
      "\\trowd\\cellx3000\\cellx6000\\intbl Region\\cell Total\\cell\\row\n"
      "\\trowd\\cellx3000\\cellx6000\\intbl North\\cell 1,204\\cell\\row\n"
      "\\pard\\f2\\fs20 Best regards,\\par Ann Smith\\par}";
  return rtf;
}

std::vector<double> ReadLog(const std::string& path) {
  std::vector<double> ms;
  std::ifstream in(path);
  for (long long ns; in >> ns;) ms.push_back(ns / 1e6);
  return ms;
}

double Mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr char16_t kHeaderText[] =
    u"E-mail\r\nSubject: Quarterly figures\r\nMailDate: 03/04/2009 10:15:00\r\n"
    u"From: Ann Smith\r\nSendTo: Finance team\r\nCC: Bob Jones\r\n";

// Peak resident memory of this process so far, in MB.
double PeakMemoryMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The direct engine on items items of the kind; prints the per-item cost and returns the mean
// in ms, or a negative number on failure.
double RunDirect(const char* label, int kind, const std::string& document, int items,
                 const std::string& out) {
  ostrel::DirectRequest request;
  request.body = document;
  request.kind = kind;
  request.header = ostrel::ComposeHeaderDocument(kHeaderText, ostrel::HeaderForm::Fields);
  request.output_folder = ostrel::W(out);
  request.pdf_name = u"Quarterly figures";
  request.settings.paper_size = u"A4";
  request.metadata = {u"Quarterly figures", u"Ann Smith", u"E-mail", "2009-03-04T10:15:00"};
  std::vector<double> totals;
  double memory_at_tenth = 0;
  std::string buffer;
  for (int i = 0; i < items; ++i) {
    const auto start = Clock::now();
    std::string error;
    if (!ostrel::ProduceDirectPdf(request, buffer, &error)) {
      std::fprintf(stderr, "ProduceDirectPdf failed: %s\n", error.c_str());
      return -1;
    }
    totals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (i + 1 == std::max(1, items / 10)) memory_at_tenth = PeakMemoryMb();
  }
  const double total = Mean(totals);
  std::printf(
      "%-5s direct (%d items): mean %6.1f ms, median %6.1f ms, %7.1f items/s | peak memory %.1f MB "
      "after %d items, %.1f MB after %d\n",
      label, items, total, Median(totals), total > 0 ? 1000 / total : 0, memory_at_tenth,
      std::max(1, items / 10), PeakMemoryMb(), items);
  return total;
}

// The print chain on items items of the kind; prints the per-item cost and returns the mean
// in ms, or a negative number on failure.
double RunKind(const char* label, int kind, const std::string& document, int items, const std::string& log,
               const std::string& out) {
  ostrel::StreamDialogs dialogs(std::cerr);
  ostrel::PdfJob job(dialogs);
  ostrel::PdfRequest request;
  request.body_kind = kind == 1 ? ostrel::BodyKind::Rtf : ostrel::BodyKind::Text;
  request.header_text = kHeaderText;
  request.pdf_name = u"Quarterly figures";
  request.settings.paper_size = u"A4";
  job.SetOutputFolder(ostrel::W(out));
  const std::string path = ostrel::TempFolder() + (kind == 1 ? "NewRtf1.rtf" : "NewTxt1.txt");
  request.document_path = ostrel::W(path);
  std::remove(log.c_str());
  std::vector<double> totals;
  for (int i = 0; i < items; ++i) {
    std::ofstream(path, std::ios::binary) << document;
    const auto start = Clock::now();
    if (!job.ProducePdf(request)) {
      std::fprintf(stderr, "ProducePdf failed: %s\n", job.LastError().c_str());
      return -1;
    }
    totals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const std::vector<double> psconv = ReadLog(log);
  const double total = Mean(totals);
  const double gs = Mean(psconv);
  std::printf(
      "%-5s item (%5zu bytes, %d items): ProducePdf mean %7.1f ms, median %7.1f ms | "
      "psconv %7.1f ms (%4.1f%%) | rtfprint and hand-off %7.1f ms (%4.1f%%)\n",
      label, document.size(), items, total, Median(totals), gs, total > 0 ? 100 * gs / total : 0, total - gs,
      total > 0 ? 100 * (total - gs) / total : 0);
  return psconv.size() == totals.size() ? total : -1;
}

}  // namespace

// Replaces the port's command by a script that times it; false when the port is not set up.
bool WrapPortCommand(const std::string& work, std::string& log) {
  ostrel::RegistryKey key;
  const std::u16string path = ostrel::spooler::PortConfigurationKey(u"VnPort", u"OstrelPDF:");
  std::u16string command;
  if (key.Open(ostrel::Hive::LocalMachine, path, ostrel::RegAccess::All) != ostrel::kErrorSuccess ||
      key.QueryString(u"Command", command) != ostrel::kErrorSuccess)
    return false;
  log = work + "/psconv.log";
  const std::string wrapper = work + "/psconv-timed";
  std::ofstream(wrapper) << "#!/bin/sh\n"
                         << "s=$(date +%s%N)\n\"" << ostrel::N(command) << "\"\nrc=$?\n"
                         << "echo $(($(date +%s%N) - s)) >> '" << log << "'\nexit $rc\n";
  ::chmod(wrapper.c_str(), 0755);
  return key.SetString(u"Command", ostrel::W(wrapper)) == ostrel::kErrorSuccess;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: producepdf_bench <items per kind> <work folder> [direct items]\n");
    return 2;
  }
  const int items = std::max(1, std::atoi(argv[1]));
  const std::string work = argv[2];
  const int direct_items = argc == 4 ? std::max(1, std::atoi(argv[3])) : items * 10;
  std::string log;
  if (!WrapPortCommand(work, log)) {
    std::fprintf(stderr, "the printer port is not installed\n");
    return 1;
  }
  const std::string out = work + "/out/", direct_out = work + "/direct/";
  ostrel::MakeFolders(out);
  ostrel::MakeFolders(direct_out);
  bool ok = true;
  for (const auto& [label, kind, document] :
       {std::tuple{"text", 0, Utf16Le(MailText())}, std::tuple{"RTF", 1, MailRtf()}}) {
    const double chain = RunKind(label, kind, document, items, log, out);
    const double direct = RunDirect(label, kind, document, direct_items, direct_out);
    ok = ok && chain > 0 && direct > 0;
    if (chain > 0 && direct > 0)
      std::printf("%-5s direct is %.1f times as fast as the chain\n", label, chain / direct);
  }
  return ok ? 0 : 1;
}
