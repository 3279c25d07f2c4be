#pragma once

// A narrow choice field with the same outlined, floating-label look as HoldingTextField. Each
// entry has a shown text and a stored value.

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;

namespace zorvane::screens {

class HoldingChoiceField : public QWidget {
  Q_OBJECT

 public:
  // Entries as (shown text, value).
  HoldingChoiceField(const QString& label, const std::vector<std::pair<QString, QString>>& entries,
                     const QString& value, QWidget* parent = nullptr);

  QString value() const;
  void setValue(const QString& value);
  QComboBox* comboBox() const { return combo_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QComboBox* combo_;
};

}  // namespace zorvane::screens
