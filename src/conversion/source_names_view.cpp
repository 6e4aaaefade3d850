/*
 * Rewrites the source paths the run reports into the user's names, in captions and status-row file
 * names; status and server texts pass through unchanged.
 */
#include "conversion/source_names_view.h"

namespace ostrel {

SourceNamesView::SourceNamesView(RunView& view, std::vector<std::pair<std::u16string, std::u16string>> names)
    : view_(view), names_(std::move(names)) {}

std::u16string SourceNamesView::Named(std::u16string_view text) const {
  std::u16string named(text);
  for (const auto& [path, name] : names_) {
    if (path.empty()) continue;
    // The search resumes after the inserted name, so a name that contains its own path is not
    // replaced again.
    for (std::size_t at = named.find(path); at != std::u16string::npos; at = named.find(path, at + name.size()))
      named.replace(at, path.size(), name);
  }
  return named;
}

void SourceNamesView::SetCaption(std::u16string_view text) { view_.SetCaption(Named(text)); }

void SourceNamesView::AddStatusRow(std::u16string_view file, std::u16string_view status, std::u16string_view server) {
  view_.AddStatusRow(Named(file), status, server);
}

}  // namespace ostrel
