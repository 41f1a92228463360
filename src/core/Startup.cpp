#include "core/Startup.h"

#include "core/DataFileSwap.h"
#include "core/ModVok.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <memory>

namespace {

const char* const kMarker = "c:\\jqddevelop.txt";
const char* const kDevDataDir = "c:\\develop\\vo\\vok\\data\\";
const char* const kDevYubinDir = "c:\\develop\\vo\\yubin\\";

// Held from start-up to the exit: while it is held, no other copy of the
// program starts on the same data folder.
std::unique_ptr<vk::sys::LockFile> g_folderLock;
// The start-up went through: the exit removes the lock file, the mark that
// the copy ended cleanly. A copy that died, or a start-up that gave up, leaves
// it, and the next start checks both files whole.
bool g_sessionOpen = false;

QString withSlash(QString dir)
{
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

// The table that tells a file of this system from any other database.
QString keyTable(const QString& kind)
{
    if (kind == "data")
        return QString::fromUtf8("自社情報");
    if (kind == "work")
        return QString::fromUtf8("管理");
    return QString::fromUtf8("郵便番号");
}

QString msgCannotUse(const QString& path, const QString& why)
{
    return vk::CannotUseFile(path, why);
}

QString causeOf(const vk::Database& db, const QString& path, const QString& otherwise)
{
    return vk::FileFailureCause(db, path, otherwise);
}

QString damaged()
{
    return DbFailureCause(vk::DbFailure::Damaged, QString());
}

bool refuse(vk::Database& db, const QString& path, const QString& detail, const QString& why, QString* error)
{
    LogDbDetail(path, detail);
    db.close();
    if (error)
        *error = msgCannotUse(path, why);
    return false;
}

bool createFile(const QString& path, const QString& kind, QString* error)
{
    vk::Database db;
    if (!db.createNew(path)) {
        LogDbDetail(path, db.lastError());
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。"));
        return false;
    }
    QString err;
    if (!vk::applySchema(db, kind, &err)) {
        db.close();
        QFile::remove(path);
        LogDbDetail(path, err);
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。"));
        return false;
    }
    db.close();
    return true;
}

QString shownDir(const QString& dir)
{
    return QDir::toNativeSeparators(QDir::cleanPath(dir));
}

QString msgOtherMachine(const vk::sys::LockFile::Owner& owner)
{
    return QString::fromUtf8("データフォルダ %1 は使用中です。\n"
                             "別のコンピュータ（%2）で Vok見積書Pro が起動しています。")
        .arg(shownDir(DataDir), owner.host);
}

// One copy per data folder. The operating-system lock decides on this
// machine: a lock file that is empty, garbled or left by a copy that died is
// taken over. The folder may be shared with other machines, whose locks this
// machine may not see: a file that names another machine is honoured until
// that machine's copy removes it (or the user does). `unclean` tells whether
// the copy before this one ended without removing its lock file.
bool lockDataFolder(bool* unclean, QString* error)
{
    using vk::sys::LockFile;
    const QString path = DataFolderLockFile(DataDir);
    auto lock = std::make_unique<LockFile>();
    const LockFile::Result taken = lock->tryLock(path);
    if (taken == LockFile::Result::Held) {
        const LockFile::Owner owner = LockFile::readOwner(path);
        if (error)
            *error = !owner.thisMachine()
                         ? msgOtherMachine(owner)
                         : QString::fromUtf8("データフォルダ %1 は使用中です。\n"
                                             "同じデータで Vok見積書Pro がすでに起動しています。")
                               .arg(shownDir(DataDir));
        return false;
    }
    if (taken == LockFile::Result::Failed) {
        if (error)
            *error = QString::fromUtf8("データフォルダ %1 は使用できません。\n"
                                       "ロックファイルを作成できません。").arg(shownDir(DataDir));
        return false;
    }
    const LockFile::Owner before = lock->previous();
    if (!before.thisMachine()) {
        lock->release(false);  // the other machine's file stays as it is
        if (error)
            *error = msgOtherMachine(before) +
                     QString::fromUtf8("\nそのコンピュータの Vok見積書Pro が終了しているときは、"
                                       "次のロックファイルを削除してから起動してください。\n%1")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!lock->writeOwner()) {
        lock->release(false);
        if (error)
            *error = QString::fromUtf8("データフォルダ %1 は使用できません。\n"
                                       "ロックファイルに書き込めません。").arg(shownDir(DataDir));
        return false;
    }
    *unclean = lock->existed();
    g_folderLock = std::move(lock);
    return true;
}

// Removes a file or a folder with what it holds; a link is removed, never
// what it points to.
void removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(entry.absoluteFilePath());
}

// What a backup or restore that died left in the data folder: its work
// folders (the snapshot of the data file, the extracted file), the archive
// (also one not yet complete) and the control file it had not yet removed.
// The part files of a backup set stay, as after a backup that went through.
// Runs only while this copy holds the folder's lock, so no other run of them
// is at work.
void removeLeftoversOfDeadRuns()
{
    const QDir dir(DataDir);
    const QFileInfoList work = dir.entryInfoList({QStringLiteral("vokbackup-*"), QStringLiteral("vokrestore-*")},
                                                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : work)
        removeEntry(entry);
    for (const char* name : {"vokdata.lzh", "vokdata.lzh.new", "vokctl"}) {
        const QFileInfo f(dir.filePath(QString::fromLatin1(name)));
        if (f.isFile() || f.isSymLink())
            QFile::remove(f.absoluteFilePath());
    }
}

// The data file is missing. A read-in or restore that died between putting
// the old file aside and moving the new one in left the old file as ".bak"
// and the new one as ".new": the sound one of them becomes the data file
// again, and the user is told. Never an empty data file in their place:
// when neither is sound, the start-up gives up naming both. Without either
// there is nothing to take back.
bool takeBackDataFile(QString* error, QString* notice)
{
    const QString fresh = DataFile + QStringLiteral(".new");
    const QString bak = DataFile + QStringLiteral(".bak");
    const bool haveNew = QFileInfo(fresh).isFile(), haveBak = QFileInfo(bak).isFile();
    if (!haveNew && !haveBak)
        return true;
    const QString shown = QDir::toNativeSeparators(DataFile);
    QString whyNew, whyBak;
    if (haveNew && CheckDataFile(fresh, fresh, &whyNew)) {
        if (vk::sys::SyncFile(fresh) && vk::sys::RenameOver(fresh, DataFile)) {
            vk::sys::SyncFolder(QFileInfo(DataFile).absolutePath());
            if (notice) {
                *notice = QString::fromUtf8("データファイル %1 がありませんでした。\n"
                                            "読込みの途中で終わった %2 をデータファイルにしました。")
                              .arg(shown, QDir::toNativeSeparators(fresh));
                if (haveBak)
                    *notice += QString::fromUtf8("\n読込み前のデータファイルは %1 に残っています。")
                                   .arg(QDir::toNativeSeparators(bak));
            }
            return true;
        }
        whyNew = QString::fromUtf8("%1 をデータファイルにできません。").arg(QDir::toNativeSeparators(fresh));
    }
    if (haveBak && CheckDataFile(bak, bak, &whyBak)) {
        if (vk::sys::RenameOver(bak, DataFile)) {
            vk::sys::SyncFolder(QFileInfo(DataFile).absolutePath());
            if (haveNew)
                RemoveDatabaseFile(fresh);  // a copy that did not come in whole
            if (notice)
                *notice = QString::fromUtf8("データファイル %1 がありませんでした。\n"
                                            "読込み前のデータファイル %2 に戻しました。")
                              .arg(shown, QDir::toNativeSeparators(bak));
            return true;
        }
        whyBak = QString::fromUtf8("%1 をデータファイルにできません。").arg(QDir::toNativeSeparators(bak));
    }
    QStringList why;
    for (const QString& w : {whyNew, whyBak})
        if (!w.isEmpty())
            why << w;
    if (error)
        *error = QString::fromUtf8("データファイル %1 がありません。\n%2\nファイルを確認してください。")
                     .arg(shown, why.join('\n'));
    return false;
}

// What an ordinary start checks of a file beyond what opening it and its
// schema do: the header's page count against the file's size (a file cut
// short by a copy that died) and the first page of every table. The whole
// file is read only after an unclean end.
bool checkHeaderAndTables(vk::Database& db, const QString& path, QString* detail)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *detail = f.errorString();
        return false;
    }
    const QByteArray h = f.read(100);
    if (h.size() == 100 && h.at(18) == 1) {  // a rollback journal; a write-ahead log may hold newer pages
        const auto u32 = [&h](int at) { return qFromBigEndian<quint32>(h.constData() + at); };
        const quint16 raw = qFromBigEndian<quint16>(h.constData() + 16);
        const qint64 pageSize = raw == 1 ? 65536 : raw;
        const qint64 pages = u32(28);
        // The page count is valid when the file's change counter says so.
        if (u32(92) == u32(24) && pages > 0 && f.size() < pages * pageSize) {
            *detail = QStringLiteral("file holds %1 bytes, its header %2 pages of %3").arg(f.size()).arg(pages).arg(pageSize);
            return false;
        }
    }
    bool ok = false;
    const QVector<vk::Row> tables =
        db.rows(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"), {}, &ok);
    for (int i = 0; ok && i < tables.size(); ++i)
        db.scalar(QStringLiteral("select 1 from %1 limit 1").arg(vk::quoteId(tables.at(i).value(0).toString())), {}, &ok);
    if (!ok)
        *detail = db.lastError();
    return ok;
}

}  // namespace

