// The progress targets the engine moves while it works: small interfaces that the wizard, the
// command line and the tests implement. The engine never owns them; a null pointer means "no
// such target". Calls come from the thread doing the work.
#pragma once

#include <string_view>

namespace ostrel {

// A progress bar with a range of 0 to 100 and a window text (the item and body bars).
class ProgressTarget {
 public:
  virtual ~ProgressTarget() = default;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(std::u16string_view text) = 0;
  // Whether the bar's window exists (and so can be written to).
  virtual bool IsVisible() const = 0;
};

// The wait window of a visible scan: its bar (0 to 100), its text line, and a redraw.
class ScanWaitWindow {
 public:
  virtual ~ScanWaitWindow() = default;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual void Repaint() = 0;
};

// The preview page's folder tree, filled by a visible scan.
class FolderTreeTarget {
 public:
  using Node = void*;
  virtual ~FolderTreeTarget() = default;
  // Inserts the "\"-separated path below the top node, making missing levels with the given
  // image (normal and selected) and data; returns the node of the last part.
  virtual Node InsertFolderPath(std::u16string_view path, int image, long data) = 0;
  virtual void SetItemData(Node node, long data) = 0;
  virtual void Expand(Node node) = 0;
  virtual void SetCheck(Node node, bool checked) = 0;
};

}  // namespace ostrel
