#pragma once

// The stock detail dialog: a 560-wide card over a dimmed window, closed with its close button,
// Escape or a click outside the card; the window's keys wait while it is open. It holds the header, the metric tiles, the detail lines,
// the note, and the "复制代码" / "打开同花顺" buttons (the dialog stays open after either).

#include "integrations/program_launcher.h"
#include "integrations/tonghuashun_handover.h"
#include "screens/kit/in_window_overlay.h"
#include "screens/stock_detail/detail_line.h"
#include "screens/stock_detail/detail_metric.h"

#include <vector>

class QPushButton;

namespace zorvane::screens {

class StockDetailDialog : public InWindowOverlay {
  Q_OBJECT

 public:
  struct Content {
    QString code;
    std::vector<DetailLine> lines;
    std::vector<DetailMetric> metrics;
    QString note;
    QString subtitle;
    QString title;
    QString appName;
  };

  // Covers the top-level window of `context`. `notify` shows the transient bottom notice.
  StockDetailDialog(QWidget* context, Content content, integrations::Notify notify);

  const Content& content() const { return content_; }
  QPushButton* copyButton() const { return copyButton_; }
  QPushButton* openButton() const { return openButton_; }
  QWidget* card() const { return card_; }

  // Replaces how the client is started (tests).
  void setLauncher(integrations::ProgramLauncher launcher) { launcher_ = std::move(launcher); }

  static constexpr int kWidth = 560;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void placeContent() override;

 private:

  Content content_;
  integrations::Notify notify_;
  integrations::ProgramLauncher launcher_ = integrations::startDetachedProgram;
  QWidget* card_;
  QPushButton* copyButton_;
  QPushButton* openButton_;
};

// Opens the dialog over the window of `context` and returns at once (the dialog deletes itself
// when closed).
StockDetailDialog* showStockDetailDialog(QWidget* context, const QString& code,
                                         std::vector<DetailLine> lines,
                                         std::vector<DetailMetric> metrics, const QString& note,
                                         const QString& subtitle, const QString& title,
                                         const QString& appName, integrations::Notify notify);

// Puts `code` on the clipboard, then shows "已复制股票代码 " + code while `context` exists.
void copyStockCode(QWidget* context, const QString& code, const integrations::Notify& notify);

}  // namespace zorvane::screens
