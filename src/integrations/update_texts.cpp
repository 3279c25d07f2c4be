/*
 * Turns an update manifest and byte counts into display text. _updateResultText reads the
 * manifest's fields, compares its version with the application's through _versionParts and
 * _compareVersion, and appends the download details, with sizes formatted by _formatBytes. The
 * other helpers format durations, the first line of a server's reply and hex digests for the
 * update code's messages.
 */
#include "integrations/update_texts.h"

#include "integrations/app_version.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvane::integrations {

namespace {

QString _appVersion() {
  return QString::fromUtf8(kAppVersion.data(), static_cast<qsizetype>(kAppVersion.size()));
}

}  // namespace

// Any part that is not an optional sign followed only by ASCII digits counts as 0, and so does one
// that overflows: "10" gives 10, "3rc1" gives 0, "+" gives 0.
long long _versionPart(const QString& part) {
  if (part.isEmpty()) {
    return 0;
  }
  qsizetype start = 0;
  if (part.front() == u'+' || part.front() == u'-') {
    start = 1;
  }
  if (start == part.size()) {
    return 0;
  }
  for (qsizetype i = start; i < part.size(); ++i) {
    if (part[i] < u'0' || part[i] > u'9') {
      return 0;
    }
  }
  bool ok = false;
  const long long value = part.toLongLong(&ok, 10);
  return ok ? value : 0;
}

std::vector<long long> _versionParts(const QString& version) {
  std::vector<long long> parts;
  // Split on every dot with empty parts kept: "1..2" gives 1, 0, 2.
  for (const QString& part : version.split(u'.')) {
    parts.push_back(_versionPart(part));
  }
  return parts;
}

// Rounds to the nearest whole number and clamps at ±9e18, below the long long limit of about
// 9.22e18, so the cast cannot overflow; NaN and infinity give 0.
long long _sizeValue(const store::Json& value) {
  const double number = store::_numberValue(value);
  if (!std::isfinite(number)) {
    return 0;
  }
  const double rounded = std::round(number);
  if (rounded >= 9.0e18) {
    return std::numeric_limits<long long>::max();
  }
  if (rounded <= -9.0e18) {
    return std::numeric_limits<long long>::min();
  }
  return static_cast<long long>(rounded);
}

// 8000 ms gives "8", 1500 ms gives "1.5".
QString _seconds(std::chrono::milliseconds duration) {
  return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

QString _serverTextLine(const QString& text) {
  constexpr qsizetype kMaxCharacters = 200;
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
  QString line = text.left(end).trimmed();
  if (line.size() <= kMaxCharacters) {
    return line;
  }
  qsizetype cut = kMaxCharacters;
  // Never half a surrogate pair.
  if (line[cut - 1].isHighSurrogate()) --cut;
  return line.left(cut) + QStringLiteral("…");
}

QString _updateResultText(const store::Json& manifest) {
  const QString version = screens::toQString(store::_stringValue(store::_field(manifest, "version")));
  if (version.isEmpty()) {
    return QStringLiteral("更新清单无 version 字段");
  }
  const QString downloadUrl =
      screens::toQString(store::_stringValue(store::_field(manifest, "download_url")));
  const QString sha256 =
      screens::toQString(store::_stringValue(store::_field(manifest, "download_sha256")));
  const long long size = _sizeValue(store::_field(manifest, "download_size_bytes"));
  const QString notes = screens::toQString(store::_stringValue(store::_field(manifest, "notes")));

  QString tail;
  // Each detail is added only when present; a size of 0 or less is left out.
  if (!downloadUrl.isEmpty()) {
    tail += QStringLiteral(" · ") + downloadUrl;
  }
  if (size > 0) {
    tail += QStringLiteral(" · ") + _formatBytes(size);
  }
  if (!sha256.isEmpty()) {
    // Only the first 12 characters of the digest are shown.
    tail += QStringLiteral(" · SHA256 ") + sha256.left(12) + QStringLiteral("...");
  }
  if (!notes.isEmpty()) {
    tail += QStringLiteral(" · ") + notes;
  }
  // When the offered version is equal or older, the text names the application's own version, not
  // the manifest's.
  if (_compareVersion(version) > 0) {
    return QStringLiteral("发现新版本 ") + version + tail;
  }
  return QStringLiteral("当前已是最新版本 ") + _appVersion() + tail;
}

int _compareVersion(const QString& version) {
  const std::vector<long long> offered = _versionParts(version);
  const std::vector<long long> current = _versionParts(_appVersion());
  // Missing parts count as 0, so "1.2" equals "1.2.0", and "1.10" is newer than "1.9".
  const std::size_t length = std::max(offered.size(), current.size());
  for (std::size_t i = 0; i < length; ++i) {
    const long long a = i < offered.size() ? offered[i] : 0;
    const long long b = i < current.size() ? current[i] : 0;
    if (a != b) {
      return a > b ? 1 : -1;
    }
  }
  return 0;
}

QString _formatBytes(long long bytes) {
  if (bytes < 1024) {
    return QString::number(bytes) + QStringLiteral(" B");
  }
  static const QStringList units = {QStringLiteral("KB"), QStringLiteral("MB"),
                                    QStringLiteral("GB")};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  // Stops at GB: 5 × 1024⁴ bytes divides down to 5120 and is shown in GB.
  while (value >= 1024.0 && unit < units.size() - 1) {
    value /= 1024.0;
    ++unit;
  }
  // Two decimals below 10 and one from 10 up; 1536 bytes gives 1.5 KB with two decimals.
  const std::string number = store::formatNumber(value, value >= 10.0 ? 1 : 2);
  return screens::toQString(number) + QStringLiteral(" ") + units[unit];
}

QString _hexFromBytes(const QByteArray& bytes) {
  // Upper-case, two digits per byte: the form in which the endpoints' 40-digit pins are written.
  return QString::fromLatin1(bytes.toHex()).toUpper();
}

}  // namespace zorvane::integrations
