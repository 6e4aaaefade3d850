#include "ui/widgets/link_label.h"

namespace ostrel::ui {

QLabel* NewLinkLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  // Rich text would draw the link in the application's link colour; the label's own palette
  // (a white dialog keeps a dark link colour) says which colour reads on its background.
  label->setText(QStringLiteral("<a href=\"link\" style=\"color: %1\">")
                     .arg(label->palette().color(QPalette::Link).name()) +
                 text.toHtmlEscaped() + QStringLiteral("</a>"));
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  label->setWordWrap(true);
  return label;
}

}  // namespace ostrel::ui
