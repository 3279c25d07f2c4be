#pragma once

// The one conversion of the core's UTF-8 texts into Qt's.

#include <QString>

#include <string>

namespace zorvane::screens {

inline QString toQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace zorvane::screens
