#pragma once

// Summing up what a child process printed.

#include <QByteArray>
#include <QString>

namespace zorvane::shell {

// The last meaningful output line: both texts split at "\n" (first, then second), every line
// trimmed, empty lines dropped; "无输出" when nothing is left; the last line, cut to its first 120
// characters followed by "..." when longer.
QString _lastProcessLine(const QString& first, const QString& second);

// How much of each output stream of a child is kept: only its last line is ever shown, and a
// pipeline may print for many minutes.
inline constexpr qsizetype kProcessOutputTailBytes = 64 * 1024;

// Appends `more` to `tail` and keeps only its last `limit` bytes.
void _appendToTail(QByteArray& tail, const QByteArray& more,
                   qsizetype limit = kProcessOutputTailBytes);

}  // namespace zorvane::shell
