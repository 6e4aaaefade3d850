// Reading back what a PDF holds beyond its text, for tests: link annotations and embedded
// files, through qpdf's library.
#pragma once

#include <string>
#include <vector>

namespace ostrel::test {

struct PdfLink {
  int page = 0;                           // from 1
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the annotation's rectangle, origin bottom left
  std::string uri;
};

// The URI link annotations of every page, in page order. password opens an encrypted PDF.
std::vector<PdfLink> PdfLinks(const std::string& pdf, const std::string& password = "");

// The embedded files: name and contents, in the order of the PDF's name tree.
std::vector<std::pair<std::string, std::string>> PdfEmbeddedFiles(const std::string& pdf,
                                                                  const std::string& password = "");

}  // namespace ostrel::test
