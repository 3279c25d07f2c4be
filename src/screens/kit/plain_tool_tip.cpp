#include "screens/kit/plain_tool_tip.h"

#include <QTextDocument>

namespace zorvane::screens {

QString plainToolTip(const QString& text) {
  // Qt's tooltip label makes the same test to choose between plain text and markup.
  if (!Qt::mightBeRichText(text)) {
    return text;
  }
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace zorvane::screens
