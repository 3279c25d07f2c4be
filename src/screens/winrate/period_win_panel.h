#pragma once

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class MiniStat;

// One holding period of the win-rate panel: the title, win rate and average return as two
// MiniStats, a fixed two-bar illustration, and the sample count.
class PeriodWinPanel : public QWidget {
 public:
  PeriodWinPanel(const QString& title, const QString& winText, const QString& avgText,
                 const QString& countText, QWidget* parent = nullptr);

  MiniStat* winStat() const { return win_; }
  MiniStat* avgStat() const { return avg_; }
  const QString& countText() const { return countText_; }

 private:
  MiniStat* win_;
  MiniStat* avg_;
  QString countText_;
};

}  // namespace zorvane::screens
