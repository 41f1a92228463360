// The hint protocol of every screen's hint button, and the report of a failed
// database statement.
#include "core/ModVok.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QDebug>
#include <QDir>

void ShowHint(const QString& formName, const QString& ctlName, const QString& formTitle)
{
    // The three globals carry the request and must be set before the show, since Hint::Form_Load
    // reads them.
    HintFormName = formName;
    HintCtlName = ctlName;
    HintFormTitle = formTitle;
    vk::Forms::show("Hint");
}

void LogDbDetail(const QString& path, const QString& detail)
{
    qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(path) << ":" << detail;
}

namespace {

void showDbError(const QString& what, const QString& cause)
{
    // Both texts go into one arg call, which replaces the markers in a single pass; a "%1" inside
    // a file path in the cause is therefore left alone.
    vk::dlg::MsgBox(QString::fromUtf8("%1できませんでした。\n%2").arg(what, cause),
                    vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QString::fromUtf8("データベースエラー"));
}

QString busyHint(vk::DbFailure failure)
{
    return failure == vk::DbFailure::Busy ? QString::fromUtf8("しばらくしてからやり直してください。") : QString();
}

}  // namespace

void ReportDbError(const QString& what, const vk::Database& db)
{
    // The path and the raw database error go to the log only; the user sees a text chosen by the
    // kind of failure.
    LogDbDetail(db.path(), db.lastError());
    showDbError(what, vk::failureText(db.lastFailure()) + busyHint(db.lastFailure()));
}

void ReportFileError(const QString& what, const QString& path, const vk::Database& db)
{
    LogDbDetail(path, db.lastError());
    switch (db.lastFailure()) {
    // These three failures concern the file itself, so the message names its path; the others are
    // described as a failure of the database work.
    case vk::DbFailure::Busy:
    case vk::DbFailure::Damaged:
    case vk::DbFailure::NotADatabase:
        showDbError(what, vk::CannotUseFile(path, vk::FileFailureCause(db, path, QString()) + busyHint(db.lastFailure())));
        break;
    default:
        showDbError(what, DbFailureCause(db.lastFailure(), QString::fromUtf8("データベースの処理でエラーが発生しました。")));
        break;
    }
}

void ReportFileError(const QString& what, const QString& path, const QString& cause, const QString& detail)
{
    // An empty detail means there is nothing to log; the message is shown either way.
    if (!detail.isEmpty())
        LogDbDetail(path, detail);
    showDbError(what, vk::CannotUseFile(path, cause));
}
