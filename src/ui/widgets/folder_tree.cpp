/*
 * Builds and drives a checkable tree of mailbox folders addressed by paths of backslash-ended
 * labels. Each node keeps its raw label, entry count and last-seen check state in user roles,
 * while its text shows the display name. Walk resolves a path from the top node, making missing
 * levels through a callback for InsertFolderPath or failing for FindFolderPath. setting_checks_ is
 * raised around the class's own changes so OnItemChanged cascades only ticks made by the user.
 */
#include "ui/widgets/folder_tree.h"

#include <QHeaderView>
#include <QMouseEvent>
#include "ui/widgets/icons.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// The raw label is kept apart from the shown text, which may be a display name.
constexpr int kLabelRole = Qt::UserRole;
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;  // the check state last seen, to tell changes apart

// The icon of a folder discovery icon code (0 is the top node).
QIcon FolderIcon(int image) {
  // Any code without a case gets the plain folder icon.
  switch (image) {
    case 0: return ThemeIcon("x-office-document", QStyle::SP_FileIcon);
    case 3: return ThemeIcon("x-office-calendar", QStyle::SP_FileDialogInfoView);
    case 4: return ThemeIcon("x-office-address-book", QStyle::SP_DirHomeIcon);
    case 5: return ThemeIcon("task-due", QStyle::SP_DialogApplyButton);
    case 7: return ThemeIcon("user-trash", QStyle::SP_TrashIcon);
    case 8: return ThemeIcon("mail-folder-inbox", QStyle::SP_DirOpenIcon);
    case 9: return ThemeIcon("accessories-text-editor", QStyle::SP_FileDialogDetailedView);
    case 10: return ThemeIcon("mail-folder-outbox", QStyle::SP_ArrowForward);
    default: return ThemeIcon("folder", QStyle::SP_DirIcon);
  }
}

}  // namespace

QString FolderDisplayName(std::u16string_view label) {
  static const std::pair<std::u16string_view, const char*> kNames[] = {
      {u"($Inbox)", "Inbox"},
      {u"($All)", "All"},
      {u"($Sent)", "Sent"},
      {u"($Trash)", "Trash"},
      {u"My Contacts", "My Contacts"},
      {u"($Alarms)", "Alarms"},
      {u"($JunkMail)", "Junk Mails"},
      {u"($Drafts)", "Drafts"},
      {u"($Meetings)", "Calendar"},
      {u"($ToDo)", "To Do"},
      {u"($Journal)", "Journals"},
      {u"($Follow-Up)", "Follow Up"},
  };
  // Only an exact, case-sensitive match of the whole label is renamed.
  for (const auto& [from, to] : kNames)
    if (label == from) return QString::fromLatin1(to);
  return QStr(label);
}

CFolderTree::CFolderTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("folderTree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setItemsExpandable(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setIconSize(QSize(16, 16));
  setFocusPolicy(Qt::StrongFocus);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // itemChanged fires for text, font and check changes alike, so OnItemChanged filters them.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
}

QTreeWidgetItem* CFolderTree::TopNode() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

std::u16string CFolderTree::Label(const QTreeWidgetItem* item) {
  return U16(item->data(0, kLabelRole).toString());
}

long CFolderTree::ItemData(const QTreeWidgetItem* item) {
  // A node with no stored count reads as 0.
  return static_cast<long>(item->data(0, kDataRole).toLongLong());
}

QTreeWidgetItem* CFolderTree::ChildLabelled(QTreeWidgetItem* parent, std::u16string_view label) const {
  // A null parent means the top level, where the top node sits.
  const int count = parent ? parent->childCount() : topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = parent ? parent->child(i) : topLevelItem(i);
    // The first child with the label wins; labels are matched raw, not by display name.
    if (Label(child) == label) return child;
  }
  return nullptr;
}

QTreeWidgetItem* CFolderTree::NewNode(QTreeWidgetItem* parent, std::u16string_view label, int image,
                                      long data) {
  auto* item = new QTreeWidgetItem();
  // The initial state is set with the flag up, so OnItemChanged does not take it for a user tick.
  setting_checks_ = true;
  item->setData(0, kLabelRole, QStr(label));
  item->setText(0, FolderDisplayName(label));
  item->setIcon(0, FolderIcon(image));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  // The last-seen state starts unchecked to match, so the first user tick counts as a change.
  item->setData(0, kCheckedRole, false);
  setting_checks_ = false;
  if (parent) {
    parent->addChild(item);
  } else {
    addTopLevelItem(item);
  }
  // SetItemData runs after the node joins the tree and guards its font change with the flag.
  SetItemData(item, data);
  return item;
}

