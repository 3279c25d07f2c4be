/*
 * Checks the alert rule editor dialog in three ways: how a new rule seeds its form from the quoted
 * price, which thresholds and expiry texts the save button refuses and with what message, and that
 * an edited rule keeps the fields the form never shows. Each test builds the dialog directly from
 * a rule, an edit flag and a current price. It then drives the fields through the dialog's
 * accessors and reads the outcome from result() and validationMessage().
 */
#include "screens/editors/alert_rule_editor_dialog.h"
#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

// Only the code and name are set, so every other field keeps its default and the values the tests
// see come from the dialog's own seeding.
store::AlertRule _newRule() {
  store::AlertRule rule;
  rule.code = "600519";
  rule.name = "贵州茅台";
  return rule;
}

// A new rule names the stock and its price; a price condition starts at the price, a change
// condition empty, and only a threshold the dialog filled in follows the condition.
TEST(AlertRuleEditor, NewRuleStartsAtTheCurrentPrice) {
  // False makes this an add, and 1512.3 is the quoted price, which the stock line and the starting
  // threshold both print with two decimals as 1512.30.
  AlertRuleEditorDialog dialog(_newRule(), false, 1512.3);
  EXPECT_EQ(dialog.title(), QStringLiteral("添加提醒"));
  EXPECT_EQ(dialog.stockLine()->text(), QStringLiteral("600519 贵州茅台 · 现价 1512.30"));
  EXPECT_EQ(dialog.kindField()->value(), QStringLiteral("price_above"));
  EXPECT_EQ(dialog.thresholdField()->text(), QStringLiteral("1512.30"));
  dialog.kindField()->setValue(QStringLiteral("change_above"));
  EXPECT_EQ(dialog.thresholdField()->text(), QString());
  dialog.kindField()->setValue(QStringLiteral("price_below"));
  EXPECT_EQ(dialog.thresholdField()->text(), QStringLiteral("1512.30"));
  dialog.thresholdField()->setText(QStringLiteral("1490"));
  dialog.kindField()->setValue(QStringLiteral("price_above"));
  EXPECT_EQ(dialog.thresholdField()->text(), QStringLiteral("1490"));

  // A price of 0 counts as no quote, so the stock line drops its price part and the threshold
  // starts empty rather than at 0.00.
  AlertRuleEditorDialog unquoted(_newRule(), false, 0);
  EXPECT_EQ(unquoted.stockLine()->text(), QStringLiteral("600519 贵州茅台"));
  EXPECT_EQ(unquoted.thresholdField()->text(), QString());
}

TEST(AlertRuleEditor, RefusesAThresholdOrExpiryItCannotUse) {
  struct Case {
    const char* kind;
    QString threshold;
    QString expires;
    QString message;
  };
  const QString price = QStringLiteral("请填写大于 0 的价格。");
  const QString change = QStringLiteral("请填写大于 0 的涨跌幅（%）。");
  const QString date = QStringLiteral("到期日请写成 YYYY-MM-DD，或留空。");
  // Each case breaks one thing in an otherwise valid form. The threshold message depends on the
  // condition family, price or change. An expiry that is not a real date, or not in the date form,
  // gets its own message even when the threshold is fine.
  const Case cases[] = {
      {"price_above", "", "", price},          {"price_above", "abc", "", price},
      {"price_below", "0", "", price},         {"price_below", "-3", "", price},
      {"change_above", "", "", change},        {"change_below", "0", "", change},
      {"price_above", "12", "2026-13-01", date}, {"price_above", "12", "明天", date},
  };
  for (const Case& c : cases) {
    // A fresh dialog per case keeps one case's refusal from carrying into the next.
    AlertRuleEditorDialog dialog(_newRule(), false, 10);
    dialog.kindField()->setValue(QString::fromUtf8(c.kind));
    dialog.thresholdField()->setText(c.threshold);
    dialog.expiresField()->setText(c.expires);
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result().has_value()) << c.kind << " " << c.threshold.toStdString();
    EXPECT_EQ(dialog.validationMessage(), c.message) << c.kind << " " << c.threshold.toStdString();
  }
}

// An edit shows the stored rule and hands back the same rule (id, switch, last firing, keys the
// editor does not know) with the new condition.
TEST(AlertRuleEditor, EditKeepsWhatTheFormDoesNotShow) {
  store::AlertRule stored = _newRule();
  stored.id = "r4";
  stored.kind = store::AlertRuleKind::changeBelow;
  stored.threshold = 3;
  stored.enabled = false;
  stored.expires = "2026-12-31";
  stored.note = "止跌";
  stored.lastFiredAt = "2026-12-16T10:00:00";
  stored.raw = store::Json::parse(R"({"id": "r4", "colour": "red"})");
  AlertRuleEditorDialog dialog(stored, true, 1500);
  EXPECT_EQ(dialog.title(), QStringLiteral("编辑提醒"));
  EXPECT_EQ(dialog.kindField()->value(), QStringLiteral("change_below"));
  EXPECT_EQ(dialog.thresholdField()->text(), QStringLiteral("3.00"));
  EXPECT_EQ(dialog.expiresField()->text(), QStringLiteral("2026-12-31"));
  EXPECT_EQ(dialog.noteField()->text(), QStringLiteral("止跌"));

  dialog.kindField()->setValue(QStringLiteral("price_above"));
  // Spaces and a thousands comma are expected to be stripped so the saved threshold is 1600, and
  // an empty expiry is accepted and saved as an empty string.
  dialog.thresholdField()->setText(QStringLiteral(" 1,600 "));
  dialog.expiresField()->setText(QString());
  dialog.noteField()->setText(QStringLiteral("  新高 "));
  dialog.saveButton()->click();
  ASSERT_TRUE(dialog.result().has_value());
  const store::AlertRule& rule = *dialog.result();
  EXPECT_EQ(rule.id, "r4");
  EXPECT_EQ(rule.kind, store::AlertRuleKind::priceAbove);
  EXPECT_DOUBLE_EQ(rule.threshold, 1600);
  EXPECT_EQ(rule.expires, "");
  EXPECT_EQ(rule.note, "新高");
  EXPECT_FALSE(rule.enabled);
  EXPECT_EQ(rule.lastFiredAt, "2026-12-16T10:00:00");
  EXPECT_EQ(rule.raw["colour"], "red");
}

}  // namespace
}  // namespace zorvane::screens
