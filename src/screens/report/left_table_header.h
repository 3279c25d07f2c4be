#pragma once

// The column heading of the left rail's watchlist, 30 high: three labels in the relative widths
// 90 : 70 : 70 (left, right, right aligned), then the room of the rows' menu button.

#include <QString>
#include <QWidget>

namespace zorvane::report {

class ElidedLabel;

class LeftTableHeader : public QWidget {
  Q_OBJECT

 public:
  LeftTableHeader(const QString& first, const QString& second, const QString& third,
                  QWidget* parent = nullptr);

  QStringList labels() const;

  static constexpr int kHeight = 30;
  static constexpr int kFirstStretch = 90;
  static constexpr int kSecondStretch = 70;
  static constexpr int kThirdStretch = 70;
  // Width of the menu button column at the end of every watchlist row.
  static constexpr int kMenuWidth = 26;
  static constexpr int kColumnSpacing = 6;

 private:
  ElidedLabel* first_;
  ElidedLabel* second_;
  ElidedLabel* third_;
};

}  // namespace zorvane::report
