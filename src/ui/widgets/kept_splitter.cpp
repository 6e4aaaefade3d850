/*
 * Keeps one pane's size across runs and resizes. The constructor reads the stored position,
 * SetPosition applies it once both panes have room, resizeEvent holds it as the window changes,
 * and the destructor stores it again.
 */
#include "ui/widgets/kept_splitter.h"

#include <QResizeEvent>
#include <string>

#include "ui/app_profile.h"

namespace ostrel::ui {

CKeptSplitter::CKeptSplitter(Qt::Orientation orientation, int control_id, int first_position, QWidget* parent)
    : QSplitter(orientation, parent), control_id_(control_id) {
  setHandleWidth(kBarWidth);
  setChildrenCollapsible(false);
  setOpaqueResize(false);
  wanted_ = static_cast<int>(GetProfileInt(Section(), Entry(), static_cast<std::uint32_t>(first_position)));
}

CKeptSplitter::~CKeptSplitter() {
  WriteProfileInt(Section(), Entry(), static_cast<std::uint32_t>(std::max(0, Position())));
}

std::u16string CKeptSplitter::Section() const {
  const std::string id = std::to_string(control_id_);
  // For control 3 as a vertical bar, the section is "splt\init_v3".
  return (orientation() == Qt::Horizontal ? u"splt\\init_v" : u"splt\\init_h") +
         std::u16string(id.begin(), id.end());
}

std::u16string CKeptSplitter::Entry() const {
  return orientation() == Qt::Horizontal ? u"VertSplitPos" : u"HorizSplitPos";
}

int CKeptSplitter::Position() const {
  if (!applied_) return wanted_;
  const QList<int> panes = sizes();
  if (panes.size() < 2) return wanted_;
  return orientation() == Qt::Horizontal ? panes[0] : panes[1];
}

void CKeptSplitter::SetPosition(int position) {
  wanted_ = position;
  const int total = (orientation() == Qt::Horizontal ? width() : height()) - kBarWidth;
  if (count() < 2 || total < 2 * kMinPane) return;
  // With a width of 400 the panes share 395; a position of 500 is clamped to 385, giving sizes 385
  // and 10.
  const int kept = std::clamp(position, kMinPane, total - kMinPane);
  setSizes(orientation() == Qt::Horizontal ? QList<int>{kept, total - kept} : QList<int>{total - kept, kept});
  applied_ = true;
}

void CKeptSplitter::resizeEvent(QResizeEvent* event) {
  // Read before the base class resizes, so this is the pane's size from before the change.
  const int kept = Position();
  QSplitter::resizeEvent(event);
  // The kept pane holds its size; the other one takes what the window gives or takes.
  SetPosition(kept);
}

}  // namespace ostrel::ui
