#pragma once

// What a failure on one of the own files tells the trader: the failure names the file, and when
// the file is there but unusable the account of its damage (with the newest good copy) follows.

#include "store/own_file_damage.h"
#include "store/project_layout.h"

#include <QString>

#include <exception>
#include <optional>

namespace zorvane::shell {

struct OwnFileFailure {
  // The failure's text, with the damage's account on a line of its own when there is one.
  QString text;
  // The damaged own file's short name; empty when the failure is no damaged own file's.
  QString damagedFile;
  // The damage's account; empty without one.
  QString damage;

  // Reads the file system: run it off the UI thread.
  static OwnFileFailure of(const std::exception& error, const store::ProjectLayout& layout);
};

}  // namespace zorvane::shell
