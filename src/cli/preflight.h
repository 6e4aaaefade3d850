// What a conversion needs, checked before its first item so that a missing piece is told once,
// with its remedy, instead of failing every item alike: the destination not inside a folder
// that is a source, and for the print chain the virtual printer and Ghostscript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/jobfile/pdf_settings.h"

namespace ostrel::cli {

struct PreflightProblem {
  int status;           // the exit status it ends the program with
  std::string message;  // one line, naming the remedy
};

// A source that is a folder (of DXL exports) must not hold the destination: a second run would
// import the first run's output. dest and sources are absolute, normal paths.
std::optional<PreflightProblem> DestinationInsideSource(const std::string& dest,
                                                        const std::vector<std::string>& sources);

// The print chain needs the printer "Vantor PS Printer" and Ghostscript; the direct engine
// neither.
std::optional<PreflightProblem> MissingForEngine(PdfEngine engine);

}  // namespace ostrel::cli
