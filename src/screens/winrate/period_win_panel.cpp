/*
 * Lays out one holding period as a column: the title, a row of two MiniStats for win rate and
 * average return, a centred pair of bars and the sample count. The bars use the fixed fractions
 * 0.76 and 0.48 and do not depend on the texts passed in.
 */
#include "screens/winrate/period_win_panel.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/winrate/mini_stat.h"
#include "screens/winrate/vertical_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

PeriodWinPanel::PeriodWinPanel(const QString& title, const QString& winText,
                               const QString& avgText, const QString& countText, QWidget* parent)
    : QWidget(parent), countText_(countText) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 10);
  column->setSpacing(8);
  column->addWidget(new ElidedLabel(title, Palette::boldFont(16), Palette::ink()));

  auto* stats = new QHBoxLayout;
  stats->setSpacing(8);
  win_ = new MiniStat(QStringLiteral("胜率"), winText, Palette::red());
  // Average return is green only when its text, with surrounding spaces ignored, starts with '-';
  // anything else, including an empty text, is red. For example " -1.2%" is green and "+0.5%" is
  // red.
  const QColor avgColor = avgText.trimmed().startsWith(QLatin1Char('-')) ? Palette::green()
                                                                          : Palette::red();
  avg_ = new MiniStat(QStringLiteral("平均收益"), avgText, avgColor);
  stats->addWidget(win_, 1);
  stats->addWidget(avg_, 1);
  column->addLayout(stats);

  auto* bars = new QHBoxLayout;
  bars->setSpacing(0);
  // Stretches of 1 on each side against 3 for each bar keep the pair centred in about six eighths
  // of the width.
  bars->addStretch(1);
  bars->addWidget(new VerticalBar(Palette::red(), 0.76), 3);
  bars->addSpacing(8);
  bars->addWidget(new VerticalBar(Palette::green(), 0.48), 3);
  bars->addStretch(1);
  column->addLayout(bars, 1);

  column->addWidget(new ElidedLabel(countText, Palette::font(11), Palette::mutedGrey()));
}

}  // namespace zorvane::screens
