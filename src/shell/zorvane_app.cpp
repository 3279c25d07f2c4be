#include "shell/zorvane_app.h"

#include "screens/kit/focus_mark.h"
#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace zorvane::shell {

using screens::Palette;

namespace {

// The product mark as the window icon: a red rounded square with a white bar chart.
QIcon _appIcon() {
  QIcon icon;
  for (int size : {16, 32, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, Palette::darkRed());
    gradient.setColorAt(1, Palette::red());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    painter.setFont(screens::MaterialIcons::font(size * 5 / 8));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, screens::MaterialIcons::glyph(QStringLiteral("bar_chart")));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

bool ZorvaneApp::loadQtTranslations(QApplication& app) {
  // The interface is Chinese whatever the system's language: Qt's own texts (the file dialog,
  // the text fields' context menu) are taken from its Simplified Chinese translation.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void ZorvaneApp::configure(QApplication& app) {
  QApplication::setApplicationName(title());
  // Names the user's settings (the remembered window placement) and, on Linux, the desktop
  // entry the window belongs to.
  QApplication::setOrganizationName(title());
  QApplication::setOrganizationDomain(QStringLiteral("zorvane.io"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.zorvane.Zorvane"));
  QApplication::setApplicationDisplayName(title());
  QApplication::setApplicationVersion(QStringLiteral("0.3.0"));
  // Every text is built in; numbers are formatted by the core, never by the locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  loadQtTranslations(app);
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
  }
  // Texts that ask for the design family by name get the Simplified Chinese forms where it is
  // missing (everywhere but macOS).
  QFont::insertSubstitutions(QStringLiteral("PingFang SC"), {QStringLiteral("Noto Sans CJK SC")});
  app.setFont(Palette::font(13));
  screens::MaterialIcons::load();
  screens::FocusMark::install();
  QApplication::setWindowIcon(_appIcon());

  QPalette colors = QApplication::palette();
  colors.setColor(QPalette::Window, Palette::pageBackground());
  colors.setColor(QPalette::Base, Palette::white());
  colors.setColor(QPalette::AlternateBase, Palette::boxBackground());
  colors.setColor(QPalette::WindowText, Palette::ink());
  colors.setColor(QPalette::Text, Palette::ink());
  colors.setColor(QPalette::ButtonText, Palette::ink());
  colors.setColor(QPalette::Button, Palette::white());
  colors.setColor(QPalette::Highlight, Palette::red());
  colors.setColor(QPalette::HighlightedText, Palette::white());
  colors.setColor(QPalette::ToolTipBase, Palette::ink());
  colors.setColor(QPalette::ToolTipText, Palette::white());
  colors.setColor(QPalette::PlaceholderText, Palette::mutedGrey());
  colors.setColor(QPalette::Link, Palette::blue());
  QApplication::setPalette(colors);
}

}  // namespace zorvane::shell
