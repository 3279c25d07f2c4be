#pragma once

// "Windows 打包": how to build the program on a Windows computer with this project's own
// toolkit, the button "复制命令" that puts the three command lines on the clipboard, and the
// project folder they are meant for.

#include "screens/kit/dashboard_panel.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;

namespace zorvane::screens {
class ElidedLabel;
}

namespace zorvane::screens {

class WindowsPackagingPanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  // `notify` shows the transient notice after copying, for the given milliseconds.
  explicit WindowsPackagingPanel(const QString& projectDirectory,
                                 std::function<void(const QString& text, int durationMs)> notify = {},
                                 QWidget* parent = nullptr);

  // How long "已复制 Windows 打包命令" stays up.
  static constexpr int kCopiedNoticeMs = 4000;

  // The Windows build, one command line per step, to run in a Visual Studio developer prompt
  // from the source folder: (1) choose the Qt Windows kit, (2) fetch the C++ dependencies,
  // (3) configure, build the release and deploy the Qt libraries beside the program.
  static const QStringList& commandLines();
  // "工程目录：" + folder + "/zorvane_desktop".
  static QString projectLine(const QString& projectDirectory);

  void setProjectDirectory(const QString& projectDirectory);
  QString shownProjectLine() const;
  QPushButton* copyButton() const { return copy_; }

  static constexpr int kHeight = 270;

 private:
  QPushButton* copy_;
  screens::ElidedLabel* project_;
};

}  // namespace zorvane::screens
