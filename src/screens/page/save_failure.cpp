/*
 * Turns the system text of a write error into a short Chinese reason and keeps the original text
 * unchanged as the detail.
 */
#include "screens/page/save_failure.h"

namespace zorvane::screens {

namespace {

// The store's text for a link that leads out of the project folder, before the target.
const QString _linkOutside = QStringLiteral("symbolic link leads outside the project folder to ");

bool _hasChinese(const QString& text) {
  for (const QChar c : text) {
    // This is the CJK Unified Ideographs block, and one such character is enough to treat the text
    // as already Chinese.
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

SaveFailure SaveFailure::of(const QString& systemText) {
  SaveFailure failure{QString(), systemText};
  // The link check comes first, so its specific reason wins over the generic matches below.
  if (const qsizetype at = systemText.indexOf(_linkOutside); at >= 0) {
    // "…to TARGET: PATH": the target the link leads to.
    QString target = systemText.mid(at + _linkOutside.size());
    // For "...to /a/b.json: /p/b.json" the target is "/a/b.json", and without ": " everything
    // after the prefix is kept.
    if (const qsizetype colon = target.indexOf(QStringLiteral(": ")); colon >= 0) {
      target.truncate(colon);
    }
    failure.reason = QStringLiteral("目标文件是指向项目目录以外的链接（") + target + QStringLiteral("）");
  } else if (systemText.contains(QStringLiteral("Permission denied")) ||
             systemText.contains(QStringLiteral("Operation not permitted"))) {
    failure.reason = QStringLiteral("没有写入权限");
  } else if (systemText.contains(QStringLiteral("Read-only file system"))) {
    failure.reason = QStringLiteral("文件系统只读");
  } else if (systemText.contains(QStringLiteral("No space left on device"))) {
    failure.reason = QStringLiteral("磁盘空间不足");
  } else if (_hasChinese(systemText)) {
    failure.reason = systemText;
  } else {
    failure.reason = QStringLiteral("写入文件时出错");
  }
  return failure;
}

}  // namespace zorvane::screens
