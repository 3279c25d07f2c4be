#pragma once

// The application root: title, theme (light, seeded from the system's red), the text font with
// its Chinese fallback and the icon font, applied to the QApplication before any window exists.

#include <QString>

class QApplication;

namespace zorvane::shell {

class ZorvaneApp {
 public:
  static QString title() { return QStringLiteral("Zorvane"); }
  // Application name and display name, style, palette, default font, icon font.
  static void configure(QApplication& app);
};

}  // namespace zorvane::shell
