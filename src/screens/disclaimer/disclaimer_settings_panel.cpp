/*
 * Builds the settings panel for the disclaimer. A title bar carries the "查看完整协议" button. Below it,
 * two equal-width tiles show the current disclaimer version and the acceptance state, and the core
 * note follows. The values are read from the settings once, in the constructor. The button opens
 * the reading form of the disclaimer dialog, the same one the notice banner opens.
 */
#include "screens/disclaimer/disclaimer_settings_panel.h"

#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/disclaimer/disclaimer_text.h"
#include "screens/kit/action_button.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

namespace {

// One bordered tile with an icon on the left and a caption above a heavier value; both lines elide
// when the tile is narrow.
QWidget* _infoTile(const QString& icon, const QColor& iconColor, const QString& caption,
                   const QString& value) {
  auto* tile = new QWidget;
  // The object name scopes the style sheet to the tile itself, so the border and background do not
  // spread to the labels inside it.
  tile->setObjectName(QStringLiteral("disclaimerTile"));
  // A plain QWidget paints style-sheet backgrounds and borders only with this attribute; without
  // it the tile would show no box.
  tile->setAttribute(Qt::WA_StyledBackground);
  tile->setStyleSheet(QStringLiteral("#disclaimerTile { background: %1; border: 1px solid %2; border-radius: 8px; }")
                          .arg(Palette::css(Palette::boxBackground()), Palette::css(Palette::lineGrey())));
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new screens::IconLabel(icon, iconColor, 22));
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(new screens::ElidedLabel(caption, Palette::font(12), Palette::secondaryGrey()));
  column->addWidget(new screens::ElidedLabel(value, Palette::heavyFont(15), Palette::ink()));
  row->addLayout(column, 1);
  return tile;
}

}  // namespace

QString DisclaimerSettingsPanel::acceptanceText(const store::AppSettings& settings) {
  // The wording differs from the banner's unaccepted text ("未确认" rather than "尚未确认免责协议").
  return settings.disclaimerAccepted()
             ? QStringLiteral("已确认 ") + toQString(store::_shortDateTime(settings.disclaimerAcceptedAt))
             : QStringLiteral("未确认");
}

DisclaimerSettingsPanel::DisclaimerSettingsPanel(const store::AppSettings& settings, QWidget* parent)
    : screens::DashboardPanel(nullptr, parent) {
  view_ = new screens::ActionButton(QStringLiteral("查看完整协议"), screens::ActionButton::Kind::Outlined,
                                   QStringLiteral("description"));
  view_->setMinimumHeight(30);
  contentLayout()->addWidget(new screens::PanelTitleBar(QStringLiteral("免责协议"), view_));

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(12);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(12);
  const bool accepted = settings.disclaimerAccepted();
  // The version is converted with its explicit size, so no terminating null is relied on.
  tiles->addWidget(_infoTile(QStringLiteral("verified"), Palette::blue(), QStringLiteral("协议版本"),
                             QString::fromUtf8(store::currentDisclaimerVersion.data(),
                                               static_cast<qsizetype>(store::currentDisclaimerVersion.size()))),
                   1);
  // An accepted state shows a red check icon; an unaccepted one shows an amber warning.
  tiles->addWidget(_infoTile(accepted ? QStringLiteral("check_circle") : QStringLiteral("warning"),
                             accepted ? Palette::red() : Palette::amber(), QStringLiteral("确认状态"),
                             acceptanceText(settings)),
                   1);
  column->addLayout(tiles);
  auto* note = new QLabel(DisclaimerText::settingsNote());
  note->setWordWrap(true);
  note->setFont(Palette::font(12));
  note->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::secondaryGrey())));
  column->addWidget(note);
  // The stretch keeps the tiles and note at the top when the panel is taller than its content.
  column->addStretch(1);
  contentLayout()->addWidget(body, 1);

  // Only the reading form is shown here, so nothing in the settings changes from this panel.
  connect(view_, &QPushButton::clicked, this, [this] { showDisclaimerAgreementDialog(this, false); });
}

}  // namespace zorvane::screens
