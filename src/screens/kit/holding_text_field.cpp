/*
 * Builds the labelled field around a QLineEdit (Text, Number) or a QPlainTextEdit (MultiLine) and
 * paints holdingInputDecoration behind it; only one of line_ and multi_ is set, and each accessor
 * branches on which. The field filters its editor's events and repaints on focus changes, so the
 * border and label are red only while the editor has the focus.
 */
#include "screens/kit/holding_text_field.h"

#include "screens/kit/palette.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

namespace {
constexpr int kLabelRoom = 8;  // half the label's height sits above the border
}

void holdingInputDecoration(QPainter& painter, const QRect& rect, const QString& label, bool focused) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont labelFont = Palette::font(11);
  const QFontMetrics metrics(labelFont);
  // The box starts kLabelRoom below the top so the label can straddle its top edge; the half-pixel
  // insets put one-pixel strokes on pixel centres.
  const QRectF box = QRectF(rect).adjusted(0.5, kLabelRoom + 0.5, -0.5, -0.5);
  const QColor border = focused ? Palette::red() : QColor::fromRgba(0xFFCBD5E1);
  painter.setPen(QPen(border, focused ? 1.6 : 1.0));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, 8, 8);
  // The label floats on the top border, on a white notch.
  const int labelWidth = metrics.horizontalAdvance(label) + 8;
  // Example: a label 30 pixels wide gives a notch 38 wide, starting 10.5 pixels from the left and
  // as tall as one line of the label font.
  const QRectF notch(box.left() + 10, rect.top(), labelWidth, metrics.height());
  // The white fill stops 2 pixels above the notch bottom, hiding the border behind the label.
  painter.fillRect(notch.adjusted(0, 0, 0, -2), Qt::white);
  painter.setFont(labelFont);
  painter.setPen(focused ? Palette::red() : Palette::secondaryGrey());
  painter.drawText(notch, Qt::AlignCenter, label);
  painter.restore();
}

HoldingTextField::HoldingTextField(const QString& label, Kind kind, const QString& text, QWidget* parent)
    : QWidget(parent), label_(label), kind_(kind) {
  auto* column = new QVBoxLayout(this);
  // The top margin of kLabelRoom + 6 keeps the editor below the box's top edge and the label.
  column->setContentsMargins(10, kLabelRoom + 6, 10, 4);
  const QString editorStyle = QStringLiteral("background: transparent; border: none; color: %1;")
                                  .arg(Palette::css(Palette::ink()));
  if (kind_ == Kind::MultiLine) {
    multi_ = new QPlainTextEdit;
    multi_->setPlainText(text);
    multi_->setFont(Palette::font(14));
    multi_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(editorStyle));
    multi_->setFrameShape(QFrame::NoFrame);
    // Tab moves to the next field instead of typing a tab into the note.
    multi_->setTabChangesFocus(true);
    multi_->document()->setDocumentMargin(2);
    const int lineHeight = QFontMetrics(multi_->font()).lineSpacing();
    // Three line spacings of the font plus 10 pixels.
    multi_->setFixedHeight(lineHeight * 3 + 10);
    multi_->setAccessibleName(label);
    // Lets the field repaint when the editor gains or loses the focus (see eventFilter).
    multi_->installEventFilter(this);
    column->addWidget(multi_);
  } else {
    line_ = new QLineEdit(text);
    line_->setFont(Palette::font(14));
    line_->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(editorStyle));
    line_->setFrame(false);
    line_->setAccessibleName(label);
    if (kind_ == Kind::Number) {
      // Only a hint to input methods; the line edit still takes any text.
      line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    line_->installEventFilter(this);
    line_->setMinimumHeight(24);
    column->addWidget(line_);
  }
  // Focus given to the field goes to the editor.
  setFocusProxy(editor());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget* HoldingTextField::editor() const {
  return line_ != nullptr ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(multi_);
}

QString HoldingTextField::text() const {
  return line_ != nullptr ? line_->text() : multi_->toPlainText();
}

void HoldingTextField::setText(const QString& text) {
  if (line_ != nullptr) {
    line_->setText(text);
  } else {
    multi_->setPlainText(text);
  }
}

void HoldingTextField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  holdingInputDecoration(painter, rect(), label_, editor()->hasFocus());
}

bool HoldingTextField::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // Repaints only; the event still goes on to the editor.
    update();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorvane::screens
