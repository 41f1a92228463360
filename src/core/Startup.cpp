#include "core/Startup.h"

#include "core/ModVok.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace {

const char* const kMarker = "c:\\jqddevelop.txt";
const char* const kDevDataDir = "c:\\develop\\vo\\vok\\data\\";
const char* const kDevYubinDir = "c:\\develop\\vo\\yubin\\";

// Held from start-up to the exit: while it is held, no other copy of the
// program starts on the same data folder.
std::unique_ptr<QLockFile> g_folderLock;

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

// The driver's own words and statements are for the developer, not for a
// message box.
void logDetail(const QString& path, const QString& detail)
{
    qWarning().noquote() << "PrjVok:" << QDir::toNativeSeparators(path) << ":" << detail;
}

bool refuse(vk::Database& db, const QString& path, const QString& detail, const QString& why, QString* error)
{
    logDetail(path, detail);
    db.close();
    if (error)
        *error = msgCannotUse(path, why);
    return false;
}

bool createFile(const QString& path, const QString& kind, QString* error)
{
    vk::Database db;
    if (!db.createNew(path)) {
        logDetail(path, db.lastError());
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。"));
        return false;
    }
    QString err;
    if (!vk::applySchema(db, vk::schemaScripts(kind), &err)) {
        db.close();
        QFile::remove(path);
        logDetail(path, err);
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。"));
        return false;
    }
    db.close();
    return true;
}

bool lockDataFolder(QString* error)
{
    auto lock = std::make_unique<QLockFile>(DataFolderLockFile(DataDir));
    // A lock is taken over only when the copy that left it is no longer
    // running, never because it is old: a copy may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_folderLock = std::move(lock);
        return true;
    }
    const QString dir = QDir::toNativeSeparators(QDir::cleanPath(DataDir));
    if (error) {
        if (lock->error() == QLockFile::LockFailedError)
            *error = QString::fromUtf8("データフォルダ %1 は使用中です。\n"
                                       "同じデータで Vok見積書Pro がすでに起動しています。").arg(dir);
        else
            *error = QString::fromUtf8("データフォルダ %1 は使用できません。\n"
                                       "ロックファイルを作成できません。").arg(dir);
    }
    return false;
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

bool OpenSystemFile(vk::Database& db, const QString& path, const QString& kind, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルが見つかりません。"));
        return false;
    }
    const QString cannotOpen = QString::fromUtf8("ファイルを開けません。");
    if (!db.openExisting(path))
        return refuse(db, path, db.lastError(), causeOf(db, path, cannotOpen), error);

    // A damaged file is found here rather than in the middle of the work.
    bool ok = false;
    const QVector<vk::Row> check = db.rows("PRAGMA quick_check", {}, &ok);
    if (!ok)
        return refuse(db, path, db.lastError(), causeOf(db, path, damaged()), error);
    if (check.isEmpty() || check.first().value(0).toString() != QLatin1String("ok")) {
        QStringList lines;
        for (const vk::Row& r : check)
            lines << r.value(0).toString();
        return refuse(db, path, lines.join('\n'), damaged(), error);
    }

    const QVariant tables = db.scalar("select count(*) from sqlite_master where type = 'table' and name = ?",
                                      {keyTable(kind)}, &ok);
    if (!ok)
        return refuse(db, path, db.lastError(), causeOf(db, path, cannotOpen), error);
    if (tables.toInt() == 0)
        return refuse(db, path, "no table " + keyTable(kind), vk::NotThisSystemsDatabase(), error);

    QString err;
    if (!vk::applySchema(db, vk::schemaScripts(kind), &err))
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
    g_folderLock.reset();
}

bool StartupSystem(const StartupPlaces& places, QString* error)
{
    CloseSystem();
    ChooseFolders(places);

    // One copy per data folder: a second copy would empty the work tables
    // under the first one's screens.
    QDir().mkpath(DataDir);
    if (!lockDataFolder(error))
        return false;

    auto fail = [] {
        CloseSystem();
        return false;
    };
    // The first start on a data folder without its files creates them, as an
    // installation would ship them. The work file is always in DataDir.
    if (!QFileInfo::exists(WorkFile) && !CreateWorkFile(WorkFile, error))
        return fail();
    if (!OpenSystemFile(WorkDB, WorkFile, "work", error))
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

    // Only the default place gets a new data file; an override names a file
    // that must already be there.
    if (vk::isNullValue(EnvDataPath) && !QFileInfo::exists(DataFile) && !CreateDataFile(DataFile, error))
        return fail();
    if (!ReopenDataFile(error))
        return fail();
    return true;
}

bool ReopenDataFile(QString* error)
{
    DataDB.close();
    if (!OpenSystemFile(DataDB, DataFile, "data", error))
        return false;
    if (!Load自社情報()) {
        logDetail(DataFile, DataDB.lastError());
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
