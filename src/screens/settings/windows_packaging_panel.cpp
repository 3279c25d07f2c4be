/*
 * Builds the Windows packaging panel: a title bar whose copy button puts the command lines on the
 * clipboard, a grey note, the commands as one bold elided label per line, and the project-folder
 * line pinned to the bottom. The command list is one static list read both when the labels are
 * built and when the copy button is clicked, so what is shown and what is copied are the same
 * strings. After construction only the project line changes, through setProjectDirectory.
 */
#include "screens/settings/windows_packaging_panel.h"

#include "screens/kit/action_button.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

// The list is built once, on the first call (thread-safe for a function-local static), and the
// returned reference stays valid for the rest of the program.
const QStringList& WindowsPackagingPanel::commandLines() {
  // CMake reads CMAKE_PREFIX_PATH (the Qt kit) and CMAKE_TOOLCHAIN_FILE (vcpkg) from the
  // environment, so the configure step stays short.
  static const QStringList lines = {
      QStringLiteral(
          "set \"CMAKE_PREFIX_PATH=C:\\Qt\\6.4.2\\msvc2019_64\" && "
          "set \"CMAKE_TOOLCHAIN_FILE=%VCPKG_ROOT%\\scripts\\buildsystems\\vcpkg.cmake\""),
      QStringLiteral("vcpkg install --triplet x64-windows nlohmann-json simdjson gtest benchmark"),
      QStringLiteral("cmake -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build && "
                     "%CMAKE_PREFIX_PATH%\\bin\\windeployqt build\\src\\zorvane.exe"),
  };
  return lines;
}

QString WindowsPackagingPanel::projectLine(const QString& projectDirectory) {
  // Plain concatenation with no separator check: "/src" gives "工程目录：/src/" followed by the suffix,
  // and an empty folder leaves the suffix starting with its slash.
  return QStringLiteral("工程目录：") + projectDirectory + QStringLiteral("/zorvane_desktop");
}

WindowsPackagingPanel::WindowsPackagingPanel(const QString& projectDirectory,
                                             std::function<void(const QString&, int)> notify,
                                             QWidget* parent)
    : screens::DashboardPanel(nullptr, parent) {
  // The height stays fixed at kHeight (270) whatever the content, so the settings column can lay
  // its panels out at known sizes.
  setFixedHeight(kHeight);
  copy_ = new screens::ActionButton(QStringLiteral("复制命令"), screens::ActionButton::Kind::Outlined,
                                   QStringLiteral("content_copy"));
  copy_->setMinimumHeight(30);
  contentLayout()->addWidget(new screens::PanelTitleBar(QStringLiteral("Windows 打包"), copy_));

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(10);
  auto* note = new QLabel(QStringLiteral("需要在 Windows 电脑上执行，Mac 无法直接产出 .exe。"));
  note->setFont(Palette::font(13));
  note->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::secondaryGrey())));
  column->addWidget(note);

  // The commands in bold at a line height of 1.6, one line each (cut with an ellipsis when the
  // panel is narrower; the copy button always takes them whole).
  auto* commands = new QVBoxLayout;
  commands->setSpacing(0);
  const QFont commandFont = Palette::boldFont(12);
  for (const QString& line : commandLines()) {
    auto* label = new screens::ElidedLabel(line, commandFont, Palette::ink());
    // Line height is 1.6 times the font's pixel size; with a 12-pixel font this is qRound(19.2) =
    // 19 pixels per command.
    label->setFixedHeight(qRound(commandFont.pixelSize() * 1.6));
    commands->addWidget(label);
  }
  column->addLayout(commands);
  // The stretch takes any spare height, which keeps the project line at the bottom of the panel.
  column->addStretch(1);

  project_ = new screens::ElidedLabel(projectLine(projectDirectory), Palette::font(12),
                                     Palette::mutedGrey());
  column->addWidget(project_);
  contentLayout()->addWidget(body, 1);

  // `notify` is captured by value, so the callback lives as long as the connection; `this` is the
  // connection's context, so the lambda cannot run after the panel is destroyed.
  connect(copy_, &QPushButton::clicked, this, [this, notify] {
    // The full strings are joined with newlines, so the copy is whole even when the labels show
    // them elided, and each step pastes as its own line.
    QGuiApplication::clipboard()->setText(commandLines().join(QLatin1Char('\n')));
    // An empty callback is skipped; a click delivered while the panel is hidden, such as a
    // programmatic click, still copies but shows no notice.
    if (notify && isVisible()) {
      notify(QStringLiteral("已复制 Windows 打包命令"), kCopiedNoticeMs);
    }
  });
}

void WindowsPackagingPanel::setProjectDirectory(const QString& projectDirectory) {
  project_->setText(projectLine(projectDirectory));
}

QString WindowsPackagingPanel::shownProjectLine() const { return project_->text(); }

}  // namespace zorvane::screens
