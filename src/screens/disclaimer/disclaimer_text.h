#pragma once

// The built-in texts of the disclaimer and risk notice.

#include <QString>
#include <QStringList>

namespace zorvane::screens {

class DisclaimerText {
 public:
  static QString title() { return QStringLiteral("免责协议与风险提示"); }
  static QString lead() { return QStringLiteral("请在使用Zorvane前完整阅读以下内容。"); }
  static QStringList paragraphs();
  static QString checkboxText() { return QStringLiteral("我已阅读、理解并接受以上免责协议与风险提示"); }
  static QString versionLine();
  // The banner's fixed sentence, followed directly by the acceptance state.
  static QString bannerText() {
    return QStringLiteral("免责提示：本系统仅用于量化研究与辅助复盘，不构成投资建议；所有交易决策和盈亏风险由用户自行承担。");
  }
  static QString settingsNote() {
    return QStringLiteral("核心提示：本软件仅用于研究和辅助复盘，不构成投资建议；任何交易决策均由用户自行判断并承担全部风险。");
  }
  static QString requiredStatusMessage() { return QStringLiteral("需要确认免责协议后继续使用系统"); }
};

}  // namespace zorvane::screens
