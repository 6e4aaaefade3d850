/*
 * Reads a PDF password from the first line of a file or from the controlling terminal with echo
 * off, returns it as UTF-16, and checks that a password file is private to its owner.
 */
#include "cli/password_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

void TrimLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace

std::optional<std::u16string> ReadPasswordFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the password file " + path;
    return std::nullopt;
  }
  std::string line;
  std::getline(in, line);
  TrimLineEnd(line);
  return Utf8ToUtf16(line);
}

bool OwnerOnlyFile(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "cannot read the password file " + path;
    return false;
  }
  // Any group or other permission bit fails: mode 0640 leaves 040 and is refused, while 0600
  // leaves 0 and passes.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    *error = "the password file " + path + " is open to others (mode " + mode +
             "); make it private: chmod 600 " + path;
    return false;
  }
  return true;
}

std::optional<std::u16string> PromptPassword(const std::string& prompt) {
  // Opening the terminal itself lets the prompt work when standard input and output are
  // redirected.
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios saved{};
  const bool is_tty = ::tcgetattr(fd, &saved) == 0;
  if (!is_tty) {
    ::close(fd);
    return std::nullopt;
  }
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // ECHONL still echoes the newline, so the cursor leaves the prompt line when Enter is pressed.
  quiet.c_lflag |= ECHONL;
  ::tcsetattr(fd, TCSAFLUSH, &quiet);
  [[maybe_unused]] const ssize_t shown = ::write(fd, prompt.data(), prompt.size());
  // The saved settings are restored after reading, also when input ends without a newline.
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  ::tcsetattr(fd, TCSAFLUSH, &saved);
  ::close(fd);
  TrimLineEnd(line);
  return Utf8ToUtf16(line);
}

}  // namespace ostrel::cli
