#include "core/DataFileSwap.h"

#include "core/FileNames.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/com/ClassFactory.h"
#include "platform/db/Database.h"
#include "platform/sys/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

using vk::sys::PassWorkPoint;

namespace {

const char* const kDataTables[] = {"自社情報", "顧客マスタ", "商品マスタ", "コードマスタ",
                                   "見積書ヘッダ", "見積書", "印刷フォーム", "都道府県"};

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The same file, by what it is: also through links, another mount or
// another spelling of its path.
bool sameFile(const QString& a, const QString& b)
{
    return vk::sys::SameFile(a, b);
}

// The data file's second name on a file system without links: a copy
// read through SQLite, while the swap's connection holds the file.
bool copyHeldFile(const QString& from, const QString& to)
{
    return vk::CopyFileThroughSqlite(from, to);
}

}  // namespace

bool IsJetDatabase(const QString& path)
{
    static const QByteArray jet("\0\1\0\0Standard Jet DB", 19);
    return vk::ReadFileHead(path, jet.size()) == jet;
}

bool CheckDataFile(const QString& path, const QString& shownName, QString* error)
{
    const QString name = shown(shownName);
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("%1 が見つかりません。").arg(name));
    if (IsJetDatabase(path))
        return fail(error, QStringLiteral("%1 は旧バージョン（Windows 版）のデータファイル（Jet データベース）です。"
                                          "このバージョンでは読み込めません。")
                               .arg(name));
    if (!vk::BeginsAsSqlite(path))
        return fail(error, QStringLiteral("%1 はこのシステムのデータファイルではありません。").arg(name));
    vk::Database db;
    // The driver's words go to standard error; the message says what the
    // file is.
    auto refused = [&](const QString& detail) {
        LogDbDetail(path, detail);
        switch (db.lastFailure()) {
        case vk::DbFailure::Busy: return fail(error, QStringLiteral("%1 はほかのプログラムが使用中です。").arg(name));
        case vk::DbFailure::Other: return fail(error, QStringLiteral("%1 を読み込めません。").arg(name));
        default: return fail(error, QStringLiteral("%1 は壊れています。").arg(name));
        }
    };
    if (!db.openExisting(path))
        return refused(db.lastError());
    for (const char* t : kDataTables) {
        if (!db.hasTable(QString::fromUtf8(t)))
            return fail(error, QStringLiteral("%1 はこのシステムのデータファイルではありません（表 %2 がありません）。")
                                   .arg(name, QString::fromUtf8(t)));
    }
    bool ok = false;
    const QVector<vk::Row> check = db.rows(QStringLiteral("PRAGMA integrity_check"), {}, &ok);
    if (!ok)
        return refused(db.lastError());
    if (check.isEmpty() || check.first().value(0).toString() != QLatin1String("ok")) {
        QStringList lines;
        for (const vk::Row& r : check)
            lines << r.value(0).toString();
        LogDbDetail(path, lines.join('\n'));
        return fail(error, QStringLiteral("%1 は壊れています。").arg(name));
    }
    return true;
}

QStringList DatabaseSideFiles(const QString& path)
{
    return vk::SqliteSideFiles(path);
}

void RemoveDatabaseFile(const QString& path)
{
    QFile::remove(path);
    for (const QString& side : DatabaseSideFiles(path))
        QFile::remove(side);
}

bool SnapshotDataFile(const QString& dest, QString* error)
{
    // A copy that died half-way left the file and its journal.
    RemoveDatabaseFile(dest);
    if (QFileInfo::exists(dest))
        return fail(error, QStringLiteral("%1 を作成できません。").arg(shown(dest)));
    // VACUUM INTO writes the database as one read transaction sees it.
    if (!DataDB.exec(QStringLiteral("VACUUM INTO ?"), {QFileInfo(dest).absoluteFilePath()})) {
        LogDbDetail(DataFile, DataDB.lastError());
        const vk::DbFailure why = DataDB.lastFailure();
        RemoveDatabaseFile(dest);
        if (why == vk::DbFailure::Damaged || why == vk::DbFailure::NotADatabase)
            return fail(error, QStringLiteral("データファイル %1 は壊れています。").arg(shown(DataFile)));
        // A copy that failed on a disk with no room left (the copy's own
        // disk; the connection knows only the data file's).
        const bool full = why == vk::DbFailure::Full ||
                          (why == vk::DbFailure::Other && vk::sys::DiskNearlyFull(QFileInfo(dest).absolutePath()));
        const vk::sys::WriteFailure cause = full                             ? vk::sys::WriteFailure::DiskFull
                                            : why == vk::DbFailure::ReadOnly ? vk::sys::WriteFailure::NotWritable
                                                                             : vk::sys::WriteFailure::None;
        return fail(error, QStringLiteral("%1 に書き込めません。%2").arg(shown(dest), vk::sys::WriteFailureText(cause)));
    }
    // The copy is read whole before anything is made of it: a damaged data
    // file is never handed on.
    if (!CheckDataFile(dest, dest, error)) {
        RemoveDatabaseFile(dest);
        return false;
    }
    return true;
}

