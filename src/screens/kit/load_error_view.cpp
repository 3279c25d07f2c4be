/*
 * Builds the view shown in place of the window body when a load fails: a fixed 520 x 220 panel,
 * centred by stretches, holding a heading, the scrollable error text and a button row. The retry
 * action is captured once in the constructor. The restore action can be set later through
 * setRestoreAction(), which also decides whether its button is visible.
 */
#include "screens/kit/load_error_view.h"

#include "screens/kit/action_button.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvane::screens {

LoadErrorView::LoadErrorView(const QString& error, std::function<void()> retry, QWidget* parent)
    : QWidget(parent), error_(error) {
  // The 24-pixel outer margins keep the panel off the window edges when the window is small.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);

  auto* panel = new DashboardPanel;
  panel->setFixedSize(520, 220);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(10);

  auto* heading = new QLabel(QStringLiteral("加载失败"));
  heading->setFont(Palette::heavyFont(18));
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  column->addWidget(heading);

  // The error text as the load raised it, whatever its length: it scrolls inside the middle.
  auto* message = new QLabel;
  message->setObjectName(QStringLiteral("loadErrorText"));
  message->setTextFormat(Qt::RichText);
  message->setWordWrap(true);
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message->setFont(Palette::font(13));
  // The error is HTML-escaped before going into the rich-text div, so any markup in it shows
  // literally. Its newlines become <br> so the line breaks survive.
  message->setText(QStringLiteral("<div style=\"line-height:145%; color:%1;\">%2</div>")
                       .arg(Palette::css(Palette::secondaryGrey()),
                            error_.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
  message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* scroll = new QScrollArea;
  scroll->setWidget(message);
  // A resizable widget with horizontal scrolling off makes the label take the viewport width and
  // wrap. Long text then scrolls vertically only.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both the scroll area and its viewport's inner widget are painted white, so no default
  // background shows around the text.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
  // The stretch factor 1 gives the scroll area all the height left after the heading and button
  // row.
  column->addWidget(scroll, 1);

  auto* buttonRow = new QHBoxLayout;
  retryButton_ = new ActionButton(QStringLiteral("重新读取"), ActionButton::Kind::Filled,
                                  QStringLiteral("refresh"));
  buttonRow->addWidget(retryButton_);
  restoreButton_ = new ActionButton(QStringLiteral("从备份恢复…"), ActionButton::Kind::Outlined,
                                    QStringLiteral("restore"));
  // The restore button starts hidden and is shown only by setRestoreAction() with a non-empty
  // function.
  restoreButton_->hide();
  buttonRow->addWidget(restoreButton_);
  buttonRow->addStretch(1);
  column->addLayout(buttonRow);
  panel->setContent(body);

  // Equal stretches above and below keep the fixed-size panel vertically centred.
  outer->addStretch(1);
  outer->addWidget(panel, 0, Qt::AlignCenter);
  outer->addStretch(1);

  // The retry action is moved into the lambda; an empty function makes the click do nothing.
  connect(retryButton_, &QPushButton::clicked, this, [retry = std::move(retry)] {
    if (retry) {
      retry();
    }
  });
  // restore_ is read at click time, not captured, so an action set after construction takes
  // effect.
  connect(restoreButton_, &QPushButton::clicked, this, [this] {
    if (restore_) {
      restore_();
    }
  });
}

void LoadErrorView::setRestoreAction(std::function<void()> restore) {
  restore_ = std::move(restore);
  // An empty function hides the button again.
  restoreButton_->setVisible(bool(restore_));
}

}  // namespace zorvane::screens
