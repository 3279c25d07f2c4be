#pragma once

// A panel of fixed height holding a title bar with a caption, a heading band (unless the rows
// speak for themselves), a list of painted rows (lazily built) and an optional footer line.
// Every list of rows on the screens is one of these, so each has the copy menu.

#include "screens/table/table_columns.h"

#include <QString>
#include <QWidget>

namespace zorvane::screens {
class ElidedLabel;
class PanelTitleBar;
}  // namespace zorvane::screens

namespace zorvane::screens::table {

class PaintedRowList;
class TableHeader;

class TablePanel : public QWidget {
 public:
  struct Layout {
    QString title;
    int height = 0;
    // 0 for no heading band.
    int headingHeight = 38;
    int rowHeight = 44;
    QString emptyText;
    // Rows laid out in full: no scroll bar.
    bool scrolls = true;
    // 0 for no footer.
    int footerHeight = 0;
  };

  TablePanel(const TableColumns& columns, const Layout& layout, QWidget* parent = nullptr);

  ElidedLabel* caption() const { return caption_; }
  PanelTitleBar* titleBar() const { return titleBar_; }
  PaintedRowList* list() const { return list_; }
  // Null without a heading band.
  TableHeader* header() const { return header_; }
  ElidedLabel* footer() const { return footer_; }

 private:
  ElidedLabel* caption_;
  PanelTitleBar* titleBar_;
  TableHeader* header_ = nullptr;
  PaintedRowList* list_;
  ElidedLabel* footer_ = nullptr;
};

}  // namespace zorvane::screens::table
