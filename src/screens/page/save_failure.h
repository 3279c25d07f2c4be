#pragma once

// What the user is told when a change to the program's own files could not be written: the
// reason in Chinese, with the system's own text kept for a tooltip.

#include <QString>

namespace zorvane::screens {

struct SaveFailure {
  // "目标文件是指向项目目录以外的链接（/elsewhere/manual_positions.json）", "没有写入权限", …; a
  // text that is the program's own Chinese already stays as it is.
  QString reason;
  // The system's text, as the write reported it.
  QString detail;

  static SaveFailure of(const QString& systemText);
};

}  // namespace zorvane::screens
