/*
 * Builds a panel's title row: an eliding title that stretches, an optional trailing widget on the
 * right, and on request an info mark right after the title. paintEvent() adds a red left stripe
 * and a grey bottom rule. setMethodNote() rearranges the row the first time it is called.
 */
#include "screens/kit/panel_title_bar.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorvane::screens {

PanelTitleBar::PanelTitleBar(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  // The 16-pixel left margin leaves room for the 3-pixel stripe painted at x = 0.
  row->setContentsMargins(16, 0, 14, 0);
  row->setSpacing(12);
  title_ = new ElidedLabel(title, Palette::heavyFont(16), Palette::ink());
  title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(title_, 1);
  // A null trailing widget leaves the title alone in the row.
  if (trailing_ != nullptr) {
    row->addWidget(trailing_, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void PanelTitleBar::setMethodNote(const QString& text) {
  // The mark is built and inserted only once; later calls just replace its tooltip.
  if (note_ == nullptr) {
    note_ = new IconLabel(QStringLiteral("info"), Palette::mutedGrey(), 16);
    note_->setObjectName(QStringLiteral("methodNote"));
    note_->setCursor(Qt::WhatsThisCursor);
    // The cast relies on the QHBoxLayout set up in the constructor.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Right after the title, which then only takes what its text needs.
    title_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Index 1 is after the title. The stretch at index 2 then takes the free width, so the
    // trailing widget stays at the right end.
    row->insertWidget(1, note_, 0, Qt::AlignVCenter);
    row->insertStretch(2, 1);
  }
  note_->setToolTip(plainToolTip(text));
}

ElidedLabel* PanelTitleBar::caption(const QString& text) {
  auto* label = new ElidedLabel(text, Palette::font(11), Palette::mutedGrey(),
                                Qt::AlignRight | Qt::AlignVCenter);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

void PanelTitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The stripe leaves 12 pixels above and below, so at the 46-pixel height it covers y 12 to 33.
  painter.fillRect(QRect(0, 12, 3, height() - 24), Palette::red());
  painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::lineGrey());
}

}  // namespace zorvane::screens
