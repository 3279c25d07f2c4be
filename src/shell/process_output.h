#pragma once

// Summing up what a child process printed.

#include <QString>

namespace zorvane::shell {

// The last meaningful output line: both texts split at "\n" (first, then second), every line
// trimmed, empty lines dropped; "无输出" when nothing is left; the last line, cut to its first 120
// characters followed by "..." when longer.
QString _lastProcessLine(const QString& first, const QString& second);

}  // namespace zorvane::shell
