// The folder tree of page 1: every folder of the previewed mailbox below one top node "NSF
// File", each with a check box. Ticking a folder ticks or unticks all of its descendants with
// it; a click on a folder's label lists its items. Labels of folders with entries are bold,
// and the system folders are shown under their display names ("($Inbox)" as "Inbox"); paths,
// checks and the export use the labels themselves.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::ui {

class CFolderTree : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr std::u16string_view kTopLabel = u"NSF File";

  explicit CFolderTree(QWidget* parent);

  // Inserts path ("Projects\2009\": the levels end with "\") below the top node, making each
  // missing level as the last child of its parent with the given image (an icon code of the
  // folder discovery) and data (the entry count); the top node itself gets image 0 and data 0
  // and is expanded. Returns the node of the last level.
  QTreeWidgetItem* InsertFolderPath(std::u16string_view path, int image, long data);
  // The node of path, or null when it is not in the tree.
  QTreeWidgetItem* FindFolderPath(std::u16string_view path) const;
  void SetItemData(QTreeWidgetItem* item, long data);
  // Sets the check box without ticking the descendants (the scan's way).
  void SetCheck(QTreeWidgetItem* item, bool checked);
  void DeleteAllItems();
  QTreeWidgetItem* TopNode() const;

  // The labels from the top down, each followed by "\", without the leading "NSF File\": empty
  // for the top node, "Projects\2009\" for a nested folder.
  static std::u16string FolderPath(const QTreeWidgetItem* item);
  static std::u16string Label(const QTreeWidgetItem* item);
  static long ItemData(const QTreeWidgetItem* item);
  // FolderPath of every ticked node, depth first in tree order (a ticked top node gives "").
  std::vector<std::u16string> GetCheckedFolders() const;

  // Where the node's check box and its label are drawn, in viewport coordinates.
  QRect CheckRect(const QTreeWidgetItem* item) const;
  QRect LabelRect(const QTreeWidgetItem* item) const;

 signals:
  // A click on the label of a node whose path is not empty.
  void FolderClicked(const QString& path);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTreeWidgetItem* ChildLabelled(QTreeWidgetItem* parent, std::u16string_view label) const;
  // Follows path from the top node; each missing level is made when make is given, else the
  // walk ends with null.
  QTreeWidgetItem* Walk(
      std::u16string_view path,
      const std::function<QTreeWidgetItem*(QTreeWidgetItem* parent, std::u16string_view label)>& make) const;
  QTreeWidgetItem* NewNode(QTreeWidgetItem* parent, std::u16string_view label, int image, long data);
  void OnItemChanged(QTreeWidgetItem* item);

  bool setting_checks_ = false;
};

// The name a folder label is shown under ("Inbox" for "($Inbox)"); other labels as they are.
QString FolderDisplayName(std::u16string_view label);

}  // namespace ostrel::ui
