#pragma once

// Whether a path stays inside the project folder once its symbolic links are followed: the
// program's own files never leave it, whether a link sits at the file or at a folder above it.

#include <filesystem>
#include <string>

namespace zorvane::store {

// Whether `resolved` (already free of links) lies inside `folder` (resolved here); an empty
// folder holds nothing.
bool _liesWithin(const std::filesystem::path& resolved, const std::string& folder);

// `path` with every symbolic link of its folders followed (the existing ones; missing folders
// are taken as named); the last element stays as it is. Throws ReportError(FileSystem,
// "symbolic link leads outside the project folder to <resolved>", path) when the result lies
// outside `folder`.
std::filesystem::path _folderResolvedWithin(const std::filesystem::path& path,
                                            const std::string& folder);

}  // namespace zorvane::store
