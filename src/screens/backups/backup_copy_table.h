#pragma once

// The one declaration of the kept copies' table in "从备份恢复": file, kind, time, size and
// summary of each copy.

#include "screens/table/table_declaration.h"
#include "store/backup_copy.h"

#include <QString>

#include <cstdint>

namespace zorvane::screens {

class BackupCopyTable {
 public:
  static const table::TableDeclaration<store::BackupCopy>& table();

  // "最近完好副本", "自动副本" or "恢复前移出的文件".
  static QString kindText(store::BackupCopy::Kind kind);
  // "2026-12-17 14:03:12", local time.
  static QString timeText(const store::BackupCopy& copy);
  // "812 B", "3.4 KB", "1.2 MB".
  static QString sizeText(std::uint64_t bytes);

  static constexpr int kRowHeight = 40;
};

}  // namespace zorvane::screens
