#include "shell/own_file_failure.h"

#include "screens/page/error_text.h"
#include "screens/page/qt_text.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/report_error.h"

namespace zorvane::shell {

OwnFileFailure OwnFileFailure::of(const std::exception& error, const store::ProjectLayout& layout) {
  OwnFileFailure failure{.text = screens::errorText(error), .damagedFile = {}, .damage = {}};
  const auto* report = dynamic_cast<const store::ReportError*>(&error);
  if (report == nullptr) return failure;
  const store::OwnFile* file = store::_ownFileAt(layout, report->path());
  if (file == nullptr) return failure;
  try {
    if (const std::optional<store::OwnFileDamage> damage = store::OwnFileBackups(layout).damageOf(*file)) {
      failure.damagedFile = screens::toQString(std::string(file->shortName));
      // The failure's own text already gives the reason.
      failure.damage = screens::toQString(damage->describe(/*withReason=*/false));
      failure.text += QLatin1Char('\n') + failure.damage;
    }
  } catch (const std::exception&) {
    // The backups folder cannot be read: the failure is told as it is.
  }
  return failure;
}

}  // namespace zorvane::shell