QTreeWidgetItem* CFolderTree::Walk(
    std::u16string_view path,
    const std::function<QTreeWidgetItem*(QTreeWidgetItem* parent, std::u16string_view label)>& make) const {
  // The top label is prefixed so the walk starts at the top level: "Projects\" becomes "NSF
  // File\Projects\", parts "NSF File" then "Projects".
  std::u16string full(kTopLabel);
  full += u'\\';
  full += path;
  QTreeWidgetItem* node = nullptr;
  std::size_t start = 0;
  // Only parts followed by a backslash are visited, so text after the last one is ignored and an
  // empty path yields the top node.
  for (std::size_t end = full.find(u'\\'); end != std::u16string::npos; end = full.find(u'\\', start)) {
    const std::u16string_view part = std::u16string_view(full).substr(start, end - start);
    QTreeWidgetItem* child = ChildLabelled(node, part);
    // Without make, or when make returns null, the walk ends with null.
    if (!child && !(make && (child = make(node, part)))) return nullptr;
    node = child;
    start = end + 1;
  }
  return node;
}

QTreeWidgetItem* CFolderTree::InsertFolderPath(std::u16string_view path, int image, long data) {
  return Walk(path, [&](QTreeWidgetItem* parent, std::u16string_view label) {
    // Only the top level, reached with a null parent, gets image 0 and data 0; missing
    // intermediate levels get the same image and data as the last level.
    QTreeWidgetItem* child = parent ? NewNode(parent, label, image, data) : NewNode(nullptr, label, 0, 0);
    TopNode()->setExpanded(true);
    return child;
  });
}

QTreeWidgetItem* CFolderTree::FindFolderPath(std::u16string_view path) const { return Walk(path, {}); }

void CFolderTree::SetItemData(QTreeWidgetItem* item, long data) {
  setting_checks_ = true;
  item->setData(0, kDataRole, static_cast<qlonglong>(data));
  QFont font = item->font(0);
  // A nonzero count shows in bold.
  font.setBold(data != 0);
  item->setFont(0, font);
  setting_checks_ = false;
}

void CFolderTree::SetCheck(QTreeWidgetItem* item, bool checked) {
  setting_checks_ = true;
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  item->setData(0, kCheckedRole, checked);
  setting_checks_ = false;
}

void CFolderTree::DeleteAllItems() {
  setting_checks_ = true;
  clear();
  setting_checks_ = false;
}

void CFolderTree::OnItemChanged(QTreeWidgetItem* item) {
  // Changes made by this class itself are ignored.
  if (setting_checks_) return;
  const bool checked = item->checkState(0) == Qt::Checked;
  // Comparing with the stored state screens out signals for text, icon or font, where the check
  // did not move.
  if (item->data(0, kCheckedRole).toBool() == checked) return;
  // SetCheck also records the new state, so the next signal compares against it.
  SetCheck(item, checked);
  // Every descendant takes the same state; ancestors are left as they are.
  std::function<void(QTreeWidgetItem*)> below = [&](QTreeWidgetItem* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      SetCheck(node->child(i), checked);
      below(node->child(i));
    }
  };
  below(item);
}

std::u16string CFolderTree::FolderPath(const QTreeWidgetItem* item) {
  std::u16string path;
  // Walks up to, but not including, the top-level node, prepending each label and a backslash: two
  // levels below the top gives "Projects\2009\".
  for (const QTreeWidgetItem* node = item; node && node->parent(); node = node->parent())
    path.insert(0, u"\\").insert(0, Label(node));
  return path;
}

std::vector<std::u16string> CFolderTree::GetCheckedFolders() const {
  std::vector<std::u16string> folders;
  std::function<void(const QTreeWidgetItem*)> visit = [&](const QTreeWidgetItem* node) {
    // Each ticked node is listed on its own, so a ticked parent and its ticked children all
    // appear.
    if (node->checkState(0) == Qt::Checked) folders.push_back(FolderPath(node));
    for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
  };
  for (int i = 0; i < topLevelItemCount(); ++i) visit(topLevelItem(i));
  return folders;
}

QRect CFolderTree::CheckRect(const QTreeWidgetItem* item) const {
  QStyleOptionViewItem option;
  // The option is filled as the view paints the item, so the style returns the check box's drawn
  // rectangle.
  initViewItemOption(&option);
  const QModelIndex index = indexFromItem(item);
  option.rect = visualRect(index);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  option.checkState = item->checkState(0);
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

QRect CFolderTree::LabelRect(const QTreeWidgetItem* item) const {
  QRect rect = visualRect(indexFromItem(item));
  rect.setLeft(CheckRect(item).right() + 1);
  return rect;
}

void CFolderTree::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(at);
  // A press counts as a label click only for the left button inside the row but outside the check
  // box.
  const bool on_label = item && event->button() == Qt::LeftButton && visualItemRect(item).contains(at) &&
                        !CheckRect(item).contains(at);
  // The base handler runs for every press, so ticking and selection still happen.
  QTreeWidget::mousePressEvent(event);
  if (!on_label) return;
  setCurrentItem(item);
  const std::u16string path = FolderPath(item);
  // The top node's path is empty, so a click on it emits nothing.
  if (!path.empty()) emit FolderClicked(QStr(path));
}

}  // namespace ostrel::ui
