#include "report/item_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/os/write_all.h"

namespace ostrel {

using nlohmann::json;

std::string JournalPathOf(const std::string& report_path) { return report_path + ".journal"; }

std::optional<ItemJournal> ItemJournal::Open(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot write the journal " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return ItemJournal(path, fd);
}

ItemJournal::~ItemJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool ItemJournal::Note(const JournalNote& note) {
  const json line = {{"pdf", note.pdf}, {"attachment_folder", note.attachment_folder}};
  return WriteAll(fd_, line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
}

std::vector<JournalNote> ReadJournal(const std::string& path) {
  std::vector<JournalNote> notes;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // no line end: cut short
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    const auto pdf = j.find("pdf");
    const auto folder = j.find("attachment_folder");
    if (pdf == j.end() || folder == j.end() || !pdf->is_string() || !folder->is_string()) continue;
    notes.push_back({pdf->get<std::string>(), folder->get<std::string>()});
  }
  return notes;
}

}  // namespace ostrel
