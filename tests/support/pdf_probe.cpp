/*
 * Opens a PDF with qpdf and reads back, for tests, its URI link annotations with page number and
 * rectangle, and its embedded files with their decoded contents. Each function opens its own QPDF
 * object, so the file is parsed once per call.
 */
#include "support/pdf_probe.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace ostrel::test {

std::vector<PdfLink> PdfLinks(const std::string& pdf, const std::string& password) {
  QPDF q;
  // An empty password passes nullptr, which opens the file without one.
  q.processFile(pdf.c_str(), password.empty() ? nullptr : password.c_str());
  std::vector<PdfLink> links;
  // Pages are counted from 1 in getAllPages order, so the first page's links carry 1.
  int number = 0;
  for (auto& page : QPDFPageDocumentHelper(q).getAllPages()) {
    ++number;
    for (auto& annotation : page.getAnnotations("/Link")) {
      QPDFObjectHandle action = annotation.getObjectHandle().getKey("/A");
      // Only link annotations whose /A action is a dictionary holding a string /URI are reported;
      // every other link is skipped.
      if (!action.isDictionary() || !action.getKey("/URI").isString()) continue;
      const auto rect = annotation.getRect();
      links.push_back(
          {number, rect.llx, rect.lly, rect.urx, rect.ury, action.getKey("/URI").getStringValue()});
    }
  }
  return links;
}

std::vector<std::pair<std::string, std::string>> PdfEmbeddedFiles(const std::string& pdf,
                                                                  const std::string& password) {
  QPDF q;
  q.processFile(pdf.c_str(), password.empty() ? nullptr : password.c_str());
  std::vector<std::pair<std::string, std::string>> files;
  for (auto& [name, spec] : QPDFEmbeddedFileDocumentHelper(q).getEmbeddedFiles()) {
    // qpdf_dl_all undoes every stream filter, so the pair holds the embedded file's plain bytes.
    auto data = spec->getEmbeddedFileStream().getStreamData(qpdf_dl_all);
    files.emplace_back(name, std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
  }
  return files;
}

}  // namespace ostrel::test
