// Marks that a PDF writer reads from a print job: pdfmark operators in the pages' PostScript.
// Ghostscript's PDF writer turns an /ANN pdfmark into an annotation of the page it stands on;
// other PostScript interpreters skip the marks (the job defines pdfmark away where it is not
// an operator).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::spooler {

// A link annotation over the rectangle (x0, y0)-(x1, y1), in points from the page's bottom left
// corner, that opens uri (printable ASCII; other bytes are written as octal escapes).
std::string UriLinkMark(double x0, double y0, double x1, double y1, std::string_view uri);

// Puts marks[i] at the start of the content of page i + 1 (after its "%%EndPageSetup" line,
// where the default user space of points from the bottom left holds). Empty entries add
// nothing. False when a page that has marks is not in the job.
bool InsertPageMarks(std::string& postscript, const std::vector<std::string>& marks);

}  // namespace ostrel::spooler
