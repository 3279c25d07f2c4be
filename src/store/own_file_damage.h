#pragma once

// An own file that is there but cannot be used (empty, not valid JSON, or a top level that is
// no object), with the newest copy that could take its place.

#include "store/backup_copy.h"

#include <optional>
#include <string>

namespace zorvane::store {

struct OwnFileDamage {
  // The own file's short name ("positions", "accounts").
  std::string fileKind;
  std::string path;
  // Why it cannot be used: the decoder's reason, "文件为空" or "顶层不是 JSON 对象".
  std::string reason;
  std::optional<BackupCopy> newestGood;

  // "用户设置文件 user_accounts.json 已损坏（reason）。最新的完好备份：2026-12-17 14:03:12
  // （last-good/user_accounts.json，账户 2 个 · 自选 14 只）。" or, without one,
  // "… 已损坏（reason）。没有可用的备份。" Without `withReason` the "（reason）" is left out (for
  // a failure whose own text already gives it).
  std::string describe(bool withReason = true) const;

  bool operator==(const OwnFileDamage&) const = default;
};

}  // namespace zorvane::store
