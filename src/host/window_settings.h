#pragma once

// The remembered window placement in the user's settings: the application's QSettings
// (organisation "Zorvane", domain "zorvane.io", application "Zorvane"), so on Linux
// $XDG_CONFIG_HOME/Zorvane/Zorvane.conf and on macOS the io.zorvane.Zorvane preferences; never
// the project folder. Two keys: "window/geometry" and "window/maximized".

#include "host/window_placement.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorvane::host {

inline const QString kGeometryKey = QStringLiteral("window/geometry");
inline const QString kMaximizedKey = QStringLiteral("window/maximized");

// The settings in the platform's usual place for the user, named by the application's
// organisation, domain and name (ZorvaneApp::configure sets them).
inline QSettings* openWindowSettings(QObject* parent) { return new QSettings(parent); }

// The saved placement; none when nothing usable was saved (no geometry, or an empty one).
inline std::optional<WindowPlacement> readWindowPlacement(const QSettings& settings) {
  const QVariant geometry = settings.value(kGeometryKey);
  if (!geometry.isValid() || geometry.typeId() != QMetaType::QRect) {
    return std::nullopt;
  }
  const QRect rect = geometry.toRect();
  if (rect.width() <= 0 || rect.height() <= 0) {
    return std::nullopt;
  }
  return WindowPlacement{rect, settings.value(kMaximizedKey, false).toBool()};
}

inline void writeWindowPlacement(QSettings& settings, const WindowPlacement& placement) {
  settings.setValue(kGeometryKey, placement.geometry);
  settings.setValue(kMaximizedKey, placement.maximized);
  settings.sync();
}

}  // namespace zorvane::host
