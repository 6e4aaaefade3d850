/*
 * Checks for Ghostscript before an item and tells the user when its registry keys are missing.
 */
#include "pdf/job/ghostscript_check.h"

namespace ostrel {

const std::u16string_view kGhostscriptMissingMessage =
    u"Ghostscript needs to be installed to convert NSF file(s) to PDF file(s).\r\n"
    u" Download the Ghostscript from the following url :\r\n"
    u" https://ghostscript.com/releases/gsdnld.html\r\n"
    u" Start the conversion again after installing Ghostscript.";

bool DetectGhostscript(UserDialogs& dialogs, GhostscriptInstallation& found) {
  GhostscriptSearch search = FindGhostscript();
  if (!search.key_found) {
    dialogs.ShowMessage(kGhostscriptMissingMessage, MessageIcon::Information);
    return false;
  }
  // A key that exists with no usable version still returns true, leaving found untouched.
  if (search.installation) found = std::move(*search.installation);
  return true;
}

}  // namespace ostrel
