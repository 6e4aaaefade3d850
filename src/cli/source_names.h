// The sources of a run as the user named them. The run holds the path it reads: for DXL
// exports the temporary mailbox imported from them. Everything the user reads (progress,
// statuses, the report) and everything a later run compares (the report's source) uses the
// user's name instead.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ostrel::cli {

class SourceNames {
 public:
  // The source read from run_path was named user_name.
  void Add(std::u16string run_path, std::u16string user_name) {
    names_[std::move(run_path)] = std::move(user_name);
  }
  // The user's name for the run's path (the path itself when it was not renamed).
  std::u16string operator()(std::u16string_view run_path) const {
    const auto found = names_.find(std::u16string(run_path));
    return found == names_.end() ? std::u16string(run_path) : found->second;
  }
  // The run's path for a user's name (the name itself when it names no renamed source).
  std::u16string RunPath(std::u16string_view user_name) const {
    for (const auto& [run_path, name] : names_)
      if (name == user_name) return run_path;
    return std::u16string(user_name);
  }

 private:
  std::map<std::u16string, std::u16string, std::less<>> names_;
};

}  // namespace ostrel::cli
