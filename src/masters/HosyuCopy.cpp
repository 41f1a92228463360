// The maintenance screen's copies of the data file to and from a file that
// the user picks.
#include "core/DataFileSwap.h"
#include "core/FileDlg.h"
#include "core/ModVok.h"
#include "core/msg.h"
#include "masters/Hosyu.h"
#include "platform/dialogs/Dialogs.h"

#include <QDir>

namespace {

// Both directions share the *.mdb filter and the start folder; only the title is passed in, and
// the save adds its proposed file name afterwards.
FileDlgInfo dataFileDialog(const QString& title)
{
    FileDlgInfo info;
    info.Filter = QStringLiteral("MDB ファイル(*.mdb)|*.mdb|");
    info.FilterIndex = 1;
    info.DialogTitle = title;
    info.InitDir = QStringLiteral("c:\\");
    return info;
}

}  // namespace

void Hosyu::SaveDataFileToHdd()
{
    FileDlgInfo info = dataFileDialog(QStringLiteral("ファイルの保存..."));
    info.FileName = QStringLiteral("Vokdata2K.mdb");
    // Zero from the dialog ends the copy without a message, as nothing has been touched yet.
    if (SaveFileDlg(this, info) == 0)
        return;
    QString error;
    // The picked path is turned to forward slashes for the copy, while the messages show it as the
    // dialog gave it.
    if (!CopyDataFileTo(QDir::fromNativeSeparators(info.FullPath), &error)) {
        vk::dlg::MsgBox(QStringLiteral("%1 にコピーできませんでした。\n%2").arg(info.FullPath, error),
                        vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QStringLiteral("コピーエラー"));
        return;
    }
    ShowMsg(QStringLiteral("その他"), QStringLiteral("コピー完了"), info.FullPath + QStringLiteral(" に"));
}

void Hosyu::ReadDataFileFromHdd()
{
    FileDlgInfo info = dataFileDialog(QStringLiteral("ファイルの読込..."));
    if (OpenFileDlg(this, info) == 0)
        return;
    QString error;
    // A read-in that fails can still have swapped the file, so this flag, not the return value,
    // decides what the user is told about the data file in use.
    bool replaced = false;
    if (!TakeInDataFile(QDir::fromNativeSeparators(info.FullPath), &error, {}, &replaced)) {
        vk::dlg::MsgBox(QStringLiteral("%1 を読み込めませんでした。%2\n%3")
                            .arg(info.FullPath,
                                 replaced ? QStringLiteral("読み込んだファイルが使用中のデータファイルになっています。")
                                          : QStringLiteral("使用中のデータファイルは変更されていません。"),
                                 error),
                        vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QStringLiteral("読込エラー"));
        // After a swap the open screens still show the former file, so they are closed although
        // the read-in reported an error.
        if (replaced)
            CloseScreensOver(DataFileReplaced);
        return;
    }
    CloseScreensOver(DataFileReplaced);
    ShowMsg(QStringLiteral("その他"), QStringLiteral("読込み完了"), QDir::toNativeSeparators(DataFile) + QStringLiteral(" に"));
}
