/*
 * Shows a fixed list of Windows build commands with a button that copies them to the clipboard,
 * plus a line naming the project folder. One static list is used both to render the rich-text
 * label and to build the copied text, so the two cannot differ. setProjectDirectory only rewrites
 * the folder line.
 */
#include "screens/manage/windows_packaging_panel.h"

#include "screens/report/action_button.h"
#include "screens/report/elided_label.h"
#include "screens/report/palette.h"
#include "screens/report/panel_title_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvane::manage {

using report::Palette;

const QStringList& WindowsPackagingPanel::commandLines() {
  // Built once, and the last entry chains configure, build and deployment with && so that it runs
  // as one line.
  static const QStringList lines = {
      QStringLiteral("set CMAKE_PREFIX_PATH=C:\\Qt\\6.4.2\\msvc2019_64"),
      QStringLiteral("vcpkg install --triplet x64-windows nlohmann-json simdjson gtest benchmark"),
      QStringLiteral("cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release "
                     "-DCMAKE_TOOLCHAIN_FILE=%VCPKG_ROOT%\\scripts\\buildsystems\\vcpkg.cmake && "
                     "cmake --build build-win && "
                     "%CMAKE_PREFIX_PATH%\\bin\\windeployqt --release build-win\\src\\zorvane.exe"),
  };
  return lines;
}

QString WindowsPackagingPanel::projectLine(const QString& projectDirectory) {
  // A directory "D" gives the label followed by "D/zorvane_desktop", with the directory used
  // exactly as given.
  return QStringLiteral("工程目录：") + projectDirectory + QStringLiteral("/zorvane_desktop");
}

WindowsPackagingPanel::WindowsPackagingPanel(const QString& projectDirectory,
                                             std::function<void(const QString&)> notify,
                                             QWidget* parent)
    : report::DashboardPanel(nullptr, parent) {
  setFixedHeight(kHeight);
  copy_ = new report::ActionButton(QStringLiteral("复制命令"), report::ActionButton::Kind::Outlined,
                                   QStringLiteral("content_copy"));
  copy_->setMinimumHeight(30);
  contentLayout()->addWidget(new report::PanelTitleBar(QStringLiteral("Windows 打包"), copy_));

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(10);
  auto* note = new QLabel(QStringLiteral("需要在 Windows 电脑上执行，Mac 无法直接产出 .exe。"));
  note->setFont(Palette::font(13));
  note->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::secondaryGrey())));
  column->addWidget(note);

  // The commands in bold at a line height of 1.6, kept on their lines (long ones are cut).
  auto* commands = new QLabel;
  commands->setTextFormat(Qt::RichText);
  commands->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QString html = QStringLiteral("<div style=\"line-height:160%;\">");
  for (const QString& line : commandLines()) {
    html += QStringLiteral("<div style=\"white-space:pre;\">") + line.toHtmlEscaped() +
            QStringLiteral("</div>");
  }
  html += QStringLiteral("</div>");
  commands->setText(html);
  commands->setFont(Palette::boldFont(13));
  commands->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  // The Ignored horizontal policy stops the long command from widening the panel, so text past the
  // edge is clipped instead.
  commands->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(commands);
  column->addStretch(1);

  project_ = new report::ElidedLabel(projectLine(projectDirectory), Palette::font(12),
                                     Palette::mutedGrey());
  column->addWidget(project_);
  contentLayout()->addWidget(body, 1);

  connect(copy_, &QPushButton::clicked, this, [this, notify] {
    // The clipboard gets plain text with one command per line, not the HTML that is shown.
    QGuiApplication::clipboard()->setText(commandLines().join(QLatin1Char('\n')));
    // The notice is skipped when no callback was given or when the panel is hidden.
    if (notify && isVisible()) {
      notify(QStringLiteral("已复制 Windows 打包命令"));
    }
  });
}

void WindowsPackagingPanel::setProjectDirectory(const QString& projectDirectory) {
  project_->setText(projectLine(projectDirectory));
}

QString WindowsPackagingPanel::shownProjectLine() const { return project_->text(); }

}  // namespace zorvane::manage
