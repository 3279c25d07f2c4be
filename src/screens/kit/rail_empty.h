#pragma once

// The empty state of a left-rail section: 13-pixel muted-grey text, indented like the rows.

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class ElidedLabel;

class RailEmpty : public QWidget {
  Q_OBJECT

 public:
  explicit RailEmpty(const QString& text, QWidget* parent = nullptr);

  QString text() const;

  // Left and right indent shared with the rail's rows.
  static constexpr int kIndent = 14;

 private:
  ElidedLabel* label_;
};

}  // namespace zorvane::screens
