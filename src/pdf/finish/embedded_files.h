// Attachments of an item embedded in its PDF as file attachments.
#pragma once

#include <string>
#include <vector>

class QPDF;

namespace ostrel {

struct EmbeddedFile {
  std::string path;     // the file on disk (UTF-8)
  std::u16string name;  // the name the PDF shows for it
};

// Adds each file to pdf's embedded files, under its name (made unique in the PDF with " (2)",
// " (3)" ... should two share one). The contents are read when the PDF is written, so a large
// attachment is never held in memory whole; a file that cannot be read then fails the write.
void EmbedFiles(QPDF& pdf, const std::vector<EmbeddedFile>& files);

}  // namespace ostrel
