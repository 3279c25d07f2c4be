/*
 * Keeps and restores the copies of the own files. Automatic and moved-aside copies share one
 * folder and the name pattern STEM.[broken-]YYYYMMDD-HHMMSS[-N].json; _parseCopyName reads that
 * pattern back, and _automaticCopies lists matching regular files newest first. copies() merges
 * that list with the last good copy, and newestGood, afterLoad and damageOf build on it and on
 * _unusableReason, which decides whether bytes decode to an object. restore only accepts a path
 * that copies() lists, holds the file's FileUpdateLock, and keeps the current file aside before it
 * overwrites it.
 */
#include "store/own_file_backups.h"

#include "store/atomic_file.h"
#include "store/file_update_lock.h"
#include "store/json_decoding.h"
#include "store/json_file.h"
#include "store/report_error.h"
#include "store/text_formats.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

namespace zorvane::store {

namespace {

namespace fs = std::filesystem;

// Placed right after the stem's dot in moved-aside names; finding it at that spot is what marks a
// parsed copy as movedAside.
constexpr std::string_view kMovedAsideInfix = "broken-";
// The summary a copy keeps when it cannot be read or does not decode to an object.
constexpr std::string_view kUnreadableSummary = "无法解析";

// A copy's place among the copies of its file: its stamp, then its "-N" (1 without one).
struct _CopyName {
  BackupCopy::Kind kind = BackupCopy::Kind::automatic;
  TimePoint time;
  // A name without a "-N" counts as 1, so within one second "-2" sorts as newer than the plain
  // name.
  int sequence = 1;
};

// "STEM.[broken-]YYYYMMDD-HHMMSS[-N].json"; none for any other name.
std::optional<_CopyName> _parseCopyName(std::string_view name, const std::string& stem) {
  constexpr std::string_view kSuffix = ".json";
  if (!name.starts_with(stem + ".") || !name.ends_with(kSuffix)) return std::nullopt;
  // For stem "manual_positions", the name "manual_positions.broken-20261217-140312-3.json" leaves
  // "broken-20261217-140312-3". The infix is then stripped, the 15-byte stamp is parsed, and "-3"
  // gives sequence 3.
  std::string_view middle = name.substr(stem.size() + 1);
  middle.remove_suffix(kSuffix.size());
  _CopyName parsed;
  if (middle.starts_with(kMovedAsideInfix)) {
    parsed.kind = BackupCopy::Kind::movedAside;
    middle.remove_prefix(kMovedAsideInfix.size());
  }
  constexpr std::size_t kStampLength = 15;
  if (middle.size() < kStampLength) return std::nullopt;
  const std::optional<TimePoint> time = _parseFileStamp(middle.substr(0, kStampLength));
  if (!time) return std::nullopt;
  parsed.time = *time;
  std::string_view rest = middle.substr(kStampLength);
  if (!rest.empty()) {
    // The suffix must be '-' plus one to five characters that from_chars reads in full, and its
    // value must be at least 2. So "-", "-x" and "-1" are refused, and no suffixed name can also
    // mean sequence 1.
    if (rest.front() != '-' || rest.size() < 2 || rest.size() > 6) return std::nullopt;
    rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed.sequence);
    if (error != std::errc() || end != rest.data() + rest.size() || parsed.sequence < 2) {
      return std::nullopt;
    }
  }
  return parsed;
}

bool _isRegularFile(const std::string& path, std::uint64_t* size = nullptr,
                    TimePoint* modified = nullptr) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts. A failed stat or any other file type
  // gives false and leaves the outputs untouched.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size != nullptr) *size = static_cast<std::uint64_t>(info.st_size);
  if (modified != nullptr) *modified = _fileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  return true;
}

// The bytes at `path`; none when there is no regular file or it cannot be read.
std::optional<std::string> _bytesIfAny(const std::string& path) {
  if (!_isRegularFile(path)) return std::nullopt;
  try {
    // Only a ReportError from the read becomes "no bytes"; any other exception passes to the
    // caller.
    return _readWholeFile(path);
  } catch (const ReportError&) {
    return std::nullopt;
  }
}

// Why `bytes` cannot stand for an own file; none when they decode to an object.
std::optional<std::string> _unusableReason(const std::string& bytes, const std::string& path,
                                           Json* document = nullptr) {
  // Empty bytes are refused before decoding, with a reason of their own.
  if (bytes.empty()) return std::string("文件为空");
  try {
    Json decoded = decodeJson(bytes, path, NumberTexts::Kept);
    if (!decoded.is_object()) return std::string("顶层不是 JSON 对象");
    if (document != nullptr) *document = std::move(decoded);
    return std::nullopt;
  } catch (const ReportError& error) {
    // The decoder's message becomes the reason. `document` is only written on success.
    return error.message();
  }
}