QString DataFileNotWritable(const QString& path)
{
    QString where;
    const vk::sys::WriteFailure why = vk::sys::ChangeFailure(path, &where);
    if (why == vk::sys::WriteFailure::None)
        return {};
    const QString cause = vk::sys::WriteFailureText(why);
    if (where == vk::sys::FileBehindLinks(path))
        return QStringLiteral("データファイル %1 に書き込めません。%2").arg(shown(path), cause);
    return QStringLiteral("データファイル %1 のフォルダ %2 に書き込めません。%3").arg(shown(path), shown(where), cause);
}

bool OpenByTheProgram(const QString& path)
{
    QStringList own;
    // SQLite keeps its files beside the file a link leads to.
    for (const QString& file : {DataFile, WorkFile, YubinFile})
        if (!file.isEmpty())
            own << file << DatabaseSideFiles(vk::sys::FileBehindLinks(file));
    if (!DataDir.isEmpty())
        own << DataFolderLockFile(DataDir);
    own << QCoreApplication::applicationFilePath();
    // The lookup libraries the program loads.
    const QDir lookups(vk::com::LookupFolder());
    for (const QString& name : lookups.entryList(QDir::Files | QDir::Hidden | QDir::System))
        own << lookups.filePath(name);
    for (const QString& file : own)
        if (sameFile(path, file))
            return true;
    return false;
}

bool CopyDataFileTo(const QString& path, QString* error)
{
    if (sameFile(path, DataFile))
        return fail(error, QStringLiteral("使用中のデータファイル %1 には保存できません。").arg(shown(path)));
    if (OpenByTheProgram(path))
        return fail(error, QStringLiteral("使用中のファイル %1 には保存できません。").arg(shown(path)));
    // Written beside the destination first; a copy that died left it there
    // with its journal, and this one takes their place.
    const QString part = path + QStringLiteral(".part");
    if (!SnapshotDataFile(part, error))
        return false;
    // On the disk before it takes the name: a file already there is replaced
    // by a whole copy or not at all.
    if (!vk::sys::SyncFile(part)) {
        const vk::sys::WriteFailure why = vk::sys::WriteFailureOf(errno);
        RemoveDatabaseFile(part);
        return fail(error, QStringLiteral("%1 に書き込めません。%2").arg(shown(path), vk::sys::WriteFailureText(why)));
    }
    QString why;
    if (!vk::sys::ReplaceFile(part, path, &why)) {
        RemoveDatabaseFile(part);
        return fail(error, why);
    }
    return true;
}

