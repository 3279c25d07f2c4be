#pragma once

// Finding a program by name on the search path. Only absolute entries of PATH are searched: an
// empty or relative entry (".", "bin") would make the program depend on the current folder, where
// anyone who can write there could plant a "python3".

#include <QString>
#include <QStringList>

namespace zorvane::integrations {

// The absolute entries of `searchPath` (a PATH value), in order.
QStringList absoluteSearchPath(const QString& searchPath);

// The executable `name` (no "/") found in the absolute entries of PATH, or the empty text.
QString findProgramOnPath(const QString& name);

}  // namespace zorvane::integrations
