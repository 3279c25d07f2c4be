#include "shell/zorvane_app.h"

#include "screens/report/material_icons.h"
#include "screens/report/palette.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>

namespace zorvane::shell {

using report::Palette;

void ZorvaneApp::configure(QApplication& app) {
  QApplication::setApplicationName(title());
  QApplication::setApplicationDisplayName(title());
  QApplication::setApplicationVersion(QStringLiteral("0.3.0"));
  // Every text is built in; numbers are formatted by the core, never by the locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
  }
  // Texts that ask for the design family by name get the Simplified Chinese forms where it is
  // missing (everywhere but macOS).
  QFont::insertSubstitutions(QStringLiteral("PingFang SC"), {QStringLiteral("Noto Sans CJK SC")});
  app.setFont(Palette::font(13));
  report::MaterialIcons::load();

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
