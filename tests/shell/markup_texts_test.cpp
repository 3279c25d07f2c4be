// Texts from the project folder, from programs and from servers that look like markup are shown
// as they are, never drawn as markup: every page of the window, its dialogs and its tooltips
// over a project whose names, reasons, notes, steps, codes and account names are all markup; a
// report that fails to load with markup in the quoted input; and the failure texts of a program
// and of the update server's error page.

#include "project_fixture.h"

#include "integrations/failure_text.h"
#include "integrations/update_error.h"
#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/notice_toast.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/settings/settings_page.h"
#include "screens/stock_detail/show_shadow_detail.h"
#include "screens/stock_detail/stock_detail_dialog.h"
#include "screens/table/painted_row_list.h"
#include "shell/dashboard_screen.h"
#include "shell/header_status.h"
#include "shell/top_nav.h"
#include "store/json_file.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::ProjectFixture;
using testing::waitFor;

// The injected markup: a red heading around texts, bold around codes.
std::string _markupHeading(const std::string& text) {
  // Wrapping text in a styled heading gives markup that a widget would render if it treated the
  // text as rich; for example, "abc" becomes "<h1 style='color:red'>abc</h1>".
  return "<h1 style='color:red'>" + text + "</h1>";
}
std::string _markupBold(const std::string& text) { return "<b>" + text + "</b>"; }

// Detection is by substring only. It looks for the opening forms that _markupHeading and
// _markupBold write, so escaped text such as "&lt;b&gt;" does not count as carrying a tag.
bool _carriesInjectedTag(const QString& text) {
  return text.contains(QStringLiteral("<h1")) || text.contains(QStringLiteral("<b>"));
}

// What a reader sees in a tooltip: Qt draws it as markup exactly when it looks like markup.
QString _shownToolTip(const QString& toolTip) {
  // Text that Qt would not treat as rich is returned untouched. Only text it would render is
  // parsed as HTML and reduced to what appears on screen, so "<b>x</b>" reads as "x".
  if (!Qt::mightBeRichText(toolTip)) {
    return toolTip;
  }
  QTextDocument document;
  document.setHtml(toolTip);
  return document.toPlainText();
}

// A tooltip counts as a fault only when Qt would render it as rich text and it still holds an
// injected tag. An escaped tooltip fails one of the two tests.
bool _toolTipDrawsInjectedMarkup(const QString& toolTip) {
  return Qt::mightBeRichText(toolTip) && _carriesInjectedTag(toolTip);
}

// Follows how a label picks its format. PlainText never renders markup, any format other than
// AutoText always does, and AutoText decides with Qt::mightBeRichText on the current text.
bool _labelDrawsInjectedMarkup(const QLabel& label) {
  if (label.textFormat() == Qt::PlainText) {
    return false;
  }
  const bool rich = label.textFormat() != Qt::AutoText || Qt::mightBeRichText(label.text());
  return rich && _carriesInjectedTag(label.text());
}

// Prefixes the widget's class name, so each fault in the report shows which kind of widget drew
// it.
QString _describeWidget(const QWidget& widget, const QString& text) {
  return QString::fromUtf8(widget.metaObject()->className()) + QStringLiteral(": ") + text;
}

// What walks over widgets found: texts drawn as markup (faults, each named once), and how many
// tooltips show injected markup literally, as text (proof that data reached them).
struct MarkupFindings {
  // A set, so the same fault found again on a later page or hover is reported once.
  std::set<QString> drawnAsMarkup;
  // Literal counts for widgets' own tooltips and for row tooltips. The tests require both to be
  // above zero, because an empty fault set proves nothing if no markup ever reached a tooltip.
  int literalWidgetToolTips = 0;
  int literalRowToolTips = 0;

  // Joins the faults one per line to serve as the failure message of an expectation.
  std::string faults() const {
    std::string text;
    for (const QString& fault : drawnAsMarkup) {
      text += fault.toStdString() + '\n';
    }
    return text;
  }

  // Rendered markup is recorded as a fault. Otherwise, a displayed text that still shows an
  // injected tag raises the given counter. Tooltips without injected content change nothing.
  void checkToolTip(const QWidget& widget, const QString& toolTip, int& literalCount) {
    if (_toolTipDrawsInjectedMarkup(toolTip)) {
      drawnAsMarkup.insert(_describeWidget(widget, QStringLiteral("tooltip ") + toolTip));
    } else if (_carriesInjectedTag(_shownToolTip(toolTip))) {
      ++literalCount;
    }
  }

