#include "core/Startup.h"

#include "core/ModVok.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kMarker = "c:\\jqddevelop.txt";
const char* const kDevDataDir = "c:\\develop\\vo\\vok\\data\\";
const char* const kDevYubinDir = "c:\\develop\\vo\\yubin\\";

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
    return QString::fromUtf8("ファイル %1 は使用できません。\n%2").arg(QDir::toNativeSeparators(path), why);
}

bool createFile(const QString& path, const QString& kind, QString* error)
{
    vk::Database db;
    if (!db.createNew(path)) {
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。") + db.lastError());
        return false;
    }
    QString err;
    if (!vk::applySchema(db, vk::schemaScripts(kind), &err)) {
        db.close();
        QFile::remove(path);
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("ファイルを作成できません。") + err);
        return false;
    }
    db.close();
    return true;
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
    vk::Recordset rs(WorkDB, QString::fromUtf8("select * from 管理 order by rowid"));
    if (rs.ok() && !(rs.bof() && rs.eof())) {
        rs.moveFirst();
        if (!rs.isNull("DataPath"))
            EnvDataPath = rs.value("DataPath").toString();
        if (!rs.isNull("YubinPath"))
            EnvYubinPath = rs.value("YubinPath").toString();
    }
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
    if (!db.openExisting(path)) {
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("このシステムのデータベースではありません。"));
        return false;
    }
    if (!db.hasTable(keyTable(kind))) {
        db.close();
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("このシステムのデータベースではありません。"));
        return false;
    }
    QString err;
    if (!vk::applySchema(db, vk::schemaScripts(kind), &err)) {
        db.close();
        if (error)
            *error = msgCannotUse(path, QString::fromUtf8("データベースを更新できません。") + err);
        return false;
    }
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

bool StartupSystem(const StartupPlaces& places, QString* error)
{
    DataDB.close();
    WorkDB.close();
    ChooseFolders(places);

    // The first start on a data folder without its files creates them, as an
    // installation would ship them. The work file is always in DataDir.
    if (!QFileInfo::exists(WorkFile)) {
        QDir().mkpath(DataDir);
        if (!CreateWorkFile(WorkFile, error))
            return false;
    }
    if (!OpenSystemFile(WorkDB, WorkFile, "work", error))
        return false;

    ReadDataEnv();
    if (vk::isNullValue(EnvDataPath))
        DataFile = DataDir + "VokData2K.mdb";
    else
        DataFile = EnvDataPath.toString();
    if (!vk::isNullValue(EnvYubinPath))
        YubinFile = EnvYubinPath.toString();

    // Only the default place gets a new data file; an override names a file
    // that must already be there.
    if (vk::isNullValue(EnvDataPath) && !QFileInfo::exists(DataFile)) {
        if (!CreateDataFile(DataFile, error)) {
            WorkDB.close();
            return false;
        }
    }
    if (!OpenSystemFile(DataDB, DataFile, "data", error)) {
        WorkDB.close();
        return false;
    }
    Load自社情報();
    return true;
}

void ExitProgram()
{
    DataDB.close();
    WorkDB.close();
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
