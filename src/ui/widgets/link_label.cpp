#include "ui/widgets/link_label.h"

namespace ostrel::ui {

QLabel* NewLinkLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<a href=\"link\">") + text.toHtmlEscaped() + QStringLiteral("</a>"));
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  label->setWordWrap(true);
  return label;
}

}  // namespace ostrel::ui
