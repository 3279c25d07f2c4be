#pragma once

// The white card that frames every section: one-pixel line-grey border, corner radius 8 and a
// faint shadow. It takes whatever size its parent gives it; pages fix the panel heights.

#include <QFrame>
#include <QVBoxLayout>

namespace zorvane::screens {

class ElidedLabel;
class PanelTitleBar;

class DashboardPanel : public QFrame {
  Q_OBJECT

 public:
  explicit DashboardPanel(QWidget* content = nullptr, QWidget* parent = nullptr);

  // The column the content sits in; add further widgets here.
  QVBoxLayout* contentLayout() const { return layout_; }
  void setContent(QWidget* content);

  // Lays a new panel over the whole of `host`, without margins, and returns it.
  static DashboardPanel* fill(QWidget* host);
  // Adds a PanelTitleBar with `title` and the usual caption; returns the caption.
  ElidedLabel* addTitleBar(const QString& title);
  // The bar added by addTitleBar, none before.
  PanelTitleBar* titleBar() const { return titleBar_; }
  // Adds a row `height` pixels high holding `content` with 16-pixel side margins.
  void addFooter(QWidget* content, int height);

  static constexpr int kRadius = 8;
  // Room kept around the card for its shadow.
  static constexpr int kShadowMargin = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* layout_;
  PanelTitleBar* titleBar_ = nullptr;
};

}  // namespace zorvane::screens
