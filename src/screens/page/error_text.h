#pragma once

// The one text a user is told for a failure that came as an exception: the exception's own
// message, as it is (an empty message stays empty). The text is never null, so a null QString
// can stand for "no failure" where a failure's text is passed on.

#include "screens/page/qt_text.h"

#include <QString>

#include <exception>

namespace zorvane::screens {

inline QString errorText(const std::exception& error) {
  const QString text = toQString(error.what());
  return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace zorvane::screens
