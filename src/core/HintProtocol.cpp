// The hint protocol of every screen's hint button, and the report of a failed
// database statement.
#include "core/ModVok.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

void ShowHint(const QString& formName, const QString& ctlName, const QString& formTitle)
{
    HintFormName = formName;
    HintCtlName = ctlName;
    HintFormTitle = formTitle;
    vk::Forms::show("Hint");
}

void ReportDbError(const QString& what, const vk::Database& db)
{
    vk::dlg::MsgBox(QString::fromUtf8("%1できませんでした。\n%2").arg(what, db.lastError()),
                    vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QString::fromUtf8("データベースエラー"));
}
