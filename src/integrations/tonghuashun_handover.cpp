/*
 * Hands shadow rows to the Tonghuashun trading client in three ways: a tab-separated export file,
 * stock codes on the clipboard, or codes on the clipboard plus starting the client through a
 * ProgramLauncher. Pure text builders filter codes, clean names and phrase the notices; the three
 * actions use them. Each action returns a QFuture<void> that finishes once its outcome is
 * reported. Only the export's file write runs off the UI thread; its continuation runs on the
 * application object's thread, where it sets the clipboard and notifies. Reports reach `notify`
 * only while the screen object still exists, which a QPointer tracks.
 */
#include "integrations/tonghuashun_handover.h"

#include "screens/page/error_text.h"
#include "screens/page/qt_text.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/json_file.h"
#include "store/project_layout.h"
#include "store/text_formats.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace zorvane::integrations {

namespace {


// The 1-based rank of `row` in `pool`: when `row` lies inside `pool`'s array, its offset plus one
// (pool[4] gives 5) without a search; otherwise the first row comparing equal, and 0 when there is
// none.
std::size_t _rankOf(std::span<const store::ShadowRow> pool, const store::ShadowRow& row) {
  const store::ShadowRow* begin = pool.data();
  const store::ShadowRow* end = begin + pool.size();
  // std::less gives a total order even for pointers into different arrays.
  std::less<const store::ShadowRow*> before;
  if (!before(&row, begin) && before(&row, end)) {
    return static_cast<std::size_t>(&row - begin) + 1;
  }
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (pool[i] == row) {
      return i + 1;
    }
  }
  return 0;
}

// An already finished future, so the synchronous actions return the same type as the export.
QFuture<void> _finished() {
  QPromise<void> promise;
  promise.start();
  promise.finish();
  return promise.future();
}

// Nothing is reported once the screen is destroyed or when no callback was given.
void _report(const QPointer<QObject>& screen, const Notify& notify, const QString& text,
             const QString& detail = QString()) {
  if (screen && notify) {
    notify(text, detail);
  }
}

void _setClipboard(const QString& text) {
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

}  // namespace

QString tonghuashunExportDirectory(const std::string& root) {
  return screens::toQString(store::ProjectLayout(root).exportsDir());
}

QString tonghuashunExportFileName(std::size_t rowCount) {
  return QStringLiteral("tonghuashun_shadow_top%1.txt").arg(rowCount);
}

// A code is 1 to 16 ASCII letters, digits or '.'; anything else (empty, 17 characters, a tab or a
// newline) is left out of both the file and the clipboard, so a code can never break a line or a
// field.
bool isHandOverCode(std::string_view code) {
  constexpr std::size_t kMaxLength = 16;
  if (code.empty() || code.size() > kMaxLength) {
    return false;
  }
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
  });
}

// Control characters (tab and newline among them) and line or paragraph separators become spaces,
// so "A\tB" becomes "A B" and a name stays one field on one line.
std::string handOverName(std::string_view name) {
  QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (QChar& c : text) {
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph) {
      c = QLatin1Char(' ');
    }
  }
  return text.toStdString();
}

// One line per row with a valid code: code, name, "#rank", score with 2 decimals, separated by
// tabs, with no newline after the last line. The rank is taken from the whole pool, so a row third
// in the pool shows "#3" even when it is the first of `rows`. `first` keeps skipped rows from
// leaving empty lines.
std::string tonghuashunExportText(std::span<const store::ShadowRow> pool,
                                  std::span<const store::ShadowRow> rows) {
  std::string text;
  bool first = true;
  for (const store::ShadowRow& row : rows) {
    if (!isHandOverCode(row.code)) {
      continue;
    }
    if (!first) {
      text += '\n';
    }
    first = false;
    text += row.code;
    text += '\t';
    text += handOverName(row.name);
    text += "\t#";
    text += std::to_string(_rankOf(pool, row));
    text += '\t';
    text += store::formatNumber(row.score, 2);
  }
  return text;
}

QString tonghuashunClipboardText(std::span<const store::ShadowRow> rows) {
  QStringList codes;
  codes.reserve(static_cast<qsizetype>(rows.size()));
  for (const store::ShadowRow& row : rows) {
    if (isHandOverCode(row.code)) {
      codes << screens::toQString(row.code);
    }
  }
  return codes.join(QLatin1Char('\n'));
}

