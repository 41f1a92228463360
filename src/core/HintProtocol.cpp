// The hint protocol of every screen's hint button, and the report of a failed
// database statement.
#include "core/ModVok.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QDebug>
#include <QDir>

void ShowHint(const QString& formName, const QString& ctlName, const QString& formTitle)
{
    HintFormName = formName;
    HintCtlName = ctlName;
    HintFormTitle = formTitle;
    vk::Forms::show("Hint");
}

QString DbFailureCause(vk::DbFailure failure, const QString& otherwise)
{
    switch (failure) {
    case vk::DbFailure::Busy: return QString::fromUtf8("ほかのプログラムが使用中です。");
    case vk::DbFailure::Damaged:
    case vk::DbFailure::NotADatabase: return QString::fromUtf8("ファイルが壊れています。");
    default: return otherwise;
    }
}

void LogDbDetail(const QString& path, const QString& detail)
{
    qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(path) << ":" << detail;
}

void ReportDbError(const QString& what, const vk::Database& db)
{
    LogDbDetail(db.path(), db.lastError());
    QString cause = DbFailureCause(db.lastFailure(), db.lastError());
    if (db.lastFailure() == vk::DbFailure::Busy)
        cause += QString::fromUtf8("しばらくしてからやり直してください。");
    vk::dlg::MsgBox(QString::fromUtf8("%1できませんでした。\n%2").arg(what, cause),
                    vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QString::fromUtf8("データベースエラー"));
}
