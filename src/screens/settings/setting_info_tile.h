#pragma once

// A small information tile (82 high): a red icon, then the label in small grey text above the
// value in bold (one line, ellipsis), on a light grey rounded box with a line-grey border.

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class SettingInfoTile : public QWidget {
  Q_OBJECT

 public:
  SettingInfoTile(const QString& label, const QString& value, const QString& icon,
                  QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  const QString& value() const { return value_; }

  static constexpr int kHeight = 82;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QString value_;
};

}  // namespace zorvane::screens
