/*
 * Runs each user edit as a dialog followed by a queued write. Editors go through _editThenWrite,
 * deletions through _confirmThenWrite, and dialog-less changes go straight to runChange; all of
 * them end in ChangeQueue::enqueue. Each queued lambda captures the values it needs and a copy of
 * the clock, and it receives the repository only when the queue runs it. A successful write calls
 * hooks_.reload, or quietReload for recorded firings. Queue failures are re-emitted as failed, and
 * a refusal over a damaged own file offers a restore. Every dialog is created on the heap and
 * deleted with deleteLater once it finishes.
 */
#include "shell/edit_flows.h"

#include "screens/backups/restore_dialog.h"
#include "screens/editors/account_editor_dialog.h"
#include "screens/editors/alert_rule_editor_dialog.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/editors/watchlist_editor_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/page/qt_text.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"

#include <QDir>
#include <QPushButton>

#include <QDialog>
#include <QWidget>

namespace zorvane::shell {

namespace {

// Adapters with the (repository, value, clock) shape that _editThenWrite calls; each passes the
// value and clock straight on to the repository's upsert.
void _upsertHolding(const store::StockReportRepository& repository, const store::HoldingRow& row,
                    const store::Clock& clock) {
  repository.upsertHolding(row, clock);
}

void _upsertWatchlistItem(const store::StockReportRepository& repository, const store::WatchlistItem& item,
                          const store::Clock& clock) {
  repository.upsertWatchlistItem(item, clock);
}

void _upsertAlertRule(const store::StockReportRepository& repository, const store::AlertRule& rule,
                      const store::Clock& clock) {
  repository.upsertAlertRule(rule, clock);
}

}  // namespace

// Members initialise in declaration order, with root_ before changes_, so repository.root() is
// read before the repository is moved into the queue.
EditFlows::EditFlows(store::StockReportRepository repository, store::Clock clock, Hooks hooks, QObject* parent)
    : QObject(parent),
      root_(repository.root()),
      clock_(std::move(clock)),
      hooks_(std::move(hooks)),
      changes_(std::move(repository)) {
  // Queue failures reach listeners unchanged, as this object's failed signal.
  connect(&changes_, &ChangeQueue::failed, this, &EditFlows::failed);
  // A write refused over a damaged own file leads to _offerRestore with that file's kind and the
  // damage text.
  connect(&changes_, &ChangeQueue::refusedOnDamagedFile, this, &EditFlows::_offerRestore);
}

void EditFlows::restoreFromBackup(const QString& fileKind, const QString& reason) {
  auto* dialog = new screens::RestoreDialog(root_, fileKind.toStdString(), reason, dialogParent_);
  connect(dialog, &QDialog::finished, this, [this, dialog](int) {
    // deleteLater only defers the deletion, so the dialog's choice can still be read for the rest
    // of this slot.
    dialog->deleteLater();
    const std::optional<store::BackupCopy> copy = dialog->choice();
    if (!copy) return;
    // A copy whose kind names no own file is dropped without any message.
    const store::OwnFile* file = store::_ownFileNamed(copy->fileKind);
    if (file == nullptr) return;
    // Shared between the write lambda, which the queue runs, and the completion lambda that reads
    // it afterwards; when it stays empty, the announcement leaves out the moved-aside part.
    auto movedAside = std::make_shared<std::string>();
    const QString name = screens::toQString(file->fileName(store::ProjectLayout(root_)));
    runChange(
        [file, path = copy->path, movedAside, clock = clock_](const store::StockReportRepository& repository) {
          *movedAside = store::OwnFileBackups(repository.layout()).restore(*file, path, clock);
        },
        QStringLiteral("恢复失败："),
        [this, name, movedAside](bool ok) {
          // A failed restore neither announces anything nor reloads.
          if (!ok) return;
          QString message = QStringLiteral("已从备份恢复 ") + name;
          if (!movedAside->empty()) {
            message += QStringLiteral("，原文件已移至 ") +
                       QDir::toNativeSeparators(screens::toQString(*movedAside));
          }
          emit announced(message);
          hooks_.reload();
        });
  });
  openDialog(dialog);
}

void EditFlows::_offerRestore(const QString& fileKind, const QString& damage) {
  auto* dialog = new screens::ConfirmDialog(
      damage + QStringLiteral("\n程序不会改写损坏的文件，这次更改没有保存。"),
      QStringLiteral("本地数据文件损坏"), dialogParent_);
  dialog->confirmButton()->setText(QStringLiteral("从备份恢复…"));
  // Accepting restarts the flow in restoreFromBackup for the same file kind, with the damage text
  // as the reason shown above the list.
  connect(dialog, &QDialog::finished, this, [this, dialog, fileKind, damage](int result) {
    dialog->deleteLater();
    if (result == QDialog::Accepted) restoreFromBackup(fileKind, damage);
  });
  openDialog(dialog);
}

// With no done given, a success reloads and a failure does nothing more. The queue's error is
// turned into ok by isNull, so only a null QString counts as success; an empty but non-null text
// counts as a failure.
void EditFlows::runChange(Change change, const QString& failurePrefix, std::function<void(bool)> done) {
  if (!done) {
    done = [this](bool ok) {
      if (ok) {
        hooks_.reload();
      }
    };
  }
  changes_.enqueue(std::move(change), failurePrefix,
                   [done = std::move(done)](const QString& error) { done(error.isNull()); });
}

void EditFlows::openDialog(QDialog* dialog) {
  // The signal is emitted before open(), so a directly connected receiver gets the dialog before
  // it is shown.
  emit dialogOpened(dialog);
  dialog->open();
}

template <typename Editor, typename Write>
void EditFlows::_editThenWrite(Editor* editor, Write write) {
  // The editor stays open until its result is written, so a refused write keeps what was typed.
  editor->setSubmitter([this, editor, write = std::move(write)](std::function<void(const QString&)> done) {
    const auto value = editor->result();
    // An editor with no result is answered with a null error, and nothing is queued.
    if (!value) {
      done(QString());
      return;
    }
    changes_.enqueue(
        [value = *value, write, clock = clock_](const store::StockReportRepository& repository) {
          write(repository, value, clock);
        },
        QStringLiteral("保存失败："), [this, done = std::move(done)](const QString& error) {
          // The reload runs before done, so the data is reloaded before the editor learns that the
          // write succeeded.
          if (error.isNull()) {
            hooks_.reload();
          }
          done(error);
        });
  });
  // The editor deletes itself once it has finished, whether it was accepted or cancelled.
  connect(editor, &QDialog::finished, editor, &QObject::deleteLater);
  openDialog(editor);
}

void EditFlows::_confirmThenWrite(const QString& message, const QString& title, Change change) {
  auto* dialog = new screens::ConfirmDialog(message, title, dialogParent_);
  connect(dialog, &QDialog::finished, this, [this, dialog, change = std::move(change)](int result) {
    dialog->deleteLater();
    if (result == QDialog::Accepted) {
      // runChange gets a copy of the change with the default prefix "保存失败：" and the default reload
      // after success.
      runChange(change);
    }
  });
  openDialog(dialog);
}

void EditFlows::addHolding() {
  // std::nullopt opens an empty editor, while editHolding passes the row to prefill; both end in
  // the same upsert.
  _editThenWrite(new screens::HoldingEditorDialog(std::nullopt, clock_, dialogParent_), _upsertHolding);
}

void EditFlows::editHolding(const store::HoldingRow& initial) {
  _editThenWrite(new screens::HoldingEditorDialog(initial, clock_, dialogParent_), _upsertHolding);
}

void EditFlows::deleteHolding(const store::HoldingRow& row) {
  _confirmThenWrite(QStringLiteral("确认删除 ") + screens::toQString(row.name) + QLatin1Char(' ') +
                        screens::toQString(row.code) + QStringLiteral(" 的本地持仓记录吗？"),
                    QStringLiteral("删除持仓"),
                    [code = row.code, clock = clock_](const store::StockReportRepository& repository) {
                      // Only the code is captured, so the deletion is made by code.
                      repository.deleteHolding(code, clock);
                    });
}

void EditFlows::addWatchlistItem() {
  _editThenWrite(new screens::WatchlistEditorDialog(std::nullopt, dialogParent_), _upsertWatchlistItem);
}

void EditFlows::editWatchlistItem(const store::WatchlistItem& initial) {
  _editThenWrite(new screens::WatchlistEditorDialog(initial, dialogParent_), _upsertWatchlistItem);
}

void EditFlows::deleteWatchlistItem(const store::WatchlistItem& item) {
  _confirmThenWrite(QStringLiteral("确认从当前账号自选股删除 ") + screens::toQString(item.name) +
                        QLatin1Char(' ') + screens::toQString(item.code) + QStringLiteral(" 吗？"),
                    QStringLiteral("删除自选股"),
                    [code = item.code, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteWatchlistItem(code, clock);
                    });
}

void EditFlows::setActiveAccount(const QString& activeAccountId) {
  // No dialog and no custom prefix: the default failure text and the reload after success apply.
  runChange([id = activeAccountId.toStdString(), clock = clock_](const store::StockReportRepository& repository) {
    repository.setActiveAccount(id, clock);
  });
}

void EditFlows::addAccount() {
  // A new account becomes the active one.
  _editThenWrite(new screens::AccountEditorDialog(std::nullopt, clock_, dialogParent_),
                 [](const store::StockReportRepository& repository, const store::AppAccount& account,
                    const store::Clock& clock) { repository.upsertAccount(account, true, clock); });
}

void EditFlows::editAccount(const store::AppAccount& initial) {
  _editThenWrite(new screens::AccountEditorDialog(initial, clock_, dialogParent_),
                 [](const store::StockReportRepository& repository, const store::AppAccount& account,
                    const store::Clock& clock) { repository.upsertAccount(account, false, clock); });
}

void EditFlows::deleteAccount(const store::AppAccount& account) {
  // The active account is refused without a dialog or a message.
  if (account.id == hooks_.activeAccountId()) {
    return;
  }
  _confirmThenWrite(QStringLiteral("确认删除账号 ") + screens::toQString(account.name) +
                        QStringLiteral(" 及其自选股吗？"),
                    QStringLiteral("删除账号"),
                    [id = account.id, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteAccount(id, clock);
                    });
}

void EditFlows::saveConfig(const store::AppConfig& config, std::function<void(const QString&)> done) {
  // Bypasses runChange: done receives the queue's error text directly, and no reload hook runs.
  changes_.enqueue(
      [config, clock = clock_](const store::StockReportRepository& repository) {
        repository.updateAppConfig(config, clock);
      },
      QStringLiteral("保存设置失败："), std::move(done));
}

void EditFlows::addAlertRule(const QString& code, const QString& name, double price) {
  store::AlertRule rule;
  rule.code = code.toStdString();
  // A name of "-" becomes an empty name; any other name is kept as given.
  rule.name = name == QStringLiteral("-") ? std::string() : name.toStdString();
  _editThenWrite(new screens::AlertRuleEditorDialog(rule, false, price, dialogParent_), _upsertAlertRule);
}

void EditFlows::editAlertRule(const store::AlertRule& rule, double price) {
  _editThenWrite(new screens::AlertRuleEditorDialog(rule, true, price, dialogParent_), _upsertAlertRule);
}

void EditFlows::deleteAlertRule(const store::AlertRule& rule) {
  _confirmThenWrite(QStringLiteral("确认删除提醒 ") + screens::toQString(rule.code) + QLatin1Char(' ') +
                        screens::toQString(rule.conditionText()) + QStringLiteral(" 吗？"),
                    QStringLiteral("删除提醒"),
                    [id = rule.id, clock = clock_](const store::StockReportRepository& repository) {
                      repository.deleteAlertRule(id, clock);
                    });
}

void EditFlows::toggleAlertRule(const store::AlertRule& rule) {
  // The new state is fixed when the call is made, from the rule passed in: a rule passed as
  // enabled is written as disabled.
  runChange([id = rule.id, enabled = !rule.enabled, clock = clock_](
                const store::StockReportRepository& repository) {
    repository.setAlertRuleEnabled(id, enabled, clock);
  });
}

void EditFlows::recordFiredRules(const std::vector<std::string>& ids, store::TimePoint firedAt) {
  // An empty list queues nothing.
  if (ids.empty()) return;
  runChange(
      [ids, firedAt, clock = clock_](const store::StockReportRepository& repository) {
        repository.markAlertRulesFired(ids, firedAt, clock);
      },
      QStringLiteral("记录提醒触发失败："),
      [this](bool ok) {
        if (!ok) return;
        // quietReload is used when it is set; otherwise the normal reload runs.
        if (hooks_.quietReload) {
          hooks_.quietReload();
        } else {
          hooks_.reload();
        }
      });
}

}  // namespace zorvane::shell