  // Hovers the first rows of a list whose rows give their own tooltips, across the row's width
  // (a row's tooltip can depend on the column under the pointer).
  void hoverRows(screens::table::PaintedRowList& list) {
    // At most six rows, hovered every 12 pixels starting 2 pixels in from the left edge. A row 400
    // pixels wide gets about 33 hovers.
    constexpr int kRowsHovered = 6;
    constexpr int kStep = 12;
    for (int row = 0; row < std::min(list.rowCount(), kRowsHovered); ++row) {
      const QRect rect = list.rowRect(row);
      for (int x = rect.left() + 2; x < rect.right(); x += kStep) {
        const QPoint pos(x, rect.center().y());
        // A synthetic tooltip event, with the viewport position and its global counterpart, runs
        // the list's own tooltip handling as a real pointer would.
        QHelpEvent help(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &help);
        // The text is read back from QToolTip, so the check sees what the list actually put on
        // screen.
        if (QToolTip::isVisible()) {
          checkToolTip(list, QToolTip::text(), literalRowToolTips);
        }
      }
    }
    // Hides the last tooltip so it does not carry over into the next list or page that is
    // inspected.
    QToolTip::hideText();
  }

  void inspect(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns descendants only, so the root is prepended to be checked as well.
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
      if (auto* label = qobject_cast<QLabel*>(widget); label && _labelDrawsInjectedMarkup(*label)) {
        drawnAsMarkup.insert(_describeWidget(*widget, label->text()));
      }
      checkToolTip(*widget, widget->toolTip(), literalWidgetToolTips);
      auto* list = dynamic_cast<screens::table::PaintedRowList*>(widget);
      // Only visible lists are hovered. The page loop calls this once per selected page, so each
      // page's lists get hovered while that page is shown.
      if (list != nullptr && list->isVisible()) {
        hoverRows(*list);
      }
    }
  }
};

// The fields of the pipeline's and the application's files that carry texts shown to the user.
const std::set<std::string> kMarkupTextKeys = {
    // Stocks, positions, watchlist entries and accounts.
    "name", "note", "scan_reasons", "flags", "position_hint", "broker", "level",
    // The pipeline's steps and failures, the exit rules.
    "current_step", "summary", "error", "last_error", "best_rule",
    // The configuration.
    "risk_style", "tonghuashun_app_name"};

// Marks a string value, or each string in an array, recursing through nested arrays. Numbers,
// booleans, null and objects are left as they are.
void _markStrings(store::Json& value) {
  if (value.is_string()) {
    value = _markupHeading(value.get<std::string>());
  } else if (value.is_array()) {
    for (store::Json& item : value) {
      _markStrings(item);
    }
  }
}

// Puts markup around every text of `value`, bold around codes; the exit rules are named by
// their keys, so those are renamed too.
void _markTexts(store::Json& value) {
  // Arrays are walked element by element. Scalars reached outside the listed keys are left
  // unmarked.
  if (value.is_array()) {
    for (store::Json& item : value) {
      _markTexts(item);
    }
    return;
  }
  if (!value.is_object()) {
    return;
  }
  // A string "code" gets bold, a listed text key gets its strings marked, a "rules" object gets
  // its keys renamed, and anything else is searched deeper. A listed key holding an object is not
  // searched further.
  for (auto& [key, member] : value.items()) {
    if (key == "code" && member.is_string()) {
      member = _markupBold(member.get<std::string>());
    } else if (kMarkupTextKeys.contains(key)) {
      _markStrings(member);
    } else if (key == "rules" && member.is_object()) {
      // Builds a new object with renamed keys and the same figures, then swaps it in. For example,
      // {"r1": {...}} becomes {"<h1 style='color:red'>r1</h1>": {...}}.
      store::Json renamed = store::Json::object();
      for (auto& [rule, figures] : member.items()) {
        renamed[_markupHeading(rule)] = figures;
      }
      member = std::move(renamed);
    } else {
      _markTexts(member);
    }
  }
}

