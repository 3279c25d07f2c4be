/*
 * Builds the stock detail overlay and its helper widgets. Card, Box and Separator paint their own
 * rounded or flat shapes in palette colours. The helper functions assemble the metric tiles, the
 * lines box and the two buttons from them. The constructor stacks these inside the card and wires
 * the buttons to copyStockCode and the client handover. placeContent centres the card, and a press
 * outside it closes the dialog. showStockDetailDialog creates and shows the dialog, and restores
 * keyboard focus when the dialog is destroyed.
 */
#include "screens/stock_detail/stock_detail_dialog.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/focus_mark.h"
#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvane::screens {

namespace {

class Card : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::lineGrey(), 1));
    painter.setBrush(Palette::white());
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, so it is drawn
    // sharp and fully inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

class Box : public QWidget {
 public:
  Box(QColor fill, QColor border, QWidget* parent = nullptr)
      : QWidget(parent), fill_(fill), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A fully transparent border colour means no outline at all. The metric tiles pass
    // Qt::transparent to get a flat filled box.
    painter.setPen(border_.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border_, 1));
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  QColor fill_;
  QColor border_;
};

class Separator : public QWidget {
 public:
  explicit Separator(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Palette::lineGrey());
  }
};

// Each tile has the label in 12-point grey over the value in 20-point heavy type of the metric's
// colour. Both are elided to the tile's width.
QWidget* _metricTile(const DetailMetric& metric) {
  auto* tile = new Box(Palette::boxBackground(), Qt::transparent);
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  column->addWidget(new ElidedLabel(metric.label, Palette::font(12), Palette::secondaryGrey()));
  column->addWidget(new ElidedLabel(metric.value, Palette::heavyFont(20), metric.color));
  return tile;
}

// Rows are 34 high with a fixed 86-wide label column, and the value takes the rest. Separators go
// only between rows, so n lines give n−1 separators. The 1-pixel margins keep the rows inside the
// box's border.
QWidget* _linesBox(const std::vector<DetailLine>& lines) {
  auto* box = new Box(Palette::white(), Palette::lineGrey());
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      column->addWidget(new Separator);
    }
    auto* row = new QWidget;
    row->setFixedHeight(34);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(12, 0, 12, 0);
    cells->setSpacing(10);
    auto* label = new ElidedLabel(lines[i].label, Palette::font(12), Palette::secondaryGrey());
    label->setFixedWidth(86);
    cells->addWidget(label);
    // A line without a colour falls back to ink through value_or.
    cells->addWidget(new ElidedLabel(lines[i].value, Palette::boldFont(13),
                                     lines[i].color.value_or(Palette::ink())),
                     1);
    column->addWidget(row);
  }
  return box;
}

// filled gives white text on red. Otherwise the button is white with red text and a grey border.
// The icon colour matches the text, so it reads on either background.
QPushButton* _button(const QString& text, const QString& icon, bool filled) {
  auto* button = new QPushButton(text);
  const QColor fore = filled ? Palette::white() : Palette::red();
  button->setIcon(MaterialIcons::icon(icon, fore, 16));
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(Palette::boldFont(13));
  button->setFixedHeight(36);
  button->setStyleSheet(
      filled ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;"
                              "padding:0 16px;}QPushButton:pressed{background:%2;}")
                   .arg(Palette::css(Palette::red()), Palette::css(Palette::darkRed()))
             : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %2;"
                              "border-radius:6px;padding:0 16px;}QPushButton:pressed{background:%3;}")
                   .arg(Palette::css(Palette::red()), Palette::css(Palette::lineGrey()),
                        Palette::css(Palette::boxBackground())));
  return button;
}

}  // namespace

