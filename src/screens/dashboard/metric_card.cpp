/*
 * Draws one metric card. MetricCard holds the title, value, caption, icon and tone, and its nested
 * Face widget reads them through card_ and paints everything in paintEvent. The layout constants
 * and _textColumn are used both by painting and by captionWidth, so both measure the same text
 * column. setValue replaces the value and repaints the face, and captionLines decides how a
 * caption splits onto at most two lines.
 */
#include "screens/dashboard/metric_card.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace zorvane::screens {

namespace {

constexpr int kBarLeft = 14;
constexpr int kBadgeRight = 12;
constexpr int kBadgeSize = 58;

// Left edge and width of the text column of a face `faceWidth` wide.
std::pair<int, int> _textColumn(int faceWidth) {
  // Text starts after the bar's left offset, its 3-wide body and a 12 gap. For a face 300 wide:
  // textLeft is 29, badgeLeft is 300 - 12 - 58 = 230, and the width is 230 - 8 - 29 = 193. Any
  // face narrower than 107 gets a width of 0.
  const int textLeft = kBarLeft + 3 + 12;
  const int badgeLeft = faceWidth - kBadgeRight - kBadgeSize;
  return {textLeft, std::max(0, badgeLeft - 8 - textLeft)};
}

}  // namespace

class MetricCard::Face : public QWidget {
 public:
  explicit Face(MetricCard* card) : card_(card) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor tone = card_->tone_;
    const int left = kBarLeft;
    const int right = width() - kBadgeRight;
    // The bar, the badge and the text block are all centred on this midline.
    const int midY = height() / 2;

    // Accent bar, 3 x 74, fully rounded.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::withOpacity(tone, 0.72));
    painter.drawRoundedRect(QRectF(left, midY - 37, 3, 74), 1.5, 1.5);

    // Round badge, 58 across.
    const QRectF badge(right - kBadgeSize, midY - kBadgeSize / 2, kBadgeSize, kBadgeSize);
    painter.setPen(QPen(Palette::withOpacity(tone, 0.12), 1));
    painter.setBrush(Palette::withOpacity(tone, 0.08));
    painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
    CellPainter::icon(painter, badge.toRect(), card_->icon_, 31, tone);

    // Title, value, caption.
    const auto [textLeft, textWidth] = _textColumn(width());
    const QFont titleFont = Palette::heavyFont(14);
    const QFont captionFont = MetricCard::captionFont();
    const QStringList captionLines = MetricCard::captionLines(card_->caption_, captionFont, textWidth);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int captionHeight = QFontMetrics(captionFont).height();
    // The block height is the title, a 4 gap, 32 for the value, a 4 gap, then one caption height
    // per caption line; starting y at midY minus half of it centres the block.
    const int block = titleHeight + 4 + 32 + 4 + captionHeight * int(captionLines.size());
    int y = midY - block / 2;
    CellPainter::text(painter, QRect(textLeft, y, textWidth, titleHeight), card_->title_, titleFont,
                      tone);
    y += titleHeight + 4;
    QFont valueFont = Palette::heavyFont(34);
    // Shrinks the 34 px value font one pixel at a time until its line height is at most 40, going
    // no smaller than 13.
    for (int size = 34; size > 12 && QFontMetrics(valueFont).height() > 40; --size) {
      valueFont.setPixelSize(size);
    }
    // The value box starts 4 above y and is 40 high, so a value taller than the 32 reserved for it
    // reaches into the gaps around it.
    CellPainter::fittedText(painter, QRect(textLeft, y - 4, textWidth, 40), card_->value_,
                            valueFont, Palette::ink());
    y += 32 + 4;
    for (const QString& line : captionLines) {
      CellPainter::text(painter, QRect(textLeft, y, textWidth, captionHeight), line, captionFont,
                        Palette::secondaryGrey());
      y += captionHeight;
    }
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

QFont MetricCard::captionFont() { return Palette::boldFont(12); }

int MetricCard::captionWidth() const { return _textColumn(face_->width()).second; }

QStringList MetricCard::captionLines(const QString& caption, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  // A width of zero or less, as happens before the face is laid out, keeps the caption whole on
  // one line.
  if (width <= 0 || metrics.horizontalAdvance(caption) <= width) {
    return {caption};
  }
  // A caption that lists items ("已追高/已失效/异常标记") breaks after the last "/" that lets the
  // first line fit, so no item is split and no lone character is left on the second line.
  for (qsizetype slash = caption.lastIndexOf(QLatin1Char('/')); slash > 0;
       slash = caption.lastIndexOf(QLatin1Char('/'), slash - 1)) {
    // Slashes are tried from the right, so the first line is the longest prefix that fits. For
    // example, a too-wide "已追高/已失效/异常标记" first tries "已追高/已失效/" and then "已追高/". A slash at index
    // 0 is never tried.
    const QString first = caption.left(slash + 1);
    if (metrics.horizontalAdvance(first) <= width) {
      // Everything after the slash goes on the second line, and it is elided only if it alone is
      // wider than width.
      return {first, metrics.elidedText(caption.mid(slash + 1), Qt::ElideRight, width)};
    }
  }
  // Otherwise where the text allows it (between CJK characters), two lines at most, never with
  // one character alone on the second.
  QTextLayout layout(caption, font);
  layout.beginLayout();
  QStringList lines;
  // Only two lines are ever taken: when the second line is created, all of the remaining text is
  // elided into it and the loop stops.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == 1) {
      lines << metrics.elidedText(caption.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    lines << caption.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  // A second line of one character takes the last character of the first line, so "ABCDE" and "F"
  // become "ABCD" and "EF".
  if (lines.size() == 2 && lines[1].size() == 1 && lines[0].size() > 1) {
    lines[1].prepend(lines[0].back());
    lines[0].chop(1);
  }
  return lines;
}

void MetricCard::setValue(const QString& value) {
  value_ = value;
  face_->update();
}

}  // namespace zorvane::screens