StartupPlaces DefaultStartupPlaces()
{
    return {QCoreApplication::applicationDirPath(), QDir::homePath()};
}

void ChooseFolders(const StartupPlaces& places)
{
    const QString marker = vk::sys::MapWindowsPath(QString::fromUtf8(kMarker), places.homeDir);
    if (QFileInfo(marker).isFile()) {
        DataDir = withSlash(vk::sys::MapWindowsPath(QString::fromUtf8(kDevDataDir), places.homeDir));
        YubinDir = withSlash(vk::sys::MapWindowsPath(QString::fromUtf8(kDevYubinDir), places.homeDir));
        YubinFile = YubinDir + "yubin2000.mdb";
    } else {
        DataDir = withSlash(withSlash(places.programDir) + "data");
        YubinDir = DataDir;
        YubinFile = DataDir + "yubin2000.mdb";
    }
    DataFile = DataDir + "VokData2K.mdb";
    WorkFile = DataDir + "VokWork2K.mdb";
}

void ReadDataEnv()
{
    EnvDataPath = QVariant();
    EnvYubinPath = QVariant();
    EnvFDDPath = QVariant();
    vk::Recordset rs(WorkDB, QString::fromUtf8("select * from 管理 order by rowid"));
    if (!rs.ok() || (rs.bof() && rs.eof()))
        return;
    rs.moveFirst();
    // A path field that is Null or holds no text means the default place.
    auto pathOf = [&rs](const char* field) {
        const QVariant v = rs.value(QString::fromUtf8(field));
        if (vk::isNullValue(v) || v.toString().trimmed().isEmpty())
            return QVariant();
        return QVariant(v.toString());
    };
    EnvDataPath = pathOf("DataPath");
    EnvYubinPath = pathOf("YubinPath");
    EnvFDDPath = rs.hasField("FDDPath") ? pathOf("FDDPath") : QVariant();
}