StockDetailDialog::StockDetailDialog(QWidget* context, Content content, integrations::Notify notify)
    : InWindowOverlay(context),
      content_(std::move(content)),
      notify_(std::move(notify)) {
  // Every path that closes the dialog also deletes it. showStockDetailDialog's hookup to destroyed
  // depends on this.
  setAttribute(Qt::WA_DeleteOnClose);
  // Called before the close and button icons are requested below.
  MaterialIcons::load();

  card_ = new Card(this);
  // Pinned to kWidth here so that placeContent, which centres using kWidth, agrees with the card's
  // real width.
  card_->setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(22, 20, 22, 20);
  column->setSpacing(14);

  // Header.
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  titles->addWidget(new ElidedLabel(content_.title, Palette::heavyFont(22), Palette::ink()));
  titles->addWidget(new ElidedLabel(content_.subtitle, Palette::font(13), Palette::secondaryGrey()));
  header->addLayout(titles, 1);
  auto* close = new QToolButton;
  close->setIcon(MaterialIcons::icon(QStringLiteral("close"), Palette::secondaryGrey(), 20));
  close->setIconSize(QSize(20, 20));
  close->setToolTip(plainToolTip(QStringLiteral("关闭")));
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  // The close button, like a press outside the card, goes through QWidget::close, so deletion
  // follows.
  connect(close, &QToolButton::clicked, this, &QWidget::close);
  header->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(header);

  // Metric tiles sharing the width equally.
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(10);
  for (const DetailMetric& metric : content_.metrics) {
    tiles->addWidget(_metricTile(metric), 1);
  }
  column->addLayout(tiles);

  column->addWidget(_linesBox(content_.lines));

  // The note comes from the history's texts: shown as it is, never as markup.
  auto* note = new QLabel(content_.note);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setFont(Palette::font(12));
  note->setStyleSheet(QStringLiteral("color:%1;").arg(Palette::css(Palette::secondaryGrey())));
  column->addWidget(note);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  copyButton_ = _button(QStringLiteral("复制代码"), QStringLiteral("content_copy"), false);
  openButton_ = _button(QStringLiteral("打开同花顺"), QStringLiteral("open_in_new"), true);
  buttons->addWidget(copyButton_);
  buttons->addWidget(openButton_);
  column->addLayout(buttons);

  // Both buttons leave the dialog open. The lambdas read content_ and notify_ at click time, so
  // they use the dialog's own copies.
  connect(copyButton_, &QPushButton::clicked, this,
          [this] { copyStockCode(this, content_.code, notify_); });
  connect(openButton_, &QPushButton::clicked, this, [this] {
    // launcher_ is startDetachedProgram unless setLauncher replaced it before the click.
    integrations::openInTonghuashun(this, content_.code, content_.appName, notify_, launcher_);
  });

  placeContent();
}

void StockDetailDialog::placeContent() {
  // adjustSize lets the layout settle first. The width is then fixed at kWidth and only the hinted
  // height is used. The top edge is at least 16 pixels down. Example: a window 900 high with a
  // card 500 high gives y = 200; a card 880 high gives max(16, 10) = 16.
  card_->adjustSize();
  const QSize cardSize(kWidth, card_->sizeHint().height());
  card_->resize(cardSize);
  card_->move((width() - cardSize.width()) / 2, std::max(16, (height() - cardSize.height()) / 2));
}

void StockDetailDialog::mousePressEvent(QMouseEvent* event) {
  // The press position and card_->geometry() are both in the dialog's coordinates. A press outside
  // the card closes the dialog and is not passed on.
  if (!card_->geometry().contains(event->position().toPoint())) {
    close();
    return;
  }
  QWidget::mousePressEvent(event);
}

StockDetailDialog* showStockDetailDialog(QWidget* context, const QString& code,
                                         std::vector<DetailLine> lines,
                                         std::vector<DetailMetric> metrics, const QString& note,
                                         const QString& subtitle, const QString& title,
                                         const QString& appName, integrations::Notify notify) {
  auto* dialog = new StockDetailDialog(
      context,
      StockDetailDialog::Content{code, std::move(lines), std::move(metrics), note, subtitle, title,
                                 appName},
      std::move(notify));
  // The keyboard goes back where it was when the dialog closes (a list's current row, say),
  // marked again if it was marked.
  QPointer<QWidget> before = QApplication::focusWidget();
  // Read before dialog->setFocus below moves the application's focus to the dialog.
  const bool marked = FocusMark::isMarked(before);
  if (before) {
    // The connection's context is the earlier widget, so the connection is dropped if that widget
    // is destroyed first. The isVisible check skips a widget that was hidden meanwhile.
    QObject::connect(dialog, &QObject::destroyed, before.data(), [before, marked] {
      if (before && before->isVisible()) {
        before->setFocus(Qt::OtherFocusReason);
        if (marked) {
          FocusMark::keyboardUsed(before);
        }
      }
    });
  }
  // show, raise and setFocus, in this order, put the overlay above its siblings and give it the
  // keys.
  dialog->show();
  dialog->raise();
  dialog->setFocus();
  return dialog;
}

void copyStockCode(QWidget* context, const QString& code, const integrations::Notify& notify) {
  // The clipboard is set in every case. The notice needs context to still exist afterwards and a
  // non-empty notify.
  QPointer<QWidget> guard(context);
  QGuiApplication::clipboard()->setText(code);
  if (guard && notify) {
    notify(QStringLiteral("已复制股票代码 ") + code);
  }
}

}  // namespace zorvane::screens
