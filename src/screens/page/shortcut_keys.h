#pragma once

// The window's keyboard shortcuts, in one place for the screen that binds them and for the
// tooltips that name them. Ctrl is the Command key on macOS; the tooltips use the platform's
// own spelling of a key.

#include "screens/page/app_page.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace zorvane::screens {

struct ShortcutKeys {
  // Re-read the reports.
  static QList<QKeySequence> reload() { return {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}; }
  // The full system refresh, as the header's button starts it.
  static QKeySequence systemRefresh() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R); }
  // Ctrl+1 ... Ctrl+7: the pages in the order of the top navigation.
  static QKeySequence page(AppPage page) {
    for (std::size_t i = 0; i < kAppPages.size(); ++i) {
      if (kAppPages[i] == page) {
        return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i)));
      }
    }
    return {};
  }
  // Focus the shadow pool's search field.
  static QKeySequence search() { return QKeySequence(Qt::CTRL | Qt::Key_F); }
  // Close the window (and so quit).
  static QKeySequence quit() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }

  // A control's tooltip followed by its keys in full-width brackets:
  // "重新读取本地报告（F5 / Ctrl+R）".
  static QString tooltip(const QString& text, const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys) {
      names << key.toString(QKeySequence::NativeText);
    }
    return text + QStringLiteral("（") + names.join(QStringLiteral(" / ")) + QStringLiteral("）");
  }
};

}  // namespace zorvane::screens
