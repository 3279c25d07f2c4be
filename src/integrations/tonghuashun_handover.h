#pragma once

// Handing shadow candidates over to the Tonghuashun trading client: a code file, the clipboard,
// and starting the client. Each operation reports its outcome through `notify` (the window's
// transient bottom notice), but only while `screen` still exists.

#include "integrations/notify.h"
#include "integrations/program_launcher.h"
#include "store/shadow_row.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::integrations {

// The project layout's exportsDir() under `root`.
QString tonghuashunExportDirectory(const std::string& root);
// "tonghuashun_shadow_top" + N + ".txt".
QString tonghuashunExportFileName(std::size_t rowCount);

// Whether a code may be handed to the client: 1 to 16 ASCII letters, digits or "." ("600519",
// "600519.SH", "sh600519"). A code from the pipeline with a blank, tab or line break in it would
// add lines or columns to a file another program imports.
bool isHandOverCode(std::string_view code);
// The name with every control character (tabs and line breaks included) and line or paragraph
// separator replaced by a blank.
std::string handOverName(std::string_view name);

// One line per row whose code passes isHandOverCode (other rows are left out): code TAB name (as
// handOverName gives it) TAB "#rank" TAB score (two decimals, "-" for 0), joined by
// line feeds without a trailing one. The rank is the row's 1-based position in `pool`: a row
// that lies inside `pool` keeps its own position; otherwise the first equal row counts (0 when
// there is none).
std::string tonghuashunExportText(std::span<const store::ShadowRow> pool,
                                  std::span<const store::ShadowRow> rows);

// The codes that pass isHandOverCode joined by line feeds, no trailing line feed.
QString tonghuashunClipboardText(std::span<const store::ShadowRow> rows);

// "已导出同花顺自选文件：" + path.
QString exportDoneMessage(const QString& path);
// "已复制 N 只股票代码，可粘贴到同花顺自选股".
QString copyDoneMessage(std::size_t rowCount);
// With a code: "已复制 CODE，并尝试打开APP"; without: "已尝试打开APP".
QString openTriedMessage(const QString& codeText, const QString& appName);
// "打开APP失败：" + reason (the reason's system text goes along as the notice's detail).
QString openFailedMessage(const QString& appName, const QString& reason);

// Writes the code file for `rows` (normally the first ten of the snapshot's pool), atomically
// and off the UI thread, then puts the codes on the clipboard and shows where the file went.
// A failed write leaves the clipboard alone and shows "导出同花顺自选文件失败：" + reason.
// The future finishes once the outcome has been reported (or dropped for a closed screen).
QFuture<void> exportShadowRowsForTonghuashun(QObject* screen,
                                             std::shared_ptr<const snapshot::DashboardSnapshot> snapshot,
                                             std::span<const store::ShadowRow> rows,
                                             Notify notify);

// Puts the rows' codes on the clipboard and reports the count.
QFuture<void> copyShadowRowsForTonghuashun(QObject* screen,
                                           std::span<const store::ShadowRow> rows,
                                           Notify notify);

// Copies `codeText` first when it holds more than white space, then starts the client named
// `appName` (see tonghuashunLaunchCommand) without waiting for it.
QFuture<void> openInTonghuashun(QObject* screen, const QString& codeText, const QString& appName,
                                Notify notify,
                                const ProgramLauncher& launcher = startDetachedProgram);

}  // namespace zorvane::integrations
