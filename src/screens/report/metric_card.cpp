/*
 * Draws one metric card. MetricCard holds the title, value, caption, icon and tone, and puts a
 * single Face widget in its content layout. Face reads those private fields on every repaint, so
 * nothing is cached between paints.
 */
#include "screens/report/metric_card.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::report {

class MetricCard::Face : public QWidget {
 public:
  explicit Face(MetricCard* card) : card_(card) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor tone = card_->tone_;
    const int left = 14;
    const int right = width() - 12;
    const int midY = height() / 2;

    // Accent bar, 3 x 74, fully rounded.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::withOpacity(tone, 0.72));
    painter.drawRoundedRect(QRectF(left, midY - 37, 3, 74), 1.5, 1.5);

    // Round badge, 58 across.
    const QRectF badge(right - 58, midY - 29, 58, 58);
    painter.setPen(QPen(Palette::withOpacity(tone, 0.12), 1));
    painter.setBrush(Palette::withOpacity(tone, 0.08));
    painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
    CellPainter::icon(painter, badge.toRect(), card_->icon_, 31, tone);

    // Title, value, caption.
    const int textLeft = left + 3 + 12;
    // Text runs from x 29 (bar at 14, 3 wide, then a 12 gap) to 8 pixels short of the badge. For a
    // 300-wide face that is 230 - 8 - 29 = 193. The max with 0 keeps a narrow face from getting a
    // negative width.
    const int textWidth = std::max(0, int(badge.left()) - 8 - textLeft);
    const QFont titleFont = Palette::heavyFont(14);
    const QFont captionFont = Palette::boldFont(12);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int captionHeight = QFontMetrics(captionFont).height();
    // Title, a 32-pixel value slot and the caption are stacked with 4-pixel gaps, and the block is
    // centred on midY.
    const int block = titleHeight + 4 + 32 + 4 + captionHeight;
    int y = midY - block / 2;
    CellPainter::text(painter, QRect(textLeft, y, textWidth, titleHeight), card_->title_, titleFont,
                      tone);
    y += titleHeight + 4;
    QFont valueFont = Palette::heavyFont(34);
    // The loop steps the pixel size down while the value font's line height is over 40, stopping
    // when size reaches 12.
    for (int size = 34; size > 12 && QFontMetrics(valueFont).height() > 40; --size) {
      valueFont.setPixelSize(size);
    }
    // The value box is 40 high but starts 4 above its slot, so its bottom meets the caption's top.
    CellPainter::fittedText(painter, QRect(textLeft, y - 4, textWidth, 40), card_->value_,
                            valueFont, Palette::ink());
    y += 32 + 4;
    CellPainter::text(painter, QRect(textLeft, y, textWidth, captionHeight), card_->caption_,
                      captionFont, Palette::secondaryGrey());
  }

 private:
  MetricCard* card_;
};

MetricCard::MetricCard(const QString& title, const QString& value, const QString& caption,
                       const QString& icon, const QColor& tone, QWidget* parent)
    : DashboardPanel(nullptr, parent),
      title_(title),
      value_(value),
      caption_(caption),
      icon_(icon),
      tone_(tone) {
  face_ = new Face(this);
  contentLayout()->addWidget(face_);
}

// update() only schedules a repaint of the face.
void MetricCard::setValue(const QString& value) {
  value_ = value;
  face_->update();
}

}  // namespace zorvane::report
