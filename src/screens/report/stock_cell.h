#pragma once

// A stock as two left-aligned lines: the name (heavy 14-pixel, one line) above the code
// (12-pixel muted grey).

#include <QString>
#include <QWidget>

namespace zorvane::report {

class ElidedLabel;

class StockCell : public QWidget {
  Q_OBJECT

 public:
  StockCell(const QString& name, const QString& code, QWidget* parent = nullptr);

  ElidedLabel* nameLabel() const { return name_; }
  ElidedLabel* codeLabel() const { return code_; }

 private:
  ElidedLabel* name_;
  ElidedLabel* code_;
};

}  // namespace zorvane::report
