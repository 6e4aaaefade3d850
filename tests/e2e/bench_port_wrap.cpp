// Helper of scripts/bench.sh and scripts/bench_psconv.sh: puts a wrapper around the printer
// port's command (psconv) that keeps each job's PostScript in <work>/ps/ with the job settings
// file the converter wrote for it beside (<job>.ps.txt; benchmarks use no passwords) and its
// document information mark (<job>.ps.docinfo), and
// appends the time psconv takes on it, in nanoseconds, to <work>/psconv.log. The printer must
// be installed.
// Usage: bench_port_wrap <work folder>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_port_wrap <work folder>\n");
    return 2;
  }
  const std::string work = argv[1];
  ostrel::RegistryKey key;
  std::u16string command;
  if (key.Open(ostrel::Hive::LocalMachine, ostrel::spooler::PortConfigurationKey(u"VnPort", u"OstrelPDF:"),
               ostrel::RegAccess::All) != ostrel::kErrorSuccess ||
      key.QueryString(u"Command", command) != ostrel::kErrorSuccess) {
    std::fprintf(stderr, "bench_port_wrap: the printer port is not installed\n");
    return 1;
  }
  ostrel::MakeFolders(work + "/ps");
  const std::string wrapper = work + "/psconv-timed";
  std::ofstream(wrapper) << "#!/bin/sh\n"
                         << "job=\"" << work << "/ps/job$(date +%s%N).ps\"\n"
                         << "cat > \"$job\"\n"
                         << "otemp=\"${OSTREL_RUN_DIR:-${XDG_RUNTIME_DIR}/ostrel}/otemp\"\n"
                         << "cp \"$otemp/pdfwrite.txt\" \"$job.txt\"\n"
                         << "cp \"$otemp/docinfo.ps\" \"$job.docinfo\" 2>/dev/null || :\n"
                         << "s=$(date +%s%N)\n"
                         << "\"" << ostrel::N(command) << "\" < \"$job\"\nrc=$?\n"
                         << "echo $(($(date +%s%N) - s)) >> '" << work << "/psconv.log'\n"
                         << "exit $rc\n";
  ::chmod(wrapper.c_str(), 0755);
  return key.SetString(u"Command", ostrel::W(wrapper)) == ostrel::kErrorSuccess ? 0 : 1;
}
