#pragma once

// The application root: title, theme (light, seeded from the system's red), the text font with
// its Chinese fallback, the icon font and Qt's own Chinese texts, applied to the QApplication
// before any window exists.

#include <QString>

class QApplication;

namespace zorvane::shell {

class ZorvaneApp {
 public:
  static QString title() { return QStringLiteral("Zorvane"); }
  // Application name and display name, style, palette, default font, icon font, Qt's Chinese
  // translation.
  static void configure(QApplication& app);
  // Installs Qt's own Simplified Chinese texts (qtbase_zh_CN); false when they are not installed.
  static bool loadQtTranslations(QApplication& app);
};

}  // namespace zorvane::shell
