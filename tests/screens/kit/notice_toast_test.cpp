// The bottom notice: failure notices stay long enough to be read (and while the mouse rests on
// them) and go with a click; every text is plain text.

#include "screens/kit/notice_toast.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTimer>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

// Each test gets a shown 1280x800 host with the toast as its child, since the visibility checks
// need a shown parent.
class NoticeToastTest : public ::testing::Test {
 protected:
  NoticeToastTest() {
    window_.resize(1280, 800);
    // The window owns the toast through Qt's parent, so the raw pointer is never deleted by the
    // test.
    toast_ = new NoticeToast(&window_);
    window_.show();
  }

  QWidget window_;
  NoticeToast* toast_;
};

TEST_F(NoticeToastTest, AFailureStaysAtLeastEightSecondsWithItsReasonAndGoesWithAClick) {
  toast_->showNotice(QStringLiteral("操作失败：检查更新超时（8 秒）"), 0,
                     QStringLiteral("Socket operation timed out"));
  EXPECT_TRUE(toast_->isVisible());
  // Two separate rules are checked here: the duration reaches the failure minimum, and that
  // minimum is itself at least eight seconds.
  EXPECT_GE(toast_->durationMs(), NoticeToast::kFailureDurationMs);
  EXPECT_GE(NoticeToast::kFailureDurationMs, 8000);
  EXPECT_EQ(toast_->toolTip(), QStringLiteral("Socket operation timed out"));
  EXPECT_FALSE(toast_->testAttribute(Qt::WA_TransparentForMouseEvents));
  // A caller's shorter time does not cut a failure short.
  toast_->showNotice(QStringLiteral("打开同花顺失败：x"), 2000, QStringLiteral("x: not found in PATH"));
  EXPECT_GE(toast_->durationMs(), NoticeToast::kFailureDurationMs);

  QTest::mouseClick(toast_, Qt::LeftButton, {}, toast_->rect().center());
  EXPECT_FALSE(toast_->isVisible());

  // An ordinary notice keeps the usual time and lets the mouse through.
  toast_->showNotice(QStringLiteral("已复制股票代码 600519"));
  // An ordinary notice gets exactly the usual duration, has no tooltip, and is transparent to the
  // mouse, so clicks reach the widgets beneath it.
  EXPECT_EQ(toast_->durationMs(), NoticeToast::kDurationMs);
  EXPECT_TRUE(toast_->toolTip().isEmpty());
  EXPECT_TRUE(toast_->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(NoticeToastTest, TheMouseOnAFailureHoldsIt) {
  toast_->showNotice(QStringLiteral("操作失败：x"), 0, QStringLiteral("detail"));
  // The toast's timer child is taken to be its hide timer.
  auto* timer = toast_->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->isActive());
  // Entering stops the timer so the notice cannot vanish while it is being read, and leaving
  // restarts it.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(toast_, &enter);
  EXPECT_FALSE(timer->isActive());
  EXPECT_TRUE(toast_->isVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(toast_, &leave);
  EXPECT_TRUE(timer->isActive());
}

TEST_F(NoticeToastTest, MarkupIsShownAsPlainText) {
  const QString page = QStringLiteral("操作失败：HTTP 502: <html><body><h1>Bad Gateway</h1></body></html>");
  toast_->showNotice(page, 0, QStringLiteral("proxy"));
  auto* label = toast_->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // Plain-text format makes the HTML tags show literally instead of rendering a heading that would
  // make the toast taller.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(toast_->text(), page);
  // One line high, whatever the markup asked for.
  EXPECT_LT(toast_->height(), 60);
}

// placement is a pure function of the host size, the toast size and an optional dialog rectangle.
// With a 1280x768 host and a 400x40 toast, the centred x is (1280-400)/2 = 440 and the usual y is
// 768-40-24 = 704. A dialog overlapping that spot moves the toast 12 px above the dialog:
// 120-40-12 = 68, and 500-40-12 = 448. A dialog starting at y 0 leaves no room above it, so the
// toast keeps the usual place.
TEST(NoticeToastPlacement, StaysClearOfAnOpenDialog) {
  const QSize host(1280, 768);
  const QSize toast(400, 40);
  struct Case {
    const char* name;
    std::optional<QRect> dialog;
    QPoint at;
  };
  const std::vector<Case> cases = {
      {"no dialog", std::nullopt, {440, 704}},
      {"a dialog clear of the bottom", QRect(440, 200, 400, 300), {440, 704}},
      {"a tall dialog: above it", QRect(440, 120, 400, 620), {440, 68}},
      {"a low dialog: above it", QRect(440, 500, 400, 230), {440, 448}},
      {"a dialog over everything: the usual place", QRect(0, 0, 1280, 768), {440, 704}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeToast::placement(host, toast, c.dialog), c.at) << c.name;
  }
}

}  // namespace
}  // namespace zorvane::screens