bool CreateDataFile(const QString& path, QString* error)
{
    return createFile(path, "data", error);
}

bool CreateWorkFile(const QString& path, QString* error)
{
    return createFile(path, "work", error);
}

bool OpenSystemFile(vk::Database& db, const QString& path, const QString& kind, QString* error, FileCheck check)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルが見つかりません。"));
        return false;
    }
    const QString cannotOpen = QString::fromUtf8("ファイルを開けません。");
    if (!db.openExisting(path))
        return refuse(db, path, db.lastError(), causeOf(db, path, cannotOpen), error);

    bool ok = false;
    const QVariant tables = db.scalar("select count(*) from sqlite_master where type = 'table' and name = ?",
                                      {keyTable(kind)}, &ok);
    if (!ok)
        return refuse(db, path, db.lastError(), causeOf(db, path, cannotOpen), error);
    if (tables.toInt() == 0)
        return refuse(db, path, "no table " + keyTable(kind), vk::NotThisSystemsDatabase(), error);

    if (check == FileCheck::Full) {
        // Every page, every record, the free list: a damaged file is found
        // here rather than in the middle of the work. (The cross-check of
        // every index against its table, which takes ten times as long on a
        // large file, is left to the files that come in and go out.)
        const QVector<vk::Row> result = db.rows("PRAGMA quick_check", {}, &ok);
        if (!ok)
            return refuse(db, path, db.lastError(), causeOf(db, path, damaged()), error);
        if (result.isEmpty() || result.first().value(0).toString() != QLatin1String("ok")) {
            QStringList lines;
            for (const vk::Row& r : result)
                lines << r.value(0).toString();
            return refuse(db, path, lines.join('\n'), damaged(), error);
        }
    } else {
        QString detail;
        if (!checkHeaderAndTables(db, path, &detail))
            return refuse(db, path, detail, causeOf(db, path, damaged()), error);
    }

    QString err;
    if (!vk::applySchema(db, kind, &err))
        return refuse(db, path, err, causeOf(db, path, QString::fromUtf8("データベースを更新できません。")),
                      error);
    if (kind == "work") {
        // The work file holds the screens' scratch tables, written cell by
        // cell while the user types: a write-ahead log without a disk flush
        // per statement keeps each edit instant and still survives a crash
        // of the program.
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
    }
    return true;
}

