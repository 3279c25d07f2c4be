#pragma once

// The update check's texts that need nothing but their input: the result line of a manifest, the
// version comparison behind it, byte counts, certificate fingerprints, the first line of what a
// server sent, and time limits in seconds.

#include "store/json_values.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

namespace zorvane::integrations {

// The result line for a decoded manifest: "发现新版本 V" when "version" is newer than the
// application, otherwise "当前已是最新版本 " and the application's version; followed by " · " and
// each of the download URL, the size, "SHA256 " with the digest's first 12 characters and "...",
// and the notes, where given. "更新清单无 version 字段" without a version.
QString _updateResultText(const store::Json& manifest);

// 1 when `version` is newer than the application version, -1 when older, 0 when equal; parts
// split at ".", each a decimal integer with optional sign, anything else 0, missing parts 0.
int _compareVersion(const QString& version);

// The parts of a version, each as `_versionPart` reads it.
std::vector<long long> _versionParts(const QString& version);

// A decimal integer with an optional sign; anything else (or out of range) reads as 0.
long long _versionPart(const QString& part);

// "download_size_bytes" rounded to the nearest integer (halves away from zero); non-finite
// values read as 0 and huge ones are held at the largest count.
long long _sizeValue(const store::Json& value);

// "500 B", "1.50 KB", "10.0 MB": 1 decimal from 10 up, else 2; GB is the largest unit.
QString _formatBytes(long long bytes);

// Every byte as two upper-case hex digits, no separators.
QString _hexFromBytes(const QByteArray& bytes);

// The first line of a text a server sent (an error page, say), trimmed and cut to 200 characters
// followed by "…" when longer: such text is shown in a one-line notice.
QString _serverTextLine(const QString& text);

// A duration in seconds as the messages give it: "8", "0.25".
QString _seconds(std::chrono::milliseconds duration);

}  // namespace zorvane::integrations
