// The open and save file dialogs of the maintenance screen, and the file size.
#include "core/FileDlg.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/sys/Sys.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The pieces of a Filter between its vertical bars; a bar as the last
// character ends the list without an empty piece.
QStringList filterPieces(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    QStringList pieces = filter.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (filter.endsWith(QLatin1Char('|')))
        pieces.removeLast();
    return pieces;
}

vk::dlg::FileDialogCall makeCall(const FileDlgInfo& info, bool save)
{
    vk::dlg::FileDialogCall call;
    call.save = save;
    call.title = info.DialogTitle;
    // "c:\" and the other drives of the system's paths are folders here.
    call.initDir = vk::sys::MapWindowsPath(info.InitDir);
    call.filters = FileDlgNameFilters(info.Filter);
    call.filterIndex = info.FilterIndex > 0 ? int(info.FilterIndex - 1) : 0;
    if (save)
        call.fileName = info.FileName;
    // The overwrite question is asked here, through the message box, so the
    // dialog itself must not ask it a second time.
    call.confirmOverwrite = false;
    return call;
}

}  // namespace

QStringList FileDlgNameFilters(const QString& filter)
{
    const QStringList pieces = filterPieces(filter);
    QStringList out;
    for (int i = 0; i < pieces.size(); i += 2) {
        const QString display = pieces.at(i).trimmed();
        QString pattern = i + 1 < pieces.size() ? pieces.at(i + 1).trimmed() : QString();
        if (display.isEmpty() && pattern.isEmpty())
            continue;
        QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString list = patterns.join(QLatin1Char(' '));
        if (display.isEmpty()) {
            out << list;
            continue;
        }
        // Qt reads a filter's patterns from the parentheses at its end. A
        // description that ends with its own patterns in parentheses
        // ("MDB ファイル(*.mdb)") keeps them there, written as Qt separates
        // them; any other description gets them appended.
        const qsizetype open = display.lastIndexOf(QLatin1Char('('));
        if (display.endsWith(QLatin1Char(')')) && open >= 0) {
            QStringList shown = display.mid(open + 1, display.size() - open - 2)
                                    .split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
            if (shown == patterns) {
                out << (shown.size() == 1 ? display : display.left(open + 1) + list + QLatin1Char(')'));
                continue;
            }
        }
        out << display + QStringLiteral(" (") + list + QLatin1Char(')');
    }
    return out;
}

long OpenFileDlg(QWidget* owner, FileDlgInfo& info)
{
    const QString path = vk::dlg::getOpenFileName(owner, makeCall(info, false));
    // The chosen file and its folder must exist. What the file is (a pipe,
    // a device) is for the caller to check and tell before it opens it.
    const QFileInfo chosen(path);
    if (path.isEmpty() || !chosen.exists() || chosen.isDir()) {
        info.FullPath.clear();
        return 0;
    }
    info.FullPath = QDir::toNativeSeparators(path);
    return 1;
}

long SaveFileDlg(QWidget* owner, FileDlgInfo& info)
{
    const QString path = vk::dlg::getSaveFileName(owner, makeCall(info, true));
    if (path.isEmpty()) {
        // A cancel leaves the proposal where the path would have been.
        info.FullPath = info.FileName;
        return 0;
    }
    const QFileInfo fi(path);
    if (fi.isDir()) {
        info.FullPath = info.FileName;
        return 0;
    }
    if (fi.exists()) {
        const QString title = info.DialogTitle.isEmpty() ? QString::fromUtf8("名前を付けて保存")
                                                         : info.DialogTitle;
        const int answer = vk::dlg::MsgBox(
            QString::fromUtf8("%1 は既に存在します。\n上書きしますか").arg(QDir::toNativeSeparators(path)),
            vk::dlg::vbYesNo | vk::dlg::vbExclamation | vk::dlg::vbDefaultButton2, title);
        if (answer != vk::dlg::vbYes) {
            info.FullPath = info.FileName;
            return 0;
        }
    }
    info.FullPath = QDir::toNativeSeparators(path);
    return 1;
}

qint64 GetFileLen(const QString& path)
{
    return vk::sys::FileLen(path);
}
