#include "ui/widgets/link_label.h"

#include <QPalette>

namespace ostrel::ui {

QLabel* NewLinkLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  // A rich-text link takes its colour from the application's palette, not from the label's: on
  // paper of its own (white under a dark palette) it would be unreadable, so the colour of the
  // parent's link role is written into the link itself.
  const QString colour = (parent ? parent->palette() : label->palette()).color(QPalette::Link).name();
  label->setText(QStringLiteral("<a href=\"link\" style=\"color: %1\">").arg(colour) + text.toHtmlEscaped() +
                 QStringLiteral("</a>"));
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  label->setWordWrap(true);
  return label;
}

}  // namespace ostrel::ui
