// The job runner's reading of the job settings file: any bytes give a library path and at
// most 18 arguments, none of them empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pdf/jobfile/job_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ostrel::JobArguments args =
      ostrel::ParseJobSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (args.args.size() > ostrel::kMaxJobArguments) std::abort();
  for (const auto& a : args.args)
    if (a.empty()) std::abort();
  (void)args.OutputFile();
  return 0;
}
