/*
 * Builds the one-sentence message for a damaged own file. It names the file by its table label, or
 * by the raw short name when no row matches, and adds the newest good copy's time, folder/file
 * name and summary when there is one.
 */
#include "store/own_file_damage.h"

#include "store/own_file.h"
#include "store/text_formats.h"

#include <filesystem>

namespace zorvane::store {

std::string OwnFileDamage::describe(bool withReason) const {
  const OwnFile* file = _ownFileNamed(fileKind);
  const std::string label = file != nullptr ? std::string(file->label) : fileKind;
  std::string text = label + "文件 " + std::filesystem::path(path).filename().string() +
                     " 已损坏" + (withReason ? "（" + reason + "）" : std::string()) + "。";
  if (!newestGood) return text + "没有可用的备份。";
  const std::filesystem::path copy(newestGood->path);
  return text + "最新的完好备份：" + _dateText(newestGood->time) + " " +
         _clockText(newestGood->time) + "（" + copy.parent_path().filename().string() + "/" +
         copy.filename().string() + "，" + newestGood->summary + "）。";
}

}  // namespace zorvane::store
