/*
 * Builds the fixed table of own files and the lookups and readers that rest on it. Each row pairs
 * a command-line name and a label with a ProjectLayout path getter and a summary function. Lookups
 * by short name or by path walk that table in its fixed order and give null on no match. The
 * summary functions turn a decoded document into a short count for listings of copies and damage.
 */
#include "store/own_file.h"

#include "store/app_settings.h"
#include "store/json_file.h"
#include "store/report_error.h"

#include <filesystem>

#include <sys/stat.h>

namespace zorvane::store {

namespace {

std::string _positionsSummary(const Json& document) {
  const std::size_t count = _listValue(_field(document, "positions")).size();
  return "持仓 " + std::to_string(count) + " 条";
}

std::string _accountsSummary(const Json& document) {
  // Counts go through AppSettings::fromJson, so only accounts the settings reader accepts count;
  // watchlists are summed over all of them, e.g. two accounts with 5 and 9 entries give "账户 2 个 ·
  // 自选 14 只".
  const AppSettings settings = AppSettings::fromJson(document);
  std::size_t watched = 0;
  for (const AppAccount& account : settings.accounts) watched += account.watchlist.size();
  return "账户 " + std::to_string(settings.accounts.size()) + " 个 · 自选 " +
         std::to_string(watched) + " 只";
}

std::string _alertRulesSummary(const Json& document) {
  const std::size_t count = _listValue(_field(document, "rules")).size();
  return "提醒 " + std::to_string(count) + " 条";
}

}  // namespace

std::string OwnFile::fileName(const ProjectLayout& layout) const {
  return std::filesystem::path(path(layout)).filename().string();
}

std::string OwnFile::stem(const ProjectLayout& layout) const {
  return std::filesystem::path(path(layout)).stem().string();
}

Json OwnFile::_readForRewrite(const ProjectLayout& layout) const {
  const std::string file = path(layout);
  Json document = _readJsonObject(file, /*optional=*/true, NumberTexts::Kept);
  // An empty object also stands for a top level that is no object: tell the two apart.
  struct stat info {};
  // A non-empty result needs no check; only an empty result from a regular file is read a second
  // time, to tell a real {} from a top level of another type. stat follows links, and a missing
  // file skips the reread and comes back as an empty object.
  if (document.empty() && ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      !readJsonFile(file, NumberTexts::Kept).is_object()) {
    throw ReportError(ReportError::Kind::Format, "顶层不是 JSON 对象", file);
  }
  return document;
}

const std::vector<OwnFile>& ownFiles() {
  // Function-local static built once on first call; every lookup below walks it in this order.
  static const std::vector<OwnFile> files = {
      {"positions", "手工持仓", &ProjectLayout::manualPositionsPath, _positionsSummary},
      {"accounts", "用户设置", &ProjectLayout::appSettingsPath, _accountsSummary},
      {"rules", "提醒规则", &ProjectLayout::alertRulesPath, _alertRulesSummary},
  };
  return files;
}

const OwnFile* _ownFileNamed(std::string_view shortName) {
  for (const OwnFile& file : ownFiles()) {
    if (file.shortName == shortName) return &file;
  }
  return nullptr;
}

const OwnFile* _ownFileAt(const ProjectLayout& layout, const std::string& path) {
  for (const OwnFile& file : ownFiles()) {
    // Paths are compared as exact strings, so a relative spelling or one with ".." finds nothing.
    if (file.path(layout) == path) return &file;
  }
  return nullptr;
}

}  // namespace zorvane::store
