#include "screens/settings/settings_page.h"

#include "integrations/program_launcher.h"
#include "integrations/session_bus.h"
#include "integrations/update_error.h"
#include "screens/disclaimer/disclaimer_settings_panel.h"
#include "screens/kit/action_button.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"
#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/kit/placeholder_snapshot.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/error_text.h"
#include "screens/page/qt_text.h"
#include "screens/page/save_failure.h"
#include "screens/settings/background_outcome.h"
#include "screens/settings/product_ops_panel.h"
#include "screens/settings/setting_info_tile.h"
#include "screens/settings/windows_packaging_panel.h"
#include "store/json_values.h"
#include "store/stock_report_repository.h"
#include "store/text_formats.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <utility>

namespace zorvane::screens {

using screens::Palette;

namespace {

// Puts `field` (a field that passes its focus on to its editor) and its editor after `previous`
// in the Tab order, and returns the editor. The field itself has to move too: left behind at the
// end of the chain, forward Tab would reach it after the page's last control and go back into
// the form for ever. The chain moves only a widget that takes focus itself and has no focus
// proxy, so the field does for the move.
QWidget* _placeFieldInTabOrder(QWidget* previous, QWidget* field) {
  QWidget* editor = field->focusProxy();
  if (editor == nullptr) {
    QWidget::setTabOrder(previous, field);
    return field;
  }
  const Qt::FocusPolicy policy = field->focusPolicy();
  field->setFocusProxy(nullptr);
  field->setFocusPolicy(Qt::StrongFocus);
  QWidget::setTabOrder(previous, field);
  QWidget::setTabOrder(field, editor);
  field->setFocusPolicy(policy);
  field->setFocusProxy(editor);
  return editor;
}

}  // namespace

QString SettingsPage::notificationsToolTip(bool sessionBusAvailable) {
  QString text = QStringLiteral("重新读取报告后出现新的提醒时，发送一条桌面通知");
  if (!sessionBusAvailable) {
    text += QStringLiteral("\n本次运行没有桌面会话总线，不会发送桌面通知");
  }
  return text;
}

SettingsPage::SettingsPage(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(kSpacing);

  auto* settings = new screens::DashboardPanel;
  settings->setFixedHeight(kSettingsPanelHeight);
  save_ = new screens::ActionButton(QStringLiteral("保存设置"), screens::ActionButton::Kind::Filled,
                                   QStringLiteral("save"));
  connect(save_, &QPushButton::clicked, this, &SettingsPage::save);
  settings->contentLayout()->addWidget(
      new screens::PanelTitleBar(QStringLiteral("系统设置"), save_));
  auto* body = new QWidget;
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(16, 18, 16, 16);
  bodyColumn->setSpacing(16);
  auto* formRow = new QWidget;
  formHost_ = new QVBoxLayout(formRow);
  formHost_->setContentsMargins(0, 0, 0, 0);
  bodyColumn->addWidget(formRow);
  notifications_ = new QCheckBox(QStringLiteral("新提醒时发送桌面通知"));
  notifications_->setFont(Palette::font(13));
  notifications_->setToolTip(
      screens::plainToolTip(notificationsToolTip(integrations::SessionBus::available())));
  connect(notifications_, &QCheckBox::toggled, this, [this](bool on) { desktopNotifications_ = on; });
  bodyColumn->addWidget(notifications_);
  calendar_ = new QCheckBox(QStringLiteral("按交易所休市日历"));
  calendar_->setFont(Palette::font(13));
  calendar_->setToolTip(screens::plainToolTip(QStringLiteral(
      "打开后，交易所休市日不算交易时间：智能模式不在休市日运行完整刷新，市场状态显示休市和午间休市，"
      "并在收盘后给出下一交易日。关闭时只看时钟（周一至周五）。")));
  connect(calendar_, &QCheckBox::toggled, this, [this](bool on) { tradingCalendar_ = on; });
  bodyColumn->addWidget(calendar_);
  bodyColumn->addWidget(new SettingInfoTile(QStringLiteral("更新通道"),
                                            QStringLiteral("自动清单 · 可下载"),
                                            QStringLiteral("system_update")));
  bodyColumn->addStretch(1);
  settings->contentLayout()->addWidget(body, 1);
  column_->addWidget(settings);

  packaging_ = new WindowsPackagingPanel(
      QString(), [this](const QString& text, int durationMs) { _notify(text, durationMs); });
  column_->addWidget(packaging_);

  product_ = new ProductOpsPanel(
      false, {[this] { runTool(0); }, [this] { runTool(1); }, [this] { runTool(2); }},
      [this] {
        if (actions_.restoreFromBackup) actions_.restoreFromBackup(QString());
      });
  column_->addWidget(product_);

  setSnapshot(std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty()));
}

