/*
 * Builds the header row once in the constructor, after which only setState restyles it. The
 * controller calls setState with the whole state each time. Clicks go to the Callbacks struct:
 * each callback is either checked for emptiness before use or handed to a TopActionButton, where
 * an empty action disables the button. Nav items are stored in kAppPages order, and setState
 * relies on that order to mark the selected page by index. The shown snapshot is held by snapshot_
 * and also by the folder button's action.
 */
#include "shell/top_nav.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/shortcut_keys.h"
#include "shell/auto_refresh_menu_button.h"
#include "shell/header_status.h"
#include "shell/nav_item.h"
#include "shell/top_action_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace zorvane::shell {

using screens::MaterialIcons;
using screens::Palette;

namespace {

// The product mark: a rounded square with a diagonal red gradient holding a white bar chart.
class BrandMark : public QWidget {
 public:
  BrandMark() { setFixedSize(32, 32); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from dark red at the top-left corner to red at the bottom-right.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, Palette::darkRed());
    gradient.setColorAt(1, Palette::red());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    painter.setFont(MaterialIcons::font(20));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(QStringLiteral("bar_chart")));
  }
};

}  // namespace

TopNav::TopNav(Callbacks callbacks, QWidget* parent) : QWidget(parent), callbacks_(std::move(callbacks)) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 0, 16, 0);
  row->setSpacing(4);

  row->addWidget(new BrandMark);
  row->addSpacing(8);
  auto* title = new QLabel(QStringLiteral("Zorvane"));
  title->setFont(Palette::heavyFont(20));
  title->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  row->addWidget(title);
  row->addSpacing(22);

  for (screens::AppPage page : screens::kAppPages) {
    auto* item = new NavItem(label(page), page == screens::AppPage::dashboard);
    item->setToolTip(
        screens::plainToolTip(screens::ShortcutKeys::tooltip(label(page), {screens::ShortcutKeys::page(page)})));
    // page is captured by value, so each tab reports its own page. If selectPage is unset, the tab
    // does nothing.
    connect(item, &QAbstractButton::clicked, this, [this, page] {
      if (callbacks_.selectPage) {
        callbacks_.selectPage(page);
      }
    });
    // navItems_[i] belongs to kAppPages[i]; setState matches pages by this index.
    navItems_.push_back(item);
    row->addWidget(item);
  }
  row->addSpacing(16);

  // The status block takes all the free width, so a failure's cause stays readable.
  status_ = new HeaderStatus;
  row->addWidget(status_, 1);
  row->addSpacing(12);
  // Starts in off; every setState replaces it with the controller's mode.
  autoRefresh_ = new AutoRefreshMenuButton(AutoRefreshMode::off, [this](AutoRefreshMode mode) {
    if (callbacks_.setAutoRefreshMode) {
      callbacks_.setAutoRefreshMode(mode);
    }
  });
  systemRefresh_ = new TopActionButton(
      screens::ShortcutKeys::tooltip(QStringLiteral("触发完整系统刷新"), {screens::ShortcutKeys::systemRefresh()}), QStringLiteral("play_arrow"));
  folder_ = new TopActionButton(QStringLiteral("打开 reports/latest"), QStringLiteral("folder_open"));
  reload_ = new TopActionButton(screens::ShortcutKeys::tooltip(QStringLiteral("重新读取本地报告"), screens::ShortcutKeys::reload()),
                                 QStringLiteral("refresh"));
  // The constructor named these two buttons by their full tooltip text, which includes the
  // shortcut. Here they get the plain label instead; the folder button keeps its tooltip as its
  // name.
  systemRefresh_->setAccessibleName(QStringLiteral("触发完整系统刷新"));
  reload_->setAccessibleName(QStringLiteral("重新读取本地报告"));
  // This order is also their order from left to right.
  for (QWidget* button : std::initializer_list<QWidget*>{autoRefresh_, systemRefresh_, folder_, reload_}) {
    row->addWidget(button);
  }
}

void TopNav::setState(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot, screens::AppPage page,
                      bool loading, AutoRefreshMode mode, bool systemRefreshRunning,
                      const std::optional<QString>& statusMessage) {
  // The snapshot is dereferenced below, so callers must pass a non-null pointer.
  snapshot_ = std::move(snapshot);
  for (std::size_t i = 0; i < navItems_.size(); ++i) {
    navItems_[i]->setSelected(screens::kAppPages[i] == page);
  }
  status_->setState(*snapshot_, systemRefreshRunning, statusMessage);
  autoRefresh_->setMode(mode);

  // While a run goes, the button shows the sync icon, highlighted, with an empty action. That
  // makes it disabled while it stays red.
  if (systemRefreshRunning) {
    systemRefresh_->setup(QStringLiteral("sync"), {}, true);
  } else {
    systemRefresh_->setup(QStringLiteral("play_arrow"), callbacks_.runSystemRefresh, false);
  }
  folder_->setup(QStringLiteral("folder_open"),
                 [this, shown = snapshot_] {
                   if (callbacks_.openReportsFolder) {
                     callbacks_.openReportsFolder(*shown);
                   }
                 },
                 false);
  reload_->setup(QStringLiteral("refresh"), callbacks_.reload, false);
  // setBusy runs after setup, so while a load runs the reload button spins and cannot be clicked.
  reload_->setBusy(loading);
}

void TopNav::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::white());
  // A one-pixel rule along the bottom edge separates the bar from the page below.
  painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::lineGrey());
}

}  // namespace zorvane::shell
