/*
 * Embeds files into a PDF opened with qpdf: each becomes an embedded-file stream whose data a
 * callback reads from disk, under a name key made unique among those present.
 */
#include "pdf/finish/embedded_files.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/os/text.h"

namespace ostrel {

namespace {

// Streams the file into the PDF writer's pipeline.
void CopyFileTo(const std::string& path, Pipeline* pipeline) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the attachment " + path + ": " + std::strerror(errno));
  char buffer[65536];
  // The last read is short and sets failbit, so gcount is checked to write the final partial
  // block.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    pipeline->write(reinterpret_cast<unsigned char const*>(buffer), static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) throw std::runtime_error("cannot read the attachment " + path);
  pipeline->finish();
}

std::string UniqueKey(QPDFEmbeddedFileDocumentHelper& files, const std::string& name) {
  std::string key = name;
  // A taken name gets a counter: "a.txt", then "a.txt (2)", "a.txt (3)".
  for (int n = 2; files.getEmbeddedFile(key); ++n) key = name + " (" + std::to_string(n) + ")";
  return key;
}

}  // namespace

void EmbedFiles(QPDF& pdf, const std::vector<EmbeddedFile>& files) {
  QPDFEmbeddedFileDocumentHelper embedded(pdf);
  for (const EmbeddedFile& file : files) {
    const std::string path = file.path;
    // qpdf calls this provider when the stream data is needed, so the lambda keeps its own copy of
    // the path.
    auto stream = QPDFEFStreamObjectHelper::createEFStream(pdf, [path](Pipeline* p) { CopyFileTo(path, p); });
    const std::string key = UniqueKey(embedded, Utf16ToUtf8(file.name));
    embedded.replaceEmbeddedFile(key, QPDFFileSpecObjectHelper::createFileSpec(pdf, key, stream));
  }
}

}  // namespace ostrel