store::AppConfig SettingsPage::configToSave(const QString& clientName, int defaultShadowLimit,
                                            const QString& riskStyle, bool desktopNotifications,
                                            double roundTripCostPct, bool tradingCalendar) {
  store::AppConfig config;
  config.roundTripCostPct = roundTripCostPct;
  config.tradingCalendar = tradingCalendar;
  const std::string name = store::_trim(clientName.toStdString());
  config.tonghuashunAppName = name.empty() ? std::string("同花顺") : name;
  config.defaultShadowLimit = defaultShadowLimit;
  config.riskStyle = riskStyle.toStdString();
  config.desktopNotifications = desktopNotifications;
  return config;
}

QString SettingsPage::costText(double costPct) { return toQString(store::formatFixed(costPct)); }

std::optional<double> SettingsPage::costFromText(const QString& text) {
  bool ok = false;
  const double cost = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(cost) || cost < 0 || cost > 5) {
    return std::nullopt;
  }
  return cost;
}

std::vector<std::pair<QString, QString>> SettingsPage::shadowLimitChoices(int current) {
  std::vector<int> limits = {10, 20, 50};
  if (std::find(limits.begin(), limits.end(), current) == limits.end()) {
    limits.insert(std::upper_bound(limits.begin(), limits.end(), current), current);
  }
  std::vector<std::pair<QString, QString>> choices;
  for (const int limit : limits) {
    choices.emplace_back(QStringLiteral("Top") + QString::number(limit), QString::number(limit));
  }
  return choices;
}

std::vector<std::pair<QString, QString>> SettingsPage::riskStyleChoices(const QString& current) {
  std::vector<std::pair<QString, QString>> choices;
  for (const QString& style :
       {QStringLiteral("稳健"), QStringLiteral("均衡"), QStringLiteral("进取")}) {
    choices.emplace_back(style, style);
  }
  if (std::none_of(choices.begin(), choices.end(),
                   [&](const auto& choice) { return choice.second == current; })) {
    choices.emplace_back(current, current);
  }
  return choices;
}

void SettingsPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  packaging_->setProjectDirectory(toQString(snapshot_->root));

  auto* disclaimer = new screens::DisclaimerSettingsPanel(snapshot_->settings);
  disclaimer->setFixedHeight(kDisclaimerPanelHeight);
  if (disclaimer_ != nullptr) {
    column_->replaceWidget(disclaimer_, disclaimer);
    disclaimer_->hide();
    disclaimer_->deleteLater();
  } else {
    column_->addWidget(disclaimer);
  }
  disclaimer_ = disclaimer;

  // The state belongs to the page as it is shown: a page not on screen takes the newest snapshot;
  // one on screen keeps what the user sees. Only a state filled from the first-load placeholder
  // and not touched yet (nothing typed or chosen, nothing running) takes the loaded snapshot, so
  // a page shown during the first load does not keep the placeholder's defaults and save them
  // over the real settings.
  if (!stateLive_ || !isVisible() || (stateFromPlaceholder_ && _isPristine())) {
    _initialiseState();
  }
}

bool SettingsPage::_isPristine() const {
  return stateLive_ && !saving_ && !actionRunning_ && thsField_ != nullptr &&
         thsField_->text().toStdString() == initialConfig_.tonghuashunAppName &&
         defaultShadowLimit_ == initialConfig_.defaultShadowLimit &&
         riskStyle_.toStdString() == initialConfig_.riskStyle &&
         costField_->text() == costText(initialConfig_.roundTripCostPct) &&
         desktopNotifications_ == initialConfig_.desktopNotifications &&
         tradingCalendar_ == initialConfig_.tradingCalendar;
}

void SettingsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous() && !stateLive_) {
    _initialiseState();
  }
}

void SettingsPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) {
    // Leaving the page discards its state; work still running finishes silently.
    stateLive_ = false;
    ++session_;
  }
}

bool SettingsPage::_stillShown(unsigned long long session) const {
  return stateLive_ && session == session_;
}

void SettingsPage::_initialiseState() {
  // Work started under an earlier state finishes silently.
  ++session_;
  const store::AppConfig& config = snapshot_->settings.config;
  initialConfig_ = config;
  stateFromPlaceholder_ = screens::isPlaceholderSnapshot(*snapshot_);
  defaultShadowLimit_ = config.defaultShadowLimit;
  riskStyle_ = toQString(config.riskStyle);
  desktopNotifications_ = config.desktopNotifications;
  notifications_->setChecked(desktopNotifications_);
  tradingCalendar_ = config.tradingCalendar;
  calendar_->setChecked(tradingCalendar_);

  while (QLayoutItem* item = formHost_->takeAt(0)) {
    if (QLayout* layout = item->layout()) {
      while (QLayoutItem* inner = layout->takeAt(0)) {
        if (QWidget* widget = inner->widget()) {
          widget->hide();
          widget->deleteLater();
        }
        delete inner;
      }
    }
    delete item;
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  thsField_ = new HoldingTextField(QStringLiteral("同花顺客户端名称"), HoldingTextField::Kind::Text,
                                   toQString(config.tonghuashunAppName));
  limitField_ = new HoldingChoiceField(QStringLiteral("默认影子数量"),
                                       shadowLimitChoices(defaultShadowLimit_),
                                       QString::number(defaultShadowLimit_));
  limitField_->setFixedWidth(160);
  riskField_ =
      new HoldingChoiceField(QStringLiteral("风险偏好"), riskStyleChoices(riskStyle_), riskStyle_);
  riskField_->setFixedWidth(160);
  costField_ = new HoldingTextField(QStringLiteral("往返交易成本(%)"), HoldingTextField::Kind::Number,
                                    costText(config.roundTripCostPct));
  costField_->setFixedWidth(160);
  costField_->setToolTip(screens::plainToolTip(
      QStringLiteral("买入加卖出一次的总成本（佣金、印花税、滑点），0 到 5，保留两位小数；"
                     "历史页的净胜率和净均值按它扣除")));
  connect(limitField_->comboBox(), &QComboBox::currentIndexChanged, this,
          [this](int) { defaultShadowLimit_ = limitField_->value().toInt(); });
  connect(riskField_->comboBox(), &QComboBox::currentIndexChanged, this,
          [this](int) { riskStyle_ = riskField_->value(); });
  row->addWidget(thsField_, 1);
  row->addWidget(limitField_, 0, Qt::AlignBottom);
  row->addWidget(riskField_, 0, Qt::AlignBottom);
  row->addWidget(costField_, 0, Qt::AlignBottom);
  formHost_->addLayout(row);
  // The fields are built after the rest of the page: put them back in reading order, after the
  // title bar's button and before the switch below them.
  QWidget* previous = save_;
  for (QWidget* field : std::initializer_list<QWidget*>{thsField_, limitField_, riskField_, costField_}) {
    previous = _placeFieldInTabOrder(previous, field);
  }
  QWidget::setTabOrder(previous, notifications_);
  QWidget::setTabOrder(notifications_, calendar_);

  stateLive_ = true;
  _setSaving(false);
  _setActionRunning(false);
}

void SettingsPage::_setSaving(bool saving) {
  saving_ = saving;
  save_->setEnabled(!saving);
  if (saving) {
    // A small progress mark in place of the save icon while the file is written.
    save_->setIcon(
        screens::MaterialIcons::icon(QStringLiteral("hourglass_empty"), Palette::mutedGrey(), 16));
  }
}

void SettingsPage::_setActionRunning(bool running) {
  actionRunning_ = running;
  product_->setActionRunning(running);
}

void SettingsPage::_notify(const QString& text, std::optional<int> durationMs,
                           const QString& detail) const {
  actions_.notify(text, durationMs, detail);
}

void SettingsPage::save() {
  if (saving_ || !snapshot_) {
    return;
  }
  // The client is started by its program name; a path would be refused at every hand-over,
  // so it is refused here, where it can be corrected.
  const QString clientName = thsField_->text().trimmed();
  if (clientName.contains(QLatin1Char('/'))) {
    const QString refusal = integrations::programPathRefusedText(clientName);
    _notify(QStringLiteral("保存设置失败：") + refusal, std::nullopt, refusal);
    return;
  }
  // A cost left as shown keeps the value read (which may carry more than the two decimals shown).
  const QString costTyped = costField_->text().trimmed();
  const bool costUntouched = costTyped == costText(initialConfig_.roundTripCostPct);
  std::optional<double> cost =
      costUntouched ? std::optional<double>(initialConfig_.roundTripCostPct) : costFromText(costTyped);
  if (!cost) {
    const QString refusal = QStringLiteral("往返交易成本需为 0 到 5 之间的数字");
    _notify(QStringLiteral("保存设置失败：") + refusal, std::nullopt, refusal);
    return;
  }
  if (!costUntouched) {
    cost = std::round(*cost * 100) / 100;
  }
  _setSaving(true);
  const store::AppConfig config = configToSave(thsField_->text(), defaultShadowLimit_, riskStyle_,
                                               desktopNotifications_, *cost, tradingCalendar_);
  const std::string root = snapshot_->root;
  const unsigned long long session = session_;
  QPointer<SettingsPage> self(this);
  const auto finish = [self, session](const BackgroundOutcome& outcome) {
    if (!self || !self->_stillShown(session)) {
      return;
    }
    // A failed write is said plainly rather than passed over: the choices were not stored.
    if (outcome.ok) {
      self->_notify(QStringLiteral("设置已保存，重新读取后生效"), kSavedNoticeMs);
    } else {
      self->_notify(QStringLiteral("保存设置失败：") + SaveFailure::of(outcome.text).reason, std::nullopt,
                    outcome.text);
    }
    self->_setSaving(false);
  };
  // The window's change queue writes the settings file one change at a time; a page on its own
  // (without a window) writes it off the UI thread itself.
  if (actions_.saveConfig) {
    actions_.saveConfig(config, [finish](const QString& error) {
      finish(error.isNull() ? BackgroundOutcome{} : BackgroundOutcome{false, error});
    });
    return;
  }
  _runOffUiThread(
      this,
      [root, config] {
        store::StockReportRepository(root).updateAppConfig(config);
        return QString();
      },
      finish);
}

void SettingsPage::runTool(int index) {
  if (!snapshot_) {
    return;
  }
  const ProductTools tools = tools_;
  const std::shared_ptr<const snapshot::DashboardSnapshot> snapshot = snapshot_;
  switch (index) {
    case 0:
      _runAction([tools] { return tools.checkForUpdate.start(); });
      break;
    case 1:
      _runAction([tools, snapshot] {
        return AsyncTool::offUiThread([tools, snapshot] {
          return QStringLiteral("已创建备份：") + tools.createLocalBackup(*snapshot);
        });
      });
      break;
    case 2:
      _runAction([tools, snapshot] {
        return AsyncTool::offUiThread([tools, snapshot] {
          return QStringLiteral("已导出调参方案：") + tools.exportTuningProposal(*snapshot);
        });
      });
      break;
    default:
      break;
  }
}

void SettingsPage::_runAction(const std::function<QFuture<QString>()>& start) {
  if (actionRunning_) {
    return;
  }
  _setActionRunning(true);
  const unsigned long long session = session_;
  QPointer<SettingsPage> self(this);
  auto* watcher = new QFutureWatcher<QString>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [self, session, watcher] {
    watcher->deleteLater();
    QString text;
    QString detail;
    bool ok = false;
    try {
      text = watcher->result();
      ok = true;
    } catch (const integrations::UpdateError& error) {
      text = error.text();
      detail = error.detail();
    } catch (const std::exception& error) {
      text = errorText(error);
    } catch (...) {
      text = QStringLiteral("未知错误");
    }
    if (!self || !self->_stillShown(session)) {
      return;
    }
    // A failure always has a reason in the notice's tooltip, the system's own text where there
    // is one (a time limit has none beyond its text).
    if (!ok && detail.isEmpty()) {
      detail = text;
    }
    self->_notify(ok ? text : QStringLiteral("操作失败：") + text, std::nullopt, detail);
    self->_setActionRunning(false);
  });
  watcher->setFuture(start());
}

}  // namespace zorvane::screens