// Each test writes into the fixture's project before a screen is built over it.
class MarkupTextsTest : public ::testing::Test {
 protected:
  // Turns off the disclaimer requirement and uses a launcher that always returns an empty string,
  // then waits up to 60 seconds for the first load. EXPECT rather than ASSERT means the screen is
  // returned even after a timeout.
  std::unique_ptr<DashboardScreen> loadedScreen() {
    DashboardController::Options options;
    options.root = project_.rootText();
    options.requireDisclaimer = false;
    options.launcher = [](const integrations::LaunchCommand&) { return QString(); };
    auto screen = std::make_unique<DashboardScreen>(std::move(options));
    screen->resize(1400, 900);
    screen->show();
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller()->loading(); }, 60000));
    return screen;
  }

  // The demo project with every text of its reports, its history, the positions and the
  // accounts in markup, and a pipeline that is running a long-named step after a failed one.
  void writeMarkupProject() {
    // The demo project is regenerated with --reset. A nonzero exit ends this method through the
    // ASSERT.
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral(ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py"),
                                 project_.root(), QStringLiteral("--reset")}),
              0);
    // The status is edited before the loop below marks its file. That way the running step,
    // last_error and the failed step's error set here are wrapped in markup as well.
    store::Json status = store::readJsonFile(project_.rootText() + kStatusFile);
    status["status"] = "running";
    status["current_step"] = "影子评分：正在为影子池的四十只候选逐一计算买点、不追高线和失效价";
    status["last_error"] = "评分模型输入缺失";
    // Marks the third step as failed with its error, so the status holds a failed step and a
    // running one together.
    status["steps"][2]["status"] = "failed";
    status["steps"][2]["error"] = "评分模型输入缺失：data-cache/candidates/fused_candidates.json";
    store::writeJsonFile(project_.rootText() + kStatusFile, status);
    // Each file is read whole, marked and written back in place.
    for (const char* file : {"/reports/latest/market_scan_shadow.json", kStatusFile,
                             "/reports/latest/stock_terminal.latest.json",
                             "/reports/latest/recommendation_effectiveness.json",
                             "/data-cache/manual-trading/manual_positions.json",
                             "/data-cache/app/user_accounts.json"}) {
      store::Json document = store::readJsonFile(project_.rootText() + file);
      _markTexts(document);
      store::writeJsonFile(project_.rootText() + file, document);
    }
    // The history holds one JSON record per line, so each line is parsed and marked on its own.
    // Empty lines, such as the one after the final newline, are dropped, and every kept record
    // ends with a newline.
    const QString history = QStringLiteral("/data-cache/market-scan-shadow/recommendations.jsonl");
    QByteArray marked;
    for (const QByteArray& line : project_.read(history).split('\n')) {
      if (line.isEmpty()) {
        continue;
      }
      store::Json record = store::Json::parse(line.toStdString());
      _markTexts(record);
      marked += QByteArray::fromStdString(record.dump()) + '\n';
    }
    project_.write(history, marked);
  }

  // Finds the header label whose text equals HeaderStatus::secondLineText. Returns null when no
  // ElidedLabel matches.
  static screens::ElidedLabel* statusSecondLine(DashboardScreen& screen) {
    HeaderStatus* status = screen.topNav()->headerStatus();
    for (auto* label : status->findChildren<screens::ElidedLabel*>()) {
      if (label->text() == status->secondLineText()) {
        return label;
      }
    }
    return nullptr;
  }

  // Path relative to the project root; it is joined to rootText() wherever it is used.
  static constexpr const char* kStatusFile = "/reports/latest/pipeline_status.json";

  // Both tests and loadedScreen read and write this project.
  ProjectFixture project_;
};