bool TakeInDataFile(const QString& source, QString* error, const QString& shownName, bool* replaced)
{
    if (replaced)
        *replaced = false;
    const QString name = shownName.isEmpty() ? source : shownName;
    // Only a plain file is read: opening a pipe, a device or a socket to
    // read it waits for ever or reads what is no file.
    if (const QFileInfo chosen(source); !chosen.isFile())
        return fail(error, chosen.exists()
                               ? QStringLiteral("%1 は通常のファイルではありません。読み込むことはできません。").arg(shown(name))
                               : QStringLiteral("%1 が見つかりません。").arg(shown(name)));
    if (sameFile(source, DataFile))
        return fail(error, QStringLiteral("%1 は使用中のデータファイルです。読み込むことはできません。").arg(shown(name)));
    // The work file, the dictionary and the program's other files are no
    // data file; and they are not read here beside the connections that
    // hold them.
    if (OpenByTheProgram(source))
        return fail(error, QStringLiteral("%1 はこのプログラムが使用中のファイルです。読み込むことはできません。").arg(shown(name)));
    // Checked before anything is copied, so the message names what the file is.
    if (IsJetDatabase(source))
        return CheckDataFile(source, name, error);

    // The file itself is replaced, also where the data file's path is a
    // link to it (a path of 管理.DataPath): the link stays and leads to the
    // new file. And only a file this process may write.
    if (const QString refused = DataFileNotWritable(DataFile); !refused.isEmpty())
        return fail(error, refused);
    const QString target = vk::sys::FileBehindLinks(DataFile);
    const QString folder = QFileInfo(target).absolutePath();
    const QString fresh = files::SwapNew(target);
    const QString bak = files::SwapOld(target);

    // 1. The new file beside the data file, checked and on the disk.
    RemoveDatabaseFile(fresh);
    auto dropFresh = [&](const QString& why) {
        RemoveDatabaseFile(fresh);
        return fail(error, why);
    };
    vk::sys::WriteFailure copyFailure = vk::sys::WriteFailure::None;
    if (!PassWorkPoint(QStringLiteral("copy")) || !vk::sys::CopyIntoNewFile(source, fresh, &copyFailure))
        return dropFresh(QStringLiteral("%1 を %2 にコピーできません。%3")
                             .arg(shown(name), shown(fresh), vk::sys::WriteFailureText(copyFailure)));
    if (QFileInfo(fresh).size() != QFileInfo(source).size())
        return dropFresh(QStringLiteral("%1 を最後までコピーできません。").arg(shown(name)));
    if (!CheckDataFile(fresh, name, error)) {
        RemoveDatabaseFile(fresh);
        return false;
    }
    {
        // A rollback journal, as the data file keeps: no write-ahead log of
        // the chosen file's own comes to lie beside the data file.
        vk::Database db;
        if (!db.openExisting(fresh) ||
            db.scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString().compare("delete", Qt::CaseInsensitive) != 0) {
            LogDbDetail(fresh, db.lastError());
            db.close();
            return dropFresh(QStringLiteral("%1 を %2 にコピーできません。").arg(shown(name), shown(fresh)));
        }
    }
    if (!PassWorkPoint(QStringLiteral("sync new")))
        return dropFresh(QStringLiteral("%1 を %2 にコピーできません。").arg(shown(name), shown(fresh)));
    if (!vk::sys::SyncFile(fresh)) {
        const vk::sys::WriteFailure why = vk::sys::WriteFailureOf(errno);
        return dropFresh(QStringLiteral("%1 を %2 にコピーできません。%3")
                             .arg(shown(name), shown(fresh), vk::sys::WriteFailureText(why)));
    }

    // 2. The data file to this swap alone. Whether another program uses it
    // is SQLite's to say: an exclusive transaction of the program's own
    // connection that cannot start. Taking it rolls a journal that a writer
    // left hot back into the file first; a journal still beside the file
    // then is not hot and belongs to nobody.
    if (!DataDB.isOpen())
        return dropFresh(QStringLiteral("データファイル %1 を開けません。").arg(shown(DataFile)));
    const QString inUse = QStringLiteral("データファイル %1 は使用中です。").arg(shown(DataFile));
    const QString mode = DataDB.scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
    if (mode.compare("delete", Qt::CaseInsensitive) != 0 || !DataDB.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        LogDbDetail(target, DataDB.lastError());
        return dropFresh(inUse);
    }
    auto giveUp = [&](const QString& why) {
        DataDB.exec(QStringLiteral("ROLLBACK"));
        return dropFresh(why);
    };
    for (const QString& side : DatabaseSideFiles(target))
        QFile::remove(side);

    // 3. The old file keeps a second name first, then the new file takes
    // the data file's name in one rename: at every moment the data file is
    // there, the old one or the new one.
    // A step that fails says why, as the system told it (a step a test
    // fails at its work point, as an input or output error).
    auto passed = [](const QString& point) { return PassWorkPoint(point) || (errno = EIO, false); };
    auto cause = [] { return vk::sys::WriteFailureText(vk::sys::WriteFailureOf(errno)); };
    QString unsettled;
    if (!passed(QStringLiteral("keep backup")) || !vk::sys::KeepSecondName(target, bak, copyHeldFile))
        return giveUp(QStringLiteral("%1 を %2 として残せません。%3").arg(shown(target), shown(bak), cause()));
    if (!vk::sys::SettleFolder(folder, &unsettled))
        return giveUp(QStringLiteral("%1 を %2 として残せません。%3").arg(shown(target), shown(bak), unsettled));
    if (!passed(QStringLiteral("rename")) || !vk::sys::RenameOver(fresh, target))
        return giveUp(QStringLiteral("%1 を置き換えられません。%2").arg(shown(target), cause()));
    // A rename that may not outlast a power cut is taken back: the file in
    // use and the file the next start finds are then the same.
    const bool settled = vk::sys::SettleFolder(folder, &unsettled);
    DataDB.close();  // gives the old file up; nothing was written to it

    QString reopenError;
    if (!settled || !PassWorkPoint(QStringLiteral("reopen")) || !ReopenDataFile(&reopenError)) {
        // Back to the old file, which the backup name still holds.
        DataDB.close();
        if (!settled)
            reopenError = QStringLiteral("%1 を置き換えられません。%2").arg(shown(target), unsettled);
        else if (reopenError.isEmpty())
            reopenError = QStringLiteral("データファイル %1 を開けません。").arg(shown(target));
        const bool back = PassWorkPoint(QStringLiteral("take back")) && vk::sys::KeepSecondName(bak, fresh) &&
                          vk::sys::RenameOver(fresh, target);
        if (back)
            vk::sys::SettleFolder(folder);
        else
            RemoveDatabaseFile(fresh);
        ReopenDataFile(nullptr);
        if (!back) {
            // The new file stays the data file: it is the one in use.
            if (replaced)
                *replaced = true;
            reopenError += QStringLiteral("\n読込み前のデータファイルは %1 に残っています。").arg(shown(bak));
        }
        return fail(error, reopenError);
    }
    return true;
}
