#pragma once

// The one-line disclaimer notice above every page: a pale amber bar with a shield icon, the
// notice and the acceptance state, and the button "查看协议" that opens the reading form.

#include "store/app_settings.h"

#include <QWidget>

class QPushButton;

namespace zorvane::screens {
class ElidedLabel;
}

namespace zorvane::screens {

class DisclaimerNoticeBanner : public QWidget {
  Q_OBJECT

 public:
  explicit DisclaimerNoticeBanner(const store::AppSettings& settings, QWidget* parent = nullptr);

  // The notice followed directly by "已确认 <time>" or "尚未确认免责协议".
  static QString text(const store::AppSettings& settings);
  QString text() const;
  QPushButton* viewButton() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  screens::ElidedLabel* label_;
  QPushButton* view_;
};

}  // namespace zorvane::screens
