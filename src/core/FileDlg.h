#pragma once
// The open and save file dialogs of the maintenance screen, and the file size.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

struct FileDlgInfo {
    QString Filter;        // "MDB ファイル(*.mdb)|*.mdb|": display text and pattern alternating
    long FilterIndex = 1;  // counted from 1
    QString DialogTitle;
    QString FileName;      // save dialog: the name proposed
    QString FullPath;      // out: the path chosen
    QString InitDir;
};

// The file types of a Filter as the dialog's name filters: each display text
// with its pattern, "MDB ファイル(*.mdb) (*.mdb)"; patterns separated by ";"
// become blank-separated. A final vertical bar adds no piece.
QStringList FileDlgNameFilters(const QString& filter);

// Nonzero when the user chose a file and confirmed, 0 for a cancel (or a
// path that names nothing, or a folder). A pipe or a device is handed on:
// the caller tells why it does not read it.
long OpenFileDlg(QWidget* owner, FileDlgInfo& info);
// As OpenFileDlg; asks before an existing file is replaced (No gives 0).
long SaveFileDlg(QWidget* owner, FileDlgInfo& info);
// The file's size in bytes (64-bit), -1 when it cannot be opened.
qint64 GetFileLen(const QString& path);
