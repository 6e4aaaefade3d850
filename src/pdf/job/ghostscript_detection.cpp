/*
 * Checks for Ghostscript through FindGhostscript, tells the user through notifier when no key
 * exists, and copies the library and resource folder paths of a usable installation.
 */
#include "pdf/job/ghostscript_detection.h"

#include "pdf/gsdetect/ghostscript_detect.h"

namespace ostrel {

const std::u16string_view kGhostscriptMissingMessage =
    u"Ghostscript needs to be installed to convert NSF file(s) to PDF file(s).\r\n"
    u" Download the Ghostscript from the following url :\r\n"
    u" https://ghostscript.com/releases/gsdnld.html\r\n"
    u" Start the conversion again after installing Ghostscript.";

bool DetectGhostscript(UserNotifier& notifier, GhostscriptPaths& found) {
  const GhostscriptSearch search = FindGhostscript();
  if (!search.key_found) {
    notifier.ShowMessage(kGhostscriptMissingMessage, MessageIcon::Information);
    return false;
  }
  // Only the two paths are copied; found keeps its old values when no version qualifies.
  if (search.installation) {
    found.library = search.installation->dll;
    found.gs_lib = search.installation->lib;
  }
  return true;
}

}  // namespace ostrel