TEST(PlainToolTip, ShowsEveryTextLiterallyAndLeavesPlainTextAlone) {
  const struct {
    const char* name;
    QString text;
    bool unchanged;
  } cases[] = {
      {"empty", QString(), true},
      {"plain", QStringLiteral("xdg-open: not found in PATH"), true},
      {"lines", QStringLiteral("胜率95%区间 40%~60%\n样本 120"), true},
      {"comparison", QStringLiteral("涨幅 < 2%"), true},
      {"comparison Qt reads as a tag", QStringLiteral("a < b > c"), false},
      {"heading", QStringLiteral("<h1 style='color:red'>贵州茅台</h1>"), false},
      {"bold after text", QStringLiteral("HTTP 502: <html><b>Bad Gateway</b>"), false},
      {"entity", QStringLiteral("&lt;b&gt; 不是标签"), false},
      {"markup with lines and spaces", QStringLiteral("<b>x</b>  两个空格\n第二行 &amp;"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString toolTip = screens::plainToolTip(c.text);
    // Input Qt would already show as plain text must come back byte for byte. Input it would read
    // as markup, such as "a < b > c" or an entity, may be altered, but its displayed form checked
    // next must still equal the input.
    if (c.unchanged) {
      EXPECT_EQ(toolTip.toStdString(), c.text.toStdString());
    }
    EXPECT_EQ(_shownToolTip(toolTip).toStdString(), c.text.toStdString());
  }
}

TEST_F(MarkupTextsTest, EveryPageShowsMarkupInDataAsText) {
  // The project is marked before the screen exists, so the first snapshot already carries markup.
  writeMarkupProject();
  auto screen = loadedScreen();
  ASSERT_EQ(screen->loadErrorView(), nullptr);
  const auto snapshot = screen->controller()->snapshot();
  ASSERT_FALSE(snapshot->shadowRows.empty());
  // Shows that marking reached the loaded data and not just the files: the first pool row's code
  // starts with the bold tag.
  ASSERT_TRUE(snapshot->shadowRows[0].code.starts_with("<b>"));

  MarkupFindings findings;
  // Selects each page in turn and inspects the whole screen. Header and navigation widgets are
  // checked on every page, and each page's lists are hovered while that page is visible.
  for (screens::AppPage page : screens::kAppPages) {
    SCOPED_TRACE(screens::appPageName(page));
    screen->controller()->selectPage(page);
    QWidget* shown = screen->body()->pageWidget(page);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->isVisible(); }));
    QApplication::processEvents();
    findings.inspect(*screen);
  }
  EXPECT_TRUE(findings.drawnAsMarkup.empty()) << findings.faults();
  // Both counts must be positive, so that a clean result means markup was shown as text rather
  // than never shown.
  EXPECT_GT(findings.literalWidgetToolTips, 0);
  EXPECT_GT(findings.literalRowToolTips, 0);

  // The running step reaches the header's status line; cut there, it is read in full in the
  // tooltip, as text.
  screens::ElidedLabel* second = statusSecondLine(*screen);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->text().contains(QStringLiteral("<h1 style='color:red'>影子评分")))
      << second->text().toStdString();
  // Only an elided label makes the tooltip the sole place where the full running step is read,
  // which the next line compares.
  ASSERT_TRUE(second->isElided());
  EXPECT_EQ(_shownToolTip(second->toolTip()).toStdString(), second->text().toStdString());

  // The detail dialog of the pool's first candidate.
  QPointer<screens::StockDetailDialog> detail = screens::showShadowDetail(
      screen.get(), *snapshot, snapshot->shadowRows[0], 1, QStringLiteral("买点内"), nullptr);
  ASSERT_FALSE(detail.isNull());
  // Separate findings per dialog, so a failure message names only that dialog's faults.
  MarkupFindings detailFindings;
  detailFindings.inspect(*detail);
  EXPECT_TRUE(detailFindings.drawnAsMarkup.empty()) << detailFindings.faults();
  detail->close();

  // The dialogs opened on positions, watchlist entries and accounts.
  const screens::PageActions& actions = screen->controller()->pageActions();
  const store::AppAccount active = snapshot->activeAccount();
  ASSERT_FALSE(snapshot->positions.empty());
  ASSERT_FALSE(active.watchlist.empty());
  // The account dialogs below open on the second account in settings.
  ASSERT_GE(snapshot->settings.accounts.size(), 2u);
  const store::AppAccount other = snapshot->settings.accounts[1];
  // Each opener raises one dialog. The dialog is caught through dialogOpened and then closed with
  // reject.
  const std::vector<std::pair<const char*, std::function<void()>>> openers = {
      {"edit position", [&] { actions.editHolding(snapshot->positions[0]); }},
      {"delete position", [&] { actions.deleteHolding(snapshot->positions[0]); }},
      {"edit watchlist entry", [&] { actions.editWatchlistItem(active.watchlist[0]); }},
      {"delete watchlist entry", [&] { actions.deleteWatchlistItem(active.watchlist[0]); }},
      {"edit account", [&] { actions.editAccount(other); }},
      {"delete account", [&] { actions.deleteAccount(other); }},
  };
  for (const auto& [name, open] : openers) {
    SCOPED_TRACE(name);
    // QPointer turns null if the dialog is destroyed, so the check after open() also catches a
    // dialog that is already gone.
    QPointer<QDialog> dialog;
    // The connection exists only around open(), so each iteration catches just the dialog its own
    // opener raises.
    const auto connection =
        QObject::connect(screen->controller(), &DashboardController::dialogOpened,
                         [&](QDialog* opened) { dialog = opened; });
    open();
    QObject::disconnect(connection);
    ASSERT_FALSE(dialog.isNull());
    MarkupFindings dialogFindings;
    dialogFindings.inspect(*dialog);
    EXPECT_TRUE(dialogFindings.drawnAsMarkup.empty()) << dialogFindings.faults();
    dialog->reject();
  }
}

