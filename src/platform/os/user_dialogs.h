// How the system talks to the user outside its own windows: message boxes, the Yes/No
// question, file and folder choosers, and opening a web page or a folder. The wizard implements
// it with real dialogs, the command line prints and answers for itself, and tests script the
// answers (ScriptedDialogs), so no test ever waits on a modal dialog.
#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

enum class MessageIcon { Information, Warning, Error };

enum class Answer { Yes, No };

// A file chooser request: the title and a filter in the design's form
// ("NSF File(*.nsf)|*.nsf||").
struct FileChoice {
  std::u16string title;
  std::u16string filter;
  bool multiple = false;
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A modal message with only an OK button (lines separated by CR LF); returns when closed.
  virtual void ShowMessage(std::u16string_view text, MessageIcon icon) = 0;
  // A modal Yes/No question with the question icon.
  virtual Answer Ask(std::u16string_view text) = 0;
  // The open-file dialog: the chosen paths, empty when cancelled.
  virtual std::vector<std::u16string> ChooseFiles(const FileChoice& choice) = 0;
  // The folder browser starting at start: the chosen folder, nullopt when cancelled.
  virtual std::optional<std::u16string> ChooseFolder(std::u16string_view title,
                                                     std::u16string_view start) = 0;
  // Opens a web address or a folder with the desktop's handler; false when that failed.
  virtual bool OpenUrl(std::u16string_view url) = 0;
  virtual bool OpenFolder(std::u16string_view path) = 0;
};

// For programs without windows: messages are written to a stream (UTF-8, CR LF as LF), those
// with the error icon after error_prefix (the installer's console says "Error: "); questions
// are answered with a fixed answer, choosers return nothing, nothing is opened.
class StreamDialogs : public UserDialogs {
 public:
  explicit StreamDialogs(std::ostream& out, Answer answer = Answer::No, std::string error_prefix = {})
      : out_(out), answer_(answer), error_prefix_(std::move(error_prefix)) {}
  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice& choice) override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override;
  bool OpenUrl(std::u16string_view url) override;
  bool OpenFolder(std::u16string_view path) override;

 private:
  std::ostream& out_;
  Answer answer_;
  std::string error_prefix_;
};

// Test hook: records every call and answers from queues the test fills beforehand. An empty
// queue answers No, no files, no folder; OpenUrl and OpenFolder record and succeed.
class ScriptedDialogs : public UserDialogs {
 public:
  struct Shown {
    std::u16string text;
    MessageIcon icon;
  };

  std::deque<Answer> answers;
  std::deque<std::vector<std::u16string>> file_choices;
  std::deque<std::optional<std::u16string>> folder_choices;

  std::vector<Shown> messages;
  std::vector<std::u16string> questions;
  std::vector<FileChoice> file_requests;
  std::vector<std::u16string> folder_requests;
  std::vector<std::u16string> opened_urls;
  std::vector<std::u16string> opened_folders;

  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice& choice) override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override;
  bool OpenUrl(std::u16string_view url) override;
  bool OpenFolder(std::u16string_view path) override;
};

}  // namespace ostrel
