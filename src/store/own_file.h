#pragma once

// One of the files only the trader's own input fills (positions, accounts and watchlists,
// settings): the program rewrites them, keeps automatic copies of them and restores them.
// Every such file is one row of `ownFiles()`.

#include "store/json_values.h"
#include "store/project_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::store {

struct OwnFile {
  // The name the command line uses ("positions", "accounts").
  std::string_view shortName;
  // The name shown to the trader ("手工持仓", "用户设置").
  std::string_view label;
  // Where the file lives under a project folder.
  std::string (ProjectLayout::*pathIn)() const;
  // A short account of a decoded document ("持仓 5 条", "账户 2 个 · 自选 14 只").
  std::string (*summarize)(const Json& document);

  std::string path(const ProjectLayout& layout) const { return (layout.*pathIn)(); }
  // The file name ("manual_positions.json") and the name without ".json" ("manual_positions").
  std::string fileName(const ProjectLayout& layout) const;
  std::string stem(const ProjectLayout& layout) const;

  // The document a change edits: an empty object when the file is missing. A file that is
  // empty or not valid JSON fails with the decoder's ReportError, and one whose top level is no
  // object with ReportError(Format, "顶层不是 JSON 对象", path): a change never replaces a file
  // it could not read.
  Json _readForRewrite(const ProjectLayout& layout) const;

  bool operator==(const OwnFile& other) const { return shortName == other.shortName; }
};

// Every own file, in a fixed order.
const std::vector<OwnFile>& ownFiles();

// The own file named `shortName`; null when there is none.
const OwnFile* _ownFileNamed(std::string_view shortName);

// The own file at `path` under `layout`; null when `path` is no own file's.
const OwnFile* _ownFileAt(const ProjectLayout& layout, const std::string& path);

}  // namespace zorvane::store