BackupCopy _describeCopy(const OwnFile& file, BackupCopy::Kind kind, const std::string& path,
                         TimePoint time, std::uint64_t size) {
  BackupCopy copy{.fileKind = std::string(file.shortName), .kind = kind, .path = path,
                  .time = time, .size = size, .summary = std::string(kUnreadableSummary)};
  // A copy that vanished or cannot be read keeps decodes false and the unreadable summary.
  if (const std::optional<std::string> bytes = _bytesIfAny(path)) {
    Json document;
    if (!_unusableReason(*bytes, path, &document)) {
      copy.decodes = true;
      copy.summary = file.summarize(document);
    }
  }
  return copy;
}

// The automatic and moved-aside copies of `file` with their names' order.
std::vector<std::pair<_CopyName, std::string>> _automaticCopies(const ProjectLayout& layout,
                                                                const OwnFile& file) {
  std::vector<std::pair<_CopyName, std::string>> found;
  std::error_code error;
  const std::string stem = file.stem(layout);
  // The error_code form makes a folder that cannot be opened yield no entries instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(layout.autoBackupsDir(), error)) {
    const std::string name = entry.path().filename().string();
    if (const std::optional<_CopyName> parsed = _parseCopyName(name, stem)) {
      // Only names of this file's stem and pattern count, and each must still be a regular file.
      if (_isRegularFile(entry.path().string())) found.emplace_back(*parsed, entry.path().string());
    }
  }
  // Newest first.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Ties on the stamp fall to the sequence, so "-3" comes before "-2", which comes before the
    // plain name.
    if (a.first.time != b.first.time) return a.first.time > b.first.time;
    return a.first.sequence > b.first.sequence;
  });
  return found;
}

