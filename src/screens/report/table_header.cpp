#include "screens/report/table_header.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::report {

TableHeader::TableHeader(TableColumns columns, int height, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TableHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::boxBackground());
  const auto cells = columns_.cells(rect());
  const auto& columns = columns_.columns();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    CellPainter::text(painter, cells[i], columns[i].heading, Palette::boldFont(12),
                      Palette::secondaryGrey(), columns[i].alignment);
  }
}

}  // namespace zorvane::report
