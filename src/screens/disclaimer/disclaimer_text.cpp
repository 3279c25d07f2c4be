/*
 * Supplies the disclaimer texts that are built in code: the six paragraphs the dialog numbers in
 * order, and the version line made from the store's current disclaimer version.
 */
#include "screens/disclaimer/disclaimer_text.h"

#include "store/app_settings.h"

namespace zorvane::screens {

QStringList DisclaimerText::paragraphs() {
  // The order is significant, because the dialog numbers these paragraphs by position, starting at
  // 1.
  return {
      QStringLiteral("本软件仅用于量化研究、数据整理、复盘验证和个人辅助决策，不构成任何证券、基金、期货或其他金融产品的投资建议。"),
      QStringLiteral("软件展示的影子推荐、评分、买点、止损、止盈、历史胜率和回测结果均来自模型和历史数据，历史表现不代表未来收益。"),
      QStringLiteral("行情、新闻、财务、资金流、模型评分等数据可能存在延迟、缺失、错误或第三方源异常，用户应自行核验交易所、券商和同花顺等正式渠道信息。"),
      QStringLiteral("任何买入、卖出、加仓、减仓、止损、止盈操作均由用户独立判断和执行，全部盈亏、滑点、交易费用和其他风险由用户自行承担。"),
      QStringLiteral("本软件不承诺收益、不承诺胜率、不代客理财、不提供保本服务，也不对任何自动或手动交易结果承担责任。"),
      QStringLiteral("若用户不同意以上条款，应停止使用本软件；继续使用或点击确认即表示已阅读、理解并接受本免责协议。"),
  };
}

QString DisclaimerText::versionLine() {
  // The version follows the full-width colon directly, with no space, and is converted using its
  // explicit size.
  return QStringLiteral("协议版本：") +
         QString::fromUtf8(store::currentDisclaimerVersion.data(),
                           static_cast<qsizetype>(store::currentDisclaimerVersion.size()));
}

}  // namespace zorvane::screens
