// Files dropped onto a list from a file manager: the drag of local file URLs is accepted as a
// copy, and the drop hands their paths to the list's owner. Anything else (text, web
// addresses) is refused, so the cursor tells the user before the drop.
#pragma once

#include <QAbstractItemView>
#include <functional>
#include <string>
#include <vector>

namespace ostrel::ui {

using DroppedFiles = std::function<void(const std::vector<std::u16string>& paths)>;

// view accepts drops of local files on its viewport; dropped gets their paths in the order of
// the drag. The filter lives as long as the view.
void AcceptFileDrops(QAbstractItemView* view, DroppedFiles dropped);

}  // namespace ostrel::ui
