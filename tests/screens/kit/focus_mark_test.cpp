// The keyboard focus can be seen: after Tab every control of the settings page gets the focus
// mark, in reading order; a click puts the mark away.

#include "screens/kit/focus_mark.h"
#include "screens/kit/palette.h"
#include "screens/manage_fixture.h"
#include "screens/settings/settings_page.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace zorvane::screens {
namespace {

TEST(FocusMark, EveryControlOfTheSettingsPageIsMarkedInReadingOrder) {
  testing::ProjectFolder folder;
  ASSERT_TRUE(folder.valid());
  folder.writeShadowReport();
  screens::FocusMark* mark = screens::FocusMark::install();
  screens::PageActions actions;
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* page = new SettingsPage(actions);
  column->addWidget(page);
  page->setSnapshot(folder.load());
  window.resize(1280, 1400);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

  std::vector<QWidget*> visited;
  // The control the window gave the focus to when it was shown (none: the window itself).
  QWidget* const start = QApplication::focusWidget();
  bool round = false;
  for (int i = 0; i < 40; ++i) {
    QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (focused == start || (!visited.empty() && focused == visited.front())) {
      round = true;
      break;  // round the page once
    }
    visited.push_back(focused);
    SCOPED_TRACE(focused->metaObject()->className());
    ASSERT_EQ(mark->target(), focused);
    ASSERT_NE(mark->outline(), nullptr);
    EXPECT_TRUE(mark->outline()->isVisible());
    const QRect at(focused->mapTo(&window, QPoint(0, 0)), focused->size());
    EXPECT_TRUE(mark->outline()->geometry().contains(at.intersected(window.rect())));
  }
  EXPECT_TRUE(round);  // Tab comes back round, never stuck in a part of the page
  ASSERT_GE(visited.size(), 4u);  // the client name, two choices, the switch, the buttons
  // Reading order: down the page, and left to right within a row.
  for (std::size_t i = 1; i < visited.size(); ++i) {
    const QRect before(visited[i - 1]->mapTo(&window, QPoint(0, 0)), visited[i - 1]->size());
    const QRect now(visited[i]->mapTo(&window, QPoint(0, 0)), visited[i]->size());
    const bool sameRow = now.top() < before.bottom() && before.top() < now.bottom();
    EXPECT_TRUE(sameRow ? now.left() >= before.left() : now.top() >= before.bottom())
        << i << ": " << visited[i - 1]->metaObject()->className() << " at (" << before.x() << ","
        << before.y() << ") then " << visited[i]->metaObject()->className() << " at (" << now.x()
        << "," << now.y() << ")";
  }

  // The outline is drawn in the palette's focus colour.
  QImage image(window.size(), QImage::Format_ARGB32);
  window.render(&image);
  const QRect outline = mark->outline()->geometry();
  EXPECT_EQ(image.pixelColor(outline.center().x(), outline.top() + 1).rgb(),
            screens::Palette::blue().rgb());

  // A click moves the focus (as a click does): the mark goes away until the next Tab.
  visited[1]->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(mark->outline()->isVisible());
  EXPECT_EQ(mark->target(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(mark->outline()->isVisible());
}

}  // namespace
}  // namespace zorvane::screens