TEST_F(MarkupTextsTest, AReportThatFailsToLoadQuotesItsMarkupAsText) {
  project_.writeAcceptedSettings();
  // An unescaped line break inside a string: the decoder quotes the string read so far.
  project_.write(
      "/reports/latest/market_scan_shadow.json",
      "{\"top_rows\": [{\"code\": \"600519\", \"name\": \"<h1 style='color:red'>贵州茅台\n");
  // The unterminated string makes the report load fail, and the screen shows its load error view.
  auto screen = loadedScreen();
  ASSERT_NE(screen->loadErrorView(), nullptr);
  screens::ElidedLabel* second = statusSecondLine(*screen);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(second->text().contains(QStringLiteral("<h1 style='color:red'>")))
      << second->text().toStdString();
  ASSERT_TRUE(second->isElided());
  EXPECT_EQ(_shownToolTip(second->toolTip()).toStdString(), second->text().toStdString());

  // The whole screen, including the load error view, is inspected for the quoted markup.
  MarkupFindings findings;
  findings.inspect(*screen);
  EXPECT_TRUE(findings.drawnAsMarkup.empty()) << findings.faults();
}

TEST_F(MarkupTextsTest, FailureTextsOfProgramsAndServersAreShownAsText) {
  project_.writeAcceptedSettings();
  // The program's own message carries both injected tags. The launcher returns it as the detail of
  // a FailureText whose summary is plain.
  const QString programText =
      QStringLiteral("<b>xdg-open</b>: <h1 style='color:red'>not found</h1>");
  const QString errorPage = QStringLiteral(
      "HTTP 502: <html><b>Bad Gateway</b>, uri = https://update.test/update/manifest");

  DashboardController::Options options;
  options.root = project_.rootText();
  // Every launch fails with this FailureText, so the first case's attempt to open the reports
  // folder ends in failure.
  options.launcher = [programText](const integrations::LaunchCommand&) {
    return integrations::FailureText(QStringLiteral("找不到程序 xdg-open"), programText);
  };
  DashboardScreen screen(std::move(options));
  screen.resize(1400, 900);
  screen.show();
  screen.start();
  ASSERT_TRUE(waitFor([&] { return !screen.controller()->loading(); }));

  // Each case makes one operation fail and names the widget whose tooltip must display that case's
  // detail text exactly, as text.
  const struct {
    const char* name;
    std::function<void()> fail;
    std::function<QWidget*()> holder;
    QString detail;
  } cases[] = {
      {"a program's own message behind the status line",
       [&] { screen.controller()->_openReportsFolder(*screen.controller()->snapshot()); },
       [&] { return static_cast<QWidget*>(screen.topNav()->headerStatus()); }, programText},
      {"the update server's error page behind the failure notice",
       [&] {
         // The settings page is selected before it is looked up. The replacement update tool is
         // installed on it and run as tool 0.
         screen.controller()->selectPage(screens::AppPage::settings);
         auto* settings = screen.findChild<screens::SettingsPage*>();
         ASSERT_NE(settings, nullptr);
         screens::ProductTools tools;
         tools.checkForUpdate = screens::AsyncTool([errorPage] {
           // A promise started, given an exception and finished yields a future that has already
           // failed with UpdateError, without reaching any server.
           QPromise<QString> promise;
           promise.start();
           promise.setException(std::make_exception_ptr(integrations::UpdateError(errorPage)));
           promise.finish();
           return promise.future();
         });
         settings->setTools(tools);
         settings->runTool(0);
         // The notice's tooltip is checked only once its text shows the failure prefix.
         ASSERT_TRUE(waitFor(
             [&] { return screen.notice()->text().startsWith(QStringLiteral("操作失败：")); }));
       },
       [&] { return static_cast<QWidget*>(screen.notice()); }, errorPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    QWidget* holder = c.holder();
    // The tooltip must not render the tags, and its displayed text must equal the raw detail.
    // Dropping the detail and rendering it both fail.
    EXPECT_FALSE(_toolTipDrawsInjectedMarkup(holder->toolTip())) << holder->toolTip().toStdString();
    EXPECT_EQ(_shownToolTip(holder->toolTip()).toStdString(), c.detail.toStdString());
    MarkupFindings findings;
    findings.inspect(*holder);
    EXPECT_TRUE(findings.drawnAsMarkup.empty()) << findings.faults();
  }
}

}  // namespace
}  // namespace zorvane::shell
