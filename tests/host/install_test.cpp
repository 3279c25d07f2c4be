// `cmake --install` of this build into a scratch prefix: the two programs and, on Linux, the
// desktop entry, the icon in every hicolor size and the AppStream metainfo, each one valid for
// the freedesktop tools when they are present.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kAppId = QStringLiteral("io.zorvane.Zorvane");

struct ProcessResult {
  int exitCode = -1;
  QString output;
};

ProcessResult run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    return {-1, QStringLiteral("did not run: ") + program};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll())};
}

// One install per test program run, shared by the tests below.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QString build = QStringLiteral(ZORVANE_BINARY_DIR);
    if (!QFileInfo::exists(build + QStringLiteral("/src/zorvane")) ||
        !QFileInfo::exists(build + QStringLiteral("/src/zorvane-cli"))) {
      return;
    }
    prefix_ = new QTemporaryDir;
    installed_ = new ProcessResult(run(QStringLiteral("cmake"), {QStringLiteral("--install"), build, QStringLiteral("--prefix"),
                                                       prefix_->path()}));
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installed_;
    prefix_ = nullptr;
    installed_ = nullptr;
  }
  void SetUp() override {
    // Programs that were not built fail the test: a broken build must not pass.
    ASSERT_NE(installed_, nullptr) << "zorvane and zorvane-cli are not built";
    ASSERT_EQ(installed_->exitCode, 0) << installed_->output.toStdString();
  }

  static QString installed(const QString& relative) { return prefix_->path() + QLatin1Char('/') + relative; }

  static inline QTemporaryDir* prefix_ = nullptr;
  static inline ProcessResult* installed_ = nullptr;
};

TEST_F(InstallTest, PlacesBothProgramsAsExecutables) {
  for (const QString& program : {QStringLiteral("bin/zorvane"), QStringLiteral("bin/zorvane-cli")}) {
    const QFileInfo info(installed(program));
    EXPECT_TRUE(info.isFile()) << program.toStdString();
    EXPECT_TRUE(info.isExecutable()) << program.toStdString();
  }
}

#if defined(Q_OS_LINUX)
TEST_F(InstallTest, DesktopEntryNamesTheInstalledProgramAndIcon) {
  QFile file(installed(QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  // Keys of the [Desktop Entry] group (the file is UTF-8; values are not unescaped here).
  QMap<QString, QString> keys;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.front(), QStringLiteral("[Desktop Entry]"));
  for (const QString& line : lines) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0 && !line.startsWith(QLatin1Char('#'))) {
      keys.insert(line.left(equals), line.mid(equals + 1));
    }
  }
  EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(keys.value(QStringLiteral("Name")), QStringLiteral("Zorvane"));
  EXPECT_FALSE(keys.value(QStringLiteral("GenericName")).isEmpty());
  EXPECT_EQ(keys.value(QStringLiteral("GenericName[zh_CN]")), QStringLiteral("A股影子推荐看板"));
  EXPECT_EQ(keys.value(QStringLiteral("Icon")), kAppId);
  EXPECT_EQ(keys.value(QStringLiteral("Categories")), QStringLiteral("Office;Finance;"));
  // Exec names a program that the install placed in bin/.
  const QString exec = keys.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
  EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/") + exec)).isExecutable()) << exec.toStdString();
}

TEST_F(InstallTest, IconInEveryHicolorSizeAndAsSvg) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString file = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId +
                                   QStringLiteral(".png"));
    const QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_EQ(image.size(), QSize(size, size)) << file.toStdString();
    // The mark's red fills the centre of the left edge; the corners are transparent.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    const QColor edge = image.pixelColor(size / 8, size / 2);
    EXPECT_GT(edge.red(), 150) << size;
    EXPECT_LT(edge.green(), 80) << size;
  }
  QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST_F(InstallTest, FreedesktopValidatorsAcceptTheDesktopEntryAndMetainfo) {
  const QString entry = installed(QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"));
  const QString metainfo = installed(QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"));
  ASSERT_TRUE(QFileInfo::exists(metainfo));
  const QString desktopValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
  if (desktopValidate.isEmpty() && appstream.isEmpty()) {
    GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
  }
  if (!desktopValidate.isEmpty()) {
    const ProcessResult result = run(desktopValidate, {entry});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.trimmed().isEmpty()) << result.output.toStdString();  // no hints either
  }
  if (!appstream.isEmpty()) {
    const ProcessResult result = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // The metainfo's launchable is the desktop entry installed beside it.
    QFile xml(metainfo);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().contains(("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>").toUtf8()));
  }
}
#endif

}  // namespace
