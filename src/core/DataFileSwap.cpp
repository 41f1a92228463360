#include "core/DataFileSwap.h"

#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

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

QByteArray head(const QString& path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

// The same file, also through links or another spelling of its path.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Renames over an existing file in one step.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

bool IsJetDatabase(const QString& path)
{
    static const QByteArray jet("\0\1\0\0Standard Jet DB", 19);
    return head(path, jet.size()) == jet;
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
    if (head(path, 16) != QByteArray("SQLite format 3\0", 16))
        return fail(error, QStringLiteral("%1 はこのシステムのデータファイルではありません。").arg(name));
    vk::Database db;
    if (!db.openExisting(path))
        return fail(error, QStringLiteral("%1 はこのシステムのデータファイルではありません。%2").arg(name, db.lastError()));
    for (const char* t : kDataTables) {
        if (!db.hasTable(QString::fromUtf8(t)))
            return fail(error, QStringLiteral("%1 はこのシステムのデータファイルではありません（表 %2 がありません）。")
                                   .arg(name, QString::fromUtf8(t)));
    }
    bool ok = false;
    const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check"), {}, &ok).toString();
    if (!ok || check != QLatin1String("ok"))
        return fail(error, QStringLiteral("%1 は壊れています。%2").arg(name, ok ? check : db.lastError()));
    return true;
}

bool SnapshotDataFile(const QString& dest, QString* error)
{
    if (QFileInfo::exists(dest) && !QFile::remove(dest))
        return fail(error, QStringLiteral("%1 を作成できません。").arg(shown(dest)));
    // VACUUM INTO writes the database as one read transaction sees it.
    if (!DataDB.exec(QStringLiteral("VACUUM INTO ?"), {QFileInfo(dest).absoluteFilePath()})) {
        const QString why = DataDB.lastError();
        QFile::remove(dest);
        return fail(error, QStringLiteral("%1 に書き込めません。%2").arg(shown(dest), why));
    }
    if (!CheckDataFile(dest, dest, error)) {
        QFile::remove(dest);
        return false;
    }
    return true;
}

// A file the program holds open while it runs: the work file, the postal
// dictionary, the files SQLite keeps beside each of them and the data file,
// and the data folder's lock. Writing over one of them breaks it under the
// open connection.
bool openByTheProgram(const QString& path)
{
    for (const QString& file : {DataFile, WorkFile, YubinFile}) {
        if (file.isEmpty())
            continue;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (sameFile(path, file + QLatin1String(suffix)))
                return true;
    }
    return sameFile(path, DataFolderLockFile(DataDir));
}

bool CopyDataFileTo(const QString& path, QString* error)
{
    if (sameFile(path, DataFile))
        return fail(error, QStringLiteral("使用中のデータファイル %1 には保存できません。").arg(shown(path)));
    if (openByTheProgram(path))
        return fail(error, QStringLiteral("使用中のファイル %1 には保存できません。").arg(shown(path)));
    const QString part = path + QStringLiteral(".part");
    if (!SnapshotDataFile(part, error))
        return false;
    if (!replaceFile(part, path)) {
        QFile::remove(part);
        return fail(error, QStringLiteral("%1 に書き込めません。").arg(shown(path)));
    }
    return true;
}

bool TakeInDataFile(const QString& source, QString* error, const QString& shownName)
{
    const QString name = shownName.isEmpty() ? source : shownName;
    if (sameFile(source, DataFile))
        return fail(error, QStringLiteral("%1 は使用中のデータファイルです。読み込むことはできません。").arg(shown(name)));
    // Checked before anything is copied, so the message names what the file is.
    if (IsJetDatabase(source))
        return CheckDataFile(source, name, error);

    const QString target = DataFile;
    const QString fresh = target + QStringLiteral(".new");
    const QString bak = target + QStringLiteral(".bak");
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh)) {
        QFile::remove(fresh);
        return fail(error, QStringLiteral("%1 を %2 にコピーできません。").arg(shown(name), shown(fresh)));
    }
    if (QFileInfo(fresh).size() != QFileInfo(source).size()) {
        QFile::remove(fresh);
        return fail(error, QStringLiteral("%1 を最後までコピーできません。").arg(shown(name)));
    }
    if (!CheckDataFile(fresh, name, error)) {
        QFile::remove(fresh);
        return false;
    }

    QString reopenError;
    DataDB.close();
    // A journal left beside the file belongs to the old data file; it must
    // never meet the new one.
    if (QFileInfo::exists(target + QStringLiteral("-journal")) || QFileInfo::exists(target + QStringLiteral("-wal"))) {
        QFile::remove(fresh);
        ReopenDataFile(&reopenError);
        return fail(error, QStringLiteral("データファイル %1 は使用中です。").arg(shown(target)));
    }
    if (QFileInfo::exists(bak))
        QFile::remove(bak);
    if (!replaceFile(target, bak)) {
        QFile::remove(fresh);
        ReopenDataFile(&reopenError);
        return fail(error, QStringLiteral("%1 を %2 にできません。").arg(shown(target), shown(bak)));
    }
    if (!replaceFile(fresh, target)) {
        replaceFile(bak, target);
        QFile::remove(fresh);
        ReopenDataFile(&reopenError);
        return fail(error, QStringLiteral("%1 を置き換えられません。").arg(shown(target)));
    }
    if (!ReopenDataFile(&reopenError)) {
        // Back to the old file.
        DataDB.close();
        replaceFile(bak, target);
        ReopenDataFile(nullptr);
        return fail(error, reopenError);
    }
    return true;
}