QString DataFolderLockFile(const QString& dataDir)
{
    return withSlash(dataDir) + "PrjVok.lock";
}

void CloseSystem()
{
    DataDB.close();
    WorkDB.close();
    if (g_folderLock)
        g_folderLock->release(g_sessionOpen);
    g_folderLock.reset();
    g_sessionOpen = false;
}

bool StartupSystem(const StartupPlaces& places, QString* error, QString* notice)
{
    CloseSystem();
    if (notice)
        notice->clear();
    ChooseFolders(places);

    // One copy per data folder: a second copy would empty the work tables
    // under the first one's screens.
    QDir().mkpath(DataDir);
    bool unclean = false;
    if (!lockDataFolder(&unclean, error))
        return false;
    // Only now, with the folder to itself, may the start-up clear away what
    // a copy that died left behind.
    removeLeftoversOfDeadRuns();
    // After a clean end the start checks what it must (each file is a
    // database of this system with readable tables); after an unclean end
    // it reads both files whole first.
    const FileCheck check = unclean ? FileCheck::Full : FileCheck::Ordinary;

    auto fail = [] {
        CloseSystem();
        return false;
    };
    // The first start on a data folder without its files creates them, as an
    // installation would ship them. The work file is always in DataDir.
    if (!QFileInfo::exists(WorkFile) && !CreateWorkFile(WorkFile, error))
        return fail();
    if (!OpenSystemFile(WorkDB, WorkFile, "work", error, check))
        return fail();

    ReadDataEnv();
    if (vk::isNullValue(EnvDataPath))
        DataFile = DataDir + "VokData2K.mdb";
    else
        DataFile = EnvDataPath.toString();
    if (!vk::isNullValue(EnvYubinPath))
        YubinFile = EnvYubinPath.toString();
    vk::sys::SetDriveFolder('c', places.homeDir);
    vk::sys::SetDriveFolder('a', vk::nzText(EnvFDDPath));

    if (!QFileInfo::exists(DataFile)) {
        if (!takeBackDataFile(error, notice))
            return fail();
    } else {
        // A read-in or restore that died before its new file took the data
        // file's place.
        RemoveDatabaseFile(DataFile + QStringLiteral(".new"));
    }
    // Only the default place gets a new data file; an override names a file
    // that must already be there.
    if (vk::isNullValue(EnvDataPath) && !QFileInfo::exists(DataFile) && !CreateDataFile(DataFile, error))
        return fail();
    if (!ReopenDataFile(error, check))
        return fail();
    g_sessionOpen = true;
    return true;
}

bool ReopenDataFile(QString* error, FileCheck check)
{
    DataDB.close();
    if (!OpenSystemFile(DataDB, DataFile, "data", error, check))
        return false;
    if (!Load自社情報()) {
        LogDbDetail(DataFile, DataDB.lastError());
        if (error)
            *error = msgCannotUse(DataFile,
                                  causeOf(DataDB, DataFile, QString::fromUtf8("自社情報を読み込めません。")));
        return false;
    }
    return true;
}

void ExitProgram()
{
    CloseSystem();
    const auto forms = vk::Forms::loaded();
    for (int i = forms.size() - 1; i >= 0; --i) {
        vk::Form* f = forms.at(i);
        if (f->objectName() == "FrmMainMenu")
            continue;
        vk::Forms::unload(f);
        vk::sys::DoEvents();
    }
    vk::sys::TerminateProcess(0);
}
