/*
 * Builds a compact search box: a frameless, transparent line edit next to a search icon, with the
 * floating label and focus outline painted by the outer widget. The widget filters its own line
 * edit's events. It repaints when focus changes, so the decoration follows focus, and it consumes
 * a bare Escape to clear text that is not empty.
 */
#include "screens/pool/pool_search_field.h"

#include "screens/kit/holding_text_field.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/shortcut_keys.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace zorvane::screens {

namespace {

const QString kLabel = QStringLiteral("搜索代码/名称");

}  // namespace

PoolSearchField::PoolSearchField(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, 44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 2);
  row->setSpacing(6);
  row->addWidget(new IconLabel(QStringLiteral("search"), Palette::secondaryGrey(), 18));
  edit_ = new QLineEdit;
  edit_->setFont(Palette::font(13));
  edit_->setFrame(false);
  // Background and border are transparent, so only the decoration painted in paintEvent shows
  // around the text.
  edit_->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;}")
                           .arg(Palette::css(Palette::ink())));
  edit_->setAccessibleName(kLabel);
  edit_->setToolTip(
      plainToolTip(screens::ShortcutKeys::tooltip(kLabel, {screens::ShortcutKeys::search()})));
  // This must be installed for eventFilter to see the edit's focus and key events.
  edit_->installEventFilter(this);
  row->addWidget(edit_, 1);
}

QString PoolSearchField::text() const { return edit_->text(); }

void PoolSearchField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The decoration depends on the edit's focus, which is why focus changes call update() in the
  // filter.
  screens::holdingInputDecoration(painter, rect(), kLabel, edit_->hasFocus());
}

bool PoolSearchField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    update();
  }
  // Escape clears the search (an empty field lets the key pass on).
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare Escape on a field with text is consumed. With modifiers, or on an empty field,
    // the event goes on to normal handling, so ancestors can still react to Escape.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !edit_->text().isEmpty()) {
      edit_->clear();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorvane::screens
