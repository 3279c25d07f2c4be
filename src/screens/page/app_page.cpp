/*
 * Maps each page to its navigation label and to its command-line name, and maps a name back to its
 * page.
 */
#include "screens/page/app_page.h"

namespace zorvane::screens {

QString label(AppPage page) {
  switch (page) {
    case AppPage::dashboard:
      return QStringLiteral("今日看板");
    case AppPage::shadow:
      return QStringLiteral("影子推荐");
    case AppPage::alerts:
      return QStringLiteral("持仓提醒");
    case AppPage::history:
      return QStringLiteral("历史验证");
    case AppPage::status:
      return QStringLiteral("系统状态");
    case AppPage::account:
      return QStringLiteral("账号管理");
    case AppPage::settings:
      return QStringLiteral("设置");
  }
  // Reached only for a value outside the enum, and the label is then a null QString.
  return {};
}

std::string_view appPageName(AppPage page) {
  switch (page) {
    case AppPage::dashboard:
      return "dashboard";
    case AppPage::shadow:
      return "shadow";
    case AppPage::alerts:
      return "alerts";
    case AppPage::history:
      return "history";
    case AppPage::status:
      return "status";
    case AppPage::account:
      return "account";
    case AppPage::settings:
      return "settings";
  }
  return "dashboard";
}

// A linear search over kAppPages with an exact, case-sensitive match: "shadow" gives
// AppPage::shadow, while "Shadow" or an unknown name gives nullopt.
std::optional<AppPage> appPageFromName(std::string_view name) {
  for (AppPage page : kAppPages) {
    if (appPageName(page) == name) {
      return page;
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::screens