QString exportDoneMessage(const QString& path) {
  return QStringLiteral("已导出同花顺自选文件：") + path;
}

QString copyDoneMessage(std::size_t rowCount) {
  return QStringLiteral("已复制 %1 只股票代码，可粘贴到同花顺自选股").arg(rowCount);
}

QString openTriedMessage(const QString& codeText, const QString& appName) {
  if (!codeText.trimmed().isEmpty()) {
    return QStringLiteral("已复制 ") + codeText + QStringLiteral("，并尝试打开") + appName;
  }
  return QStringLiteral("已尝试打开") + appName;
}

QString openFailedMessage(const QString& appName, const QString& reason) {
  return QStringLiteral("打开") + appName + QStringLiteral("失败：") + reason;
}

// Paths and texts are built here on the calling thread, so the worker captures only copies and
// never the `rows` span. The shared promise lets the continuation finish `done` after the notice
// has been given.
QFuture<void> exportShadowRowsForTonghuashun(QObject* screen,
                                             std::shared_ptr<const snapshot::DashboardSnapshot> snapshot,
                                             std::span<const store::ShadowRow> rows,
                                             Notify notify) {
  const QString directory = tonghuashunExportDirectory(snapshot->root);
  const QString path = directory + QLatin1Char('/') + tonghuashunExportFileName(rows.size());
  const std::string text = tonghuashunExportText(snapshot->shadowRows, rows);
  const QString clipboardText = tonghuashunClipboardText(rows);

  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  QPointer<QObject> guard(screen);

  // Exceptions are caught inside the worker and turned into text, since the future carries only a
  // QString.
  QFuture<QString> written = QtConcurrent::run([root = snapshot->root, directory, path, text]() -> QString {
    try {
      std::filesystem::create_directories(std::filesystem::path(directory.toStdString()));
      store::writeFileAtomically(path.toStdString(), text, {.linksWithin = root});
      return {};
    } catch (const std::exception& error) {
      return screens::errorText(error);
    }
  });
  // A null text is success; a failure's text is never null, though it may be empty.
  written.then(qApp, [promise, guard, notify, path, clipboardText](const QString& failure) {
    // The clipboard is set only after the file has been written, and only on success.
    if (failure.isNull()) {
      _setClipboard(clipboardText);
      _report(guard, notify, exportDoneMessage(QDir::toNativeSeparators(path)));
    } else {
      _report(guard, notify, QStringLiteral("导出同花顺自选文件失败：") + failure, failure);
    }
    promise->finish();
  });
  return done;
}

QFuture<void> copyShadowRowsForTonghuashun(QObject* screen,
                                           std::span<const store::ShadowRow> rows,
                                           Notify notify) {
  QPointer<QObject> guard(screen);
  const QString codes = tonghuashunClipboardText(rows);
  _setClipboard(codes);
  // The count is derived from the joined text: "600000\n000001" holds one '\n' and gives 2; an
  // empty text gives 0 rather than 1.
  _report(guard, notify, copyDoneMessage(codes.isEmpty() ? 0 : codes.count(QLatin1Char('\n')) + 1));
  return _finished();
}

// The clipboard is set only when `codeText` has more than blanks. A null launcher starts nothing
// and yields a failure, which is reported like a failed start.
QFuture<void> openInTonghuashun(QObject* screen, const QString& codeText, const QString& appName,
                                Notify notify, const ProgramLauncher& launcher) {
  QPointer<QObject> guard(screen);
  if (!codeText.trimmed().isEmpty()) {
    _setClipboard(codeText);
  }
  const FailureText failure = launcher ? launcher(tonghuashunLaunchCommand(appName))
                                       : FailureText(QStringLiteral("未指定启动方式"));
  if (failure.isEmpty()) {
    _report(guard, notify, openTriedMessage(codeText, appName));
  } else {
    // A failure always carries a reason to read in the notice's tooltip: the system's text, or
    // the refusal itself.
    _report(guard, notify, openFailedMessage(appName, failure.text),
            failure.detail.isEmpty() ? failure.text : failure.detail);
  }
  return _finished();
}

}  // namespace zorvane::integrations