std::string _lexicallyNormal(const std::string& path) {
  std::error_code error;
  // weakly_canonical makes the path absolute and resolves its existing part. On error the path as
  // given is only normalized lexically, so both sides of restore's comparison go through the same
  // steps.
  const fs::path absolute = fs::weakly_canonical(fs::path(path), error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

}  // namespace

std::string_view BackupCopy::kindName(Kind kind) {
  switch (kind) {
    case Kind::lastGood:
      return "last-good";
    case Kind::automatic:
      return "auto";
    case Kind::movedAside:
      return "moved-aside";
  }
  // Reached only for a value outside the enum.
  return "auto";
}

std::string OwnFileBackups::lastGoodPath(const OwnFile& file) const {
  return layout_.lastGoodDir() + "/" + file.fileName(layout_);
}

std::string OwnFileBackups::_newAutomaticPath(const OwnFile& file, const std::string& infix,
                                              const Clock& clock) const {
  // The infix ("" or "broken-") sits between the stem's dot and the local-time stamp of `clock`.
  const std::string base =
      layout_.autoBackupsDir() + "/" + file.stem(layout_) + "." + infix + _fileStampText(clock());
  std::string path = base + ".json";
  // symlink_status does not follow links, so even a dangling link holds its name. The loop tries
  // "-2", "-3", … until a name has nothing at all.
  for (int sequence = 2; fs::symlink_status(fs::path(path)).type() != fs::file_type::not_found;
       ++sequence) {
    path = base + "-" + std::to_string(sequence) + ".json";
  }
  return path;
}

void OwnFileBackups::copyBeforeRewrite(const OwnFile& file, const Clock& clock) const {
  const std::string current = file.path(layout_);
  // A missing or non-regular file and an empty one leave no copy; a failed read throws to the
  // caller.
  if (!_isRegularFile(current)) return;
  const std::string bytes = _readWholeFile(current);
  if (bytes.empty()) return;
  // The new copy is written before pruning, so it is among the copies kept.
  writeFileAtomically(_newAutomaticPath(file, "", clock), bytes, {.linksWithin = layout_.root()});

  std::size_t kept = 0;
  // The list is newest first, so counting only automatic copies keeps the newest
  // kAutomaticCopiesKept, the one just written included, and removes the rest. Moved-aside copies
  // are never counted or removed, and removal errors are ignored.
  for (const auto& [name, path] : _automaticCopies(layout_, file)) {
    if (name.kind != BackupCopy::Kind::automatic) continue;
    if (++kept > kAutomaticCopiesKept) {
      std::error_code ignored;
      fs::remove(fs::path(path), ignored);
    }
  }
}

std::optional<OwnFileDamage> OwnFileBackups::afterLoad(const OwnFile& file) const {
  const std::string current = file.path(layout_);
  const std::optional<std::string> bytes = _bytesIfAny(current);
  // A missing or unreadable file is no damage and changes nothing.
  if (!bytes) return std::nullopt;
  const std::string lastGood = lastGoodPath(file);
  // Bytes equal to the last good copy need no decode and no write. The non-empty check sends an
  // empty file on to be reported even when the last good copy is empty too.
  if (!bytes->empty() && _bytesIfAny(lastGood) == bytes) return std::nullopt;
  if (const std::optional<std::string> reason = _unusableReason(*bytes, current)) {
    // The damage names the newest decodable copy, which may be the last good copy itself; that
    // copy is not touched.
    return OwnFileDamage{std::string(file.shortName), current, *reason, newestGood(file)};
  }
  // This is the only place the last good copy is replaced, and only with bytes that decoded to an
  // object.
  writeFileAtomically(lastGood, *bytes, {.linksWithin = layout_.root()});
  return std::nullopt;
}

std::optional<OwnFileDamage> OwnFileBackups::damageOf(const OwnFile& file) const {
  const std::string current = file.path(layout_);
  const std::optional<std::string> bytes = _bytesIfAny(current);
  if (!bytes) return std::nullopt;
  // Same check as afterLoad, but the last good copy is neither compared nor written.
  if (const std::optional<std::string> reason = _unusableReason(*bytes, current)) {
    return OwnFileDamage{std::string(file.shortName), current, *reason, newestGood(file)};
  }
  return std::nullopt;
}

std::vector<BackupCopy> OwnFileBackups::copies(const OwnFile& file) const {
  std::vector<BackupCopy> copies;
  const std::string lastGood = lastGoodPath(file);
  std::uint64_t size = 0;
  TimePoint modified;
  // The last good copy is dated by its modification time. Automatic copies are dated by their
  // names and sized by stat, with 0 when the file went away between listing and stat.
  if (_isRegularFile(lastGood, &size, &modified)) {
    copies.push_back(_describeCopy(file, BackupCopy::Kind::lastGood, lastGood, modified, size));
  }
  for (const auto& [name, path] : _automaticCopies(layout_, file)) {
    std::uint64_t copySize = 0;
    _isRegularFile(path, &copySize);
    copies.push_back(_describeCopy(file, name.kind, path, name.time, copySize));
  }
  // The last good copy's time has microseconds, the names' whole seconds: sort once more by
  // time, keeping the names' order among equal times.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const BackupCopy& a, const BackupCopy& b) { return a.time > b.time; });
  return copies;
}

std::optional<BackupCopy> OwnFileBackups::newestGood(const OwnFile& file) const {
  for (BackupCopy& copy : copies(file)) {
    // copies() is newest first, so the first decodable entry is the newest good one. Every copy is
    // read and decoded while the list is built.
    if (copy.decodes) return std::move(copy);
  }
  return std::nullopt;
}

std::string OwnFileBackups::restore(const OwnFile& file, const std::string& copyPath,
                                    const Clock& clock) const {
  // Normalizing both sides lets a relative or link-bearing spelling match a listed copy. The bytes
  // are then read from the normalized path.
  const std::string wanted = _lexicallyNormal(copyPath);
  const std::vector<BackupCopy> listed = copies(file);
  const bool known = std::any_of(listed.begin(), listed.end(), [&](const BackupCopy& copy) {
    return _lexicallyNormal(copy.path) == wanted;
  });
  if (!known) {
    throw std::invalid_argument("不是" + std::string(file.label) + "的备份副本: " + copyPath);
  }
  // The copy is read before the lock is taken; a failed read throws before anything is written.
  const std::string bytes = _readWholeFile(wanted);

  const std::string current = file.path(layout_);
  // Held until return, so it covers both writes below.
  const FileUpdateLock lock(current, layout_.root());
  std::string movedAside;
  if (_isRegularFile(current)) {
    // Kept aside before anything is replaced, so the file is never missing on the way.
    movedAside = _newAutomaticPath(file, std::string(kMovedAsideInfix), clock);
    writeFileAtomically(movedAside, _readWholeFile(current), {.linksWithin = layout_.root()});
  }
  // If keeping the old file aside threw, this write is never reached and the current file stays as
  // it was.
  writeFileAtomically(current, bytes, {.linksWithin = layout_.root()});
  return movedAside;
}

}  // namespace zorvane::store
