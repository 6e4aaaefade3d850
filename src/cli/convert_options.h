// What a conversion takes from the options, for a run here and for a plan alike: the checked
// destination and the PDF settings with their passwords. Errors are usage errors, told on err.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/run_command_line.h"
#include "pdf/jobfile/pdf_settings.h"
#include "platform/os/exit_status.h"

namespace ostrel::cli {

// Tells message as a usage error ("ostrelconv: message" and the hint to --help); kExitUsage.
int UsageError(std::ostream& err, const std::string& message);

// path made absolute against the working directory.
std::string Absolute(const std::string& path);

// The path without "." and ".." levels, doubled "/" and a final "/": the one spelling of a
// destination that reports and plans name.
std::string NormalPath(const std::string& path);

// The absolute, normal --dest, refused (nullopt, after a message) when it holds "\" or is too long.
std::optional<std::string> DestinationOf(const CliOptions& o, std::ostream& err);

// The PDF settings of the options: passwords from files or the terminal, with the checks of
// the PDF settings dialog. nullopt after a message on err (a usage error).
std::optional<PdfSettings> PdfSettingsOf(const CliOptions& o, const PasswordPrompt& prompt,
                                         std::ostream& err);

}  // namespace ostrel::cli
