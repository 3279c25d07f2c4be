/*
 * Checks that paths the program writes stay inside the project folder once the symbolic links of
 * their folders are followed. It does so by matching the resolved folder's path elements, in
 * order, against the start of the resolved path.
 */
#include "store/path_within.h"

#include "store/report_error.h"

#include <system_error>

namespace zorvane::store {

bool _liesWithin(const std::filesystem::path& resolved, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto inside = resolved.begin();
  for (const auto& part : base) {
    // A trailing separator gives an empty last element.
    if (part.empty()) continue;
    if (inside == resolved.end() || *inside != part) return false;
    ++inside;
  }
  // The match is by element, so "/p/root" does not hold "/p/rootx". At least one element must
  // remain, so the folder itself does not lie within itself.
  return inside != resolved.end();
}

std::filesystem::path _folderResolvedWithin(const std::filesystem::path& path,
                                            const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path parent =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec).parent_path(), ec);
  if (ec) throw ReportError::fromErrno(ec.value(), path.string());
  const std::filesystem::path resolved = parent / path.filename();
  if (!_liesWithin(resolved, folder)) {
    throw ReportError(ReportError::Kind::FileSystem,
                      "symbolic link leads outside the project folder to " + resolved.string(),
                      path.string());
  }
  return resolved;
}

}  // namespace zorvane::store
