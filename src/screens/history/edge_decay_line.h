#pragma once

// The line above the history panels that says when the recent weeks differ clearly from before:
// green when the recommendations weakened, red when they strengthened. Hidden otherwise.

#include "effectiveness/edge_decay.h"

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class EdgeDecayLine : public QWidget {
  Q_OBJECT

 public:
  explicit EdgeDecayLine(QWidget* parent = nullptr);

  // Shows the decay when its state is a change, hides the line otherwise.
  void setDecay(const effectiveness::EdgeDecay& decay);
  // Whether the decay of the last call is worth a line.
  static bool worthShowing(const effectiveness::EdgeDecay& decay);

  const QString& text() const { return text_; }

  static constexpr int kHeight = 36;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool weakening_ = false;
};

}  // namespace zorvane::screens
