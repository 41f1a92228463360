#include "core/App.h"
#include "core/DataFileSwap.h"
#include "core/FrmMainMenu.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// A screen of this test, to watch loads and unloads.
class Probe : public vk::Form {
public:
    explicit Probe(const QString& name) : vk::Form(name) {}
    void Form_Load() override { ++loads[objectName()]; }
    static inline QHash<QString, int> loads;
    static inline QStringList unloaded;
    ~Probe() override { unloaded << objectName(); }
};
struct ProbeA : Probe { ProbeA() : Probe("ProbeA") {} };
struct ProbeB : Probe { ProbeB() : Probe("ProbeB") {} };
vk::FormRegistrar<ProbeA> regA("ProbeA");
vk::FormRegistrar<ProbeB> regB("ProbeB");

using Places = vktest::ProgramFolder;

// Writes the 管理 rows of an existing work file.
void setOverrides(const QString& workFile, const QList<QPair<QVariant, QVariant>>& rows)
{
    vk::Database w;
    QVERIFY(w.openExisting(workFile));
    QVERIFY(w.exec("delete from 管理"));
    for (const auto& r : rows)
        QVERIFY(w.exec("insert into 管理 (DataPath, YubinPath) values (?, ?)", {r.first, r.second}));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Overwrites the pages of a database file from a page on (a negative page
// counts from the end): tables and indexes are damaged while the file still
// begins as a database.
void damagePages(const QString& path, int fromPage)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.size() > 4 * 4096);
    const qint64 from = fromPage >= 0 ? fromPage * 4096 : f.size() + fromPage * 4096;
    QVERIFY(f.seek(from));
    f.write(QByteArray(f.size() - from, char(0x5a)));
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The id of a process that has ended.
qint64 deadPid()
{
    QProcess p;
    p.start("true", {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

// A lock file as QLockFile and the program write it.
QByteArray lockText(qint64 pid, const QString& host, const QByteArray& machineId)
{
    return QByteArray::number(pid) + "\nPrjVok\n" + host.toUtf8() + "\n" + machineId + "\n" +
           QSysInfo::bootUniqueId() + "\n";
}

// What a copy of the program that died leaves: its lock file, naming it.
void leaveLockOfADeadCopy(const QString& dataDir)
{
    writeFile(DataFolderLockFile(dataDir), lockText(deadPid(), QSysInfo::machineHostName(), QSysInfo::machineUniqueId()));
}

// A data file with enough customers to fill many pages.
void addCustomers(const QString& dataFile, int n)
{
    QVERIFY(vktest::AddCustomers(dataFile, n));
}

// Waits until the process holds the lock of a data folder.
bool waitForLockOf(qint64 pid, const QString& lockFile)
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        qint64 owner = 0;
        QString host, app;
        if (QLockFile(lockFile).getLockInfo(&owner, &host, &app) && owner == pid)
            return true;
        QThread::msleep(50);
    }
    return false;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseSystem(); vk::Forms::unloadAll(); }
    void firstStartCreatesFilesInProgramDataFolder();
    void developmentMarkerChoosesFixedFolders();
    void overridesOfTheFirstRowOnly();
    void emptyOverridesCountAsNull();
    void floppyFolderFromTheWorkFile();
    void olderWorkFileGainsTheFloppyField();
    void refusedFiles_data();
    void refusedFiles();
    void damageFoundAfterAnUncleanEnd();
    void lockFilesLeftBehind_data();
    void lockFilesLeftBehind();
    void secondCopyOnTheFolderIsRefused();
    void lockFileThatIsNoFileOfItsOwn_data();
    void lockFileThatIsNoFileOfItsOwn();
    void missingDataFileTakenBack_data();
    void missingDataFileTakenBack();
    void leftoversOfDeadRunsRemoved();
    void firstStartTellsNothing();
    void unusableFileSetAside_data();
    void unusableFileSetAside();
    void noticeOutlastsARefusedStart();
    void setAsideEndedAtEachRename_data();
    void setAsideEndedAtEachRename();
    void setAsideNeverOverwritesAKeptFile();
    void newDataFileNeverTakesAStaleJournal();
    void nearlyFullDataFolder_data();
    void nearlyFullDataFolder();
    void readOnlyDataFileToldAtStart_data();
    void readOnlyDataFileToldAtStart();
    void companySettingsNullRules();
    void companySettingsReloadForgetsOldValues();
    void failedSettingsLoadKeepsTheSettings();
    void mainMenuShowsScreensOnce();
    void exitClosesAndUnloadsNewestFirst();
    void formUnloadsItselfFromItsOwnHandler();
};

void TestStartup::firstStartCreatesFilesInProgramDataFolder()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QCOMPARE(DataDir, p.path("prog/data/"));
    QCOMPARE(WorkFile, p.path("prog/data/VokWork2K.mdb"));
    QCOMPARE(DataFile, p.path("prog/data/VokData2K.mdb"));
    QCOMPARE(YubinDir, DataDir);
    QCOMPARE(YubinFile, p.path("prog/data/yubin2000.mdb"));
    QVERIFY(DataDB.isOpen() && WorkDB.isOpen());
    QVERIFY(!QFile::exists(YubinFile));  // the postal dictionary is never made here
    QCOMPARE(JisyaRec.見積書用紙, QString("A4 Type A"));
    QVERIFY(JisyaRec.税計算);
    // A second start opens what is there and creates nothing new.
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = ?", {"テスト商事"}));
    CloseSystem();
    QVERIFY(StartupSystem(p.places, &err));
    QCOMPARE(JisyaRec.自社名, QString("テスト商事"));
}

void TestStartup::developmentMarkerChoosesFixedFolders()
{
    Places p;
    writeFile(p.path("home/jqddevelop.txt"), "");
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QCOMPARE(DataDir, p.path("home/develop/vo/vok/data/"));
    QCOMPARE(YubinDir, p.path("home/develop/vo/yubin/"));
    QCOMPARE(YubinFile, p.path("home/develop/vo/yubin/yubin2000.mdb"));
    QVERIFY(QFile::exists(p.path("home/develop/vo/vok/data/VokWork2K.mdb")));
    // A 管理 row still overrides the postal dictionary with the marker.
    CloseSystem();
    setOverrides(WorkFile, {{QVariant(), p.path("elsewhere/y.mdb")}});
    QVERIFY(StartupSystem(p.places, &err));
    QCOMPARE(YubinFile, p.path("elsewhere/y.mdb"));
    QCOMPARE(YubinDir, p.path("home/develop/vo/yubin/"));
}

void TestStartup::overridesOfTheFirstRowOnly()
{
    Places p;
    QString err;
    QVERIFY(StartupSystem(p.places, &err));
    const QString work = WorkFile;
    // A data file elsewhere, made by a start on another folder.
    CloseSystem();
    Places other;
    QVERIFY(StartupSystem(other.places, &err));
    const QString elsewhere = DataFile;
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = ?", {"別の会社"}));
    CloseSystem();

    setOverrides(work, {{elsewhere, p.path("y/yubin.mdb")}, {p.path("second.mdb"), p.path("second-y.mdb")}});
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QCOMPARE(EnvDataPath.toString(), elsewhere);
    QCOMPARE(DataFile, elsewhere);
    QCOMPARE(WorkFile, work);
    QCOMPARE(YubinFile, p.path("y/yubin.mdb"));
    QCOMPARE(YubinDir, p.path("prog/data/"));
    QCOMPARE(JisyaRec.自社名, QString("別の会社"));
}

void TestStartup::emptyOverridesCountAsNull()
{
    Places p;
    QString err;
    QVERIFY(StartupSystem(p.places, &err));
    const QString work = WorkFile;
    CloseSystem();
    setOverrides(work, {{"", "  "}});
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QVERIFY(vk::isNullValue(EnvDataPath));
    QVERIFY(vk::isNullValue(EnvYubinPath));
    QCOMPARE(DataFile, p.path("prog/data/VokData2K.mdb"));
    QCOMPARE(YubinFile, p.path("prog/data/yubin2000.mdb"));
}

void TestStartup::floppyFolderFromTheWorkFile()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QVERIFY(vk::isNullValue(EnvFDDPath));
    QCOMPARE(vk::sys::MapWindowsPath("a:\\vokctl"), QString("/media/floppy0/vokctl"));
    QCOMPARE(vk::sys::MapWindowsPath("c:\\x.txt"), p.path("home/x.txt"));
    CloseSystem();
    {
        vk::Database w;
        QVERIFY(w.openExisting(p.path("prog/data/VokWork2K.mdb")));
        QVERIFY(w.exec("update 管理 set FDDPath = ?", {p.path("fdd")}));
    }
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QCOMPARE(EnvFDDPath.toString(), p.path("fdd"));
    QCOMPARE(vk::sys::MapWindowsPath("a:\\vokctl"), p.path("fdd/vokctl"));
    // Read, never written: the row is as it was.
    QCOMPARE(WorkDB.scalar("select count(*) from 管理").toInt(), 1);
    QCOMPARE(WorkDB.scalar("select FDDPath from 管理").toString(), p.path("fdd"));
    CloseSystem();
    vk::sys::SetDriveFolder('a', {});
}

void TestStartup::olderWorkFileGainsTheFloppyField()
{
    // A work file of the version before the field, with its override row.
    Places p;
    QDir().mkpath(p.path("prog/data"));
    {
        vk::Database w;
        QVERIFY(w.createNew(p.path("prog/data/VokWork2K.mdb")));
        QVERIFY(vk::applySchema(w, vk::schemaScripts("work").mid(0, 2)));
        QVERIFY(!w.columnsOf("管理").contains("FDDPath"));
        QVERIFY(w.exec("update 管理 set YubinPath = ?", {p.path("y.mdb")}));
    }
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QVERIFY(WorkDB.columnsOf("管理").contains("FDDPath"));
    QCOMPARE(YubinFile, p.path("y.mdb"));
    QVERIFY(vk::isNullValue(EnvFDDPath));
    QCOMPARE(vk::sys::DriveFolder('a'), QString("/media/floppy0"));
}

void TestStartup::refusedFiles_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
    // The copy before ended without removing its lock file: both files are
    // checked whole. Damage that only such a check finds is refused there.
    QTest::addColumn<bool>("afterUncleanEnd");
    const QString notOurs = "このシステムのデータベースではありません。";
    const QString damaged = "ファイルが壊れています。";
    QTest::newRow("override names a missing file") << "missing" << "ファイルが見つかりません。" << false;
    QTest::newRow("override names a text file") << "text" << notOurs << false;
    QTest::newRow("override names a Jet file") << "jet" << notOurs << false;
    QTest::newRow("override names another SQLite database") << "foreign" << notOurs << false;
    QTest::newRow("default data file is not ours") << "default-foreign" << notOurs << false;
    QTest::newRow("data file with damaged pages") << "damaged" << damaged << false;
    QTest::newRow("data file with its last page damaged") << "damaged-last" << damaged << true;
    QTest::newRow("data file with a damaged header") << "damaged-header" << damaged << false;
    QTest::newRow("data file cut short") << "cut-short" << damaged << false;
    QTest::newRow("work file with damaged pages") << "work-damaged" << damaged << false;
    QTest::newRow("work file with its last page damaged") << "work-damaged-last" << damaged << true;
    QTest::newRow("data file locked by another program") << "locked" << "ほかのプログラムが使用中です。" << false;
    // Where SQLite keeps the file's journal stands a folder (kept as it is).
    const QString sideFolder = "ジャーナルファイルの場所 {side} はフォルダです。";
    QTest::newRow("data file's journal is a folder") << "journal-folder" << sideFolder << false;
    QTest::newRow("work file's log is a folder") << "work-wal-folder" << sideFolder << false;
}

void TestStartup::refusedFiles()
{
    QFETCH(QString, what);
    QFETCH(QString, cause);
    QFETCH(bool, afterUncleanEnd);
    QString sideFolder;
    Places p;
    QString err;
    QVERIFY(StartupSystem(p.places, &err));
    const QString work = WorkFile;
    CloseSystem();
    if (afterUncleanEnd)
        leaveLockOfADeadCopy(DataDir);
    QString target = p.path("other/VokData2K.mdb");
    std::unique_ptr<vktest::FileHeld> holder;  // another program at work on the file
    if (what == "text") {
        writeFile(target, "顧客,住所\n山田,東京\n");
    } else if (what == "jet") {
        QByteArray jet(4096, '\0');
        jet.replace(4, 15, "Standard Jet DB");
        writeFile(target, jet);
    } else if (what == "foreign") {
        QDir().mkpath(p.path("other"));
        vk::Database f;
        QVERIFY(f.createNew(target));
        QVERIFY(f.exec("create table notes (x TEXT)"));
    } else if (what == "default-foreign") {
        target = DataFile;
        QFile::remove(target);
        writeFile(target, "not a database at all");
    } else if (what == "damaged") {
        target = DataFile;
        damagePages(target, 1);
    } else if (what == "damaged-last") {
        target = DataFile;
        damagePages(target, -1);
    } else if (what == "damaged-header") {
        target = DataFile;
        QFile::remove(target);
        writeFile(target, QByteArray("SQLite format 3", 16) + QByteArray(4080, char(0xff)));
    } else if (what == "cut-short") {
        target = DataFile;
        addCustomers(target, 2000);
        QFile f(target);
        QVERIFY(f.resize(f.size() / 2));
    } else if (what == "work-damaged") {
        target = work;
        damagePages(target, 1);
    } else if (what == "work-damaged-last") {
        target = work;
        damagePages(target, -1);
    } else if (what == "locked") {
        target = DataFile;
        holder = std::make_unique<vktest::FileHeld>(target);
        QVERIFY(holder->ok());
    } else if (what.endsWith("-folder")) {
        target = what.startsWith("work") ? work : DataFile;
        sideFolder = target + (what.startsWith("work") ? "-wal" : "-journal");
        writeFile(sideFolder + "/the user's.txt", "kept");
        cause.replace("{side}", native(sideFolder));
    }
    if (what == "missing" || what == "text" || what == "jet" || what == "foreign")
        setOverrides(work, {{target, QVariant()}});
    const QByteArray before = QFile::exists(target) ? [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();

    err.clear();
    QVERIFY(!StartupSystem(p.places, &err));
    // The message names the file and the cause, in the user's words only.
    QCOMPARE(err, QString("ファイル %1 は使用できません。\n%2").arg(native(target), cause));
    QVERIFY(!DataDB.isOpen());
    if (what == "missing") {
        QVERIFY(!QFile::exists(target));  // never created at an override path
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);  // left exactly as it was
    }
    if (!sideFolder.isEmpty())
        QCOMPARE(fileBytes(sideFolder + "/the user's.txt"), QByteArray("kept"));
}

void TestStartup::damageFoundAfterAnUncleanEnd()
{
    // A page deep inside the customers, which an ordinary start does not read.
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile;
    CloseSystem();
    QVERIFY(!QFile::exists(DataFolderLockFile(DataDir)));  // a clean end
    addCustomers(data, 3000);
    damagePages(data, -2);

    // The copy before died: the start reads the file whole and refuses it.
    leaveLockOfADeadCopy(DataDir);
    QVERIFY(!StartupSystem(p.places, &err));
    QCOMPARE(err, QString("ファイル %1 は使用できません。\nファイルが壊れています。").arg(native(data)));
    QVERIFY(!DataDB.isOpen() && !WorkDB.isOpen());
    // The refused start is no clean end either: the next start refuses again.
    CloseSystem();
    QVERIFY(QFile::exists(DataFolderLockFile(DataDir)));
    err.clear();
    QVERIFY(!StartupSystem(p.places, &err));
    QVERIFY2(err.endsWith("ファイルが壊れています。"), qPrintable(err));
}

void TestStartup::lockFilesLeftBehind_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("starts");
    const QByteArray machine = QSysInfo::machineUniqueId();
    const QString host = QSysInfo::machineHostName();
    QVERIFY(!machine.isEmpty());
    // A kill between QLockFile's creating the file and writing it.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("garbled") << QByteArray("\x7f\x00\xff\xfe garbage\n\n", 14) << true;
    QTest::newRow("half written") << QByteArray("12") << true;
    QTest::newRow("a dead copy of this machine") << lockText(deadPid(), host, machine) << true;
    QTest::newRow("this machine under an earlier host name") << lockText(deadPid(), "old-name", machine) << true;
    QTest::newRow("this host, written without a machine id") << (QByteArray::number(deadPid()) + "\nPrjVok\n" + host.toUtf8() + "\n") << true;
    // The folder is shared: that machine's copy may run, whatever this
    // machine's locks say.
    QTest::newRow("another machine") << lockText(4242, "kaikei-pc", "0123456789abcdef0123456789abcdef") << false;
    QTest::newRow("another machine of the same host name") << lockText(4242, host, "0123456789abcdef0123456789abcdef") << false;
    QTest::newRow("another host, written without a machine id") << QByteArray("4242\nPrjVok\nkaikei-pc\n") << false;
}

void TestStartup::lockFilesLeftBehind()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, starts);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString lockFile = DataFolderLockFile(DataDir);
    CloseSystem();
    writeFile(lockFile, content);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), starts ? 0 : 1);
    if (starts) {
        QVERIFY(rec.messages.isEmpty());
        QVERIFY(DataDB.isOpen() && WorkDB.isOpen());
        // The file now names this copy, and goes when it ends.
        const auto owner = vk::sys::LockFile::readOwner(lockFile);
        QCOMPARE(owner.pid, QCoreApplication::applicationPid());
        QCOMPARE(owner.machineId, QSysInfo::machineUniqueId());
        CloseSystem();
        QVERIFY(!QFile::exists(lockFile));
    } else {
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().text, QString("データフォルダ %1 は使用中です。\n"
                                          "別のコンピュータ（%2）で Vok見積書Pro が起動しています。\n"
                                          "そのコンピュータの Vok見積書Pro が終了しているときは、"
                                          "次のロックファイルを削除してから起動してください。\n%3")
                                      .arg(native(QDir::cleanPath(DataDir)),
                                           QString::fromUtf8(content.split('\n').value(2)), native(lockFile)));
        QCOMPARE(rec.last().icon(), int(vk::dlg::vbCritical));
        QVERIFY(!WorkDB.isOpen() && !DataDB.isOpen());
        QCOMPARE(fileBytes(lockFile), content);  // the other machine's file as it was
    }
}

void TestStartup::secondCopyOnTheFolderIsRefused()
{
    // Both copies find their data folder through the development marker in
    // the same home folder.
    Places p;
    writeFile(p.path("home/jqddevelop.txt"), "");
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString dataDir = DataDir;
    const QString lockFile = DataFolderLockFile(dataDir);
    CloseSystem();

    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", p.path("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(VOK_PROGRAM, {});
    QVERIFY2(first.waitForStarted(), VOK_PROGRAM);
    QVERIFY2(waitForLockOf(first.processId(), lockFile), "the program did not lock its data folder");

    // The running copy's backup at work: not a dead run's, and it stays.
    QVERIFY(QDir().mkpath(dataDir + "vokbackup-AbC123"));
    writeFile(dataDir + "vokbackup-AbC123/vokdata2k.mdb", "snapshot");
    writeFile(dataDir + "vokdata.lzh", "archive");

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), 1);
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, QString("データフォルダ %1 は使用中です。\n"
                                      "同じデータで Vok見積書Pro がすでに起動しています。")
                                  .arg(native(QDir::cleanPath(dataDir))));
    QCOMPARE(rec.last().title, QString("Vok見積書Pro"));
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbCritical));
    // Neither file was touched, no screen was shown, the first copy goes on.
    QVERIFY(!WorkDB.isOpen() && !DataDB.isOpen());
    QVERIFY(vk::Forms::loaded().isEmpty());
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(fileBytes(dataDir + "vokbackup-AbC123/vokdata2k.mdb"), QByteArray("snapshot"));
    QCOMPARE(fileBytes(dataDir + "vokdata.lzh"), QByteArray("archive"));

    // A copy that dies leaves its lock file behind; the next start takes it over.
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(lockFile));
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(vk::Forms::get("FrmMainMenu"));
    QVERIFY(WorkDB.isOpen() && DataDB.isOpen());
    qint64 owner = 0;
    QString host, app;
    QVERIFY(QLockFile(lockFile).getLockInfo(&owner, &host, &app));
    QCOMPARE(owner, QCoreApplication::applicationPid());
    // What the dead copy left is gone now.
    QVERIFY(!QFile::exists(dataDir + "vokbackup-AbC123"));
    QVERIFY(!QFile::exists(dataDir + "vokdata.lzh"));
}

void TestStartup::lockFileThatIsNoFileOfItsOwn_data()
{
    QTest::addColumn<QString>("there");  // what stands at the lock file's path
    QTest::addColumn<bool>("starts");
    QTest::newRow("a symbolic link to the data file") << "symlink" << true;
    QTest::newRow("a hard link to the data file") << "hardlink" << true;
    QTest::newRow("a symbolic link to nothing") << "dangling" << true;
    QTest::newRow("a folder") << "folder" << false;
}

// The lock file is never written through a link: the data file a link
// leads to keeps every byte, and the start goes through on it; a folder at
// the lock's path is refused with what it is, and kept.
void TestStartup::lockFileThatIsNoFileOfItsOwn()
{
    QFETCH(QString, there);
    QFETCH(bool, starts);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile, lockFile = DataFolderLockFile(DataDir);
    CloseSystem();
    addCustomers(data, 2000);
    const QByteArray bytes = fileBytes(data);
    const QByteArray lockName = QFile::encodeName(lockFile);
    if (there == "symlink")
        QVERIFY(QFile::link(data, lockFile));
    else if (there == "hardlink")
        QVERIFY(::link(QFile::encodeName(data).constData(), lockName.constData()) == 0);
    else if (there == "dangling")
        QVERIFY(QFile::link(data + "-gone", lockFile));
    else
        writeFile(lockFile + "/note.txt", "the user's note");

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), starts ? 0 : 1);
    if (starts) {
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
        QCOMPARE(DataDB.scalar("select count(*) from 顧客マスタ").toInt(), 2000);
        // The lock is a file of its own now, naming this copy.
        QVERIFY(!QFileInfo(lockFile).isSymLink() && !vk::sys::SameFile(lockFile, data));
        QCOMPARE(vk::sys::LockFile::readOwner(lockFile).pid, QCoreApplication::applicationPid());
        QVERIFY(!QFileInfo::exists(data + "-gone"));
        CloseSystem();
        QVERIFY(!QFileInfo::exists(lockFile) && !QFileInfo(lockFile).isSymLink());
    } else {
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().text, QString("データフォルダ %1 は使用できません。\nロックファイルの場所 %2 はフォルダです。")
                                      .arg(native(QDir::cleanPath(DataDir)), native(lockFile)));
        QVERIFY(!DataDB.isOpen() && !WorkDB.isOpen());
        QCOMPARE(fileBytes(lockFile + "/note.txt"), QByteArray("the user's note"));
    }
    QCOMPARE(fileBytes(data), bytes);
}

void TestStartup::missingDataFileTakenBack_data()
{
    // What a read-in or restore that died between putting the data file
    // aside and moving the new one in leaves: ".bak" (the data file before),
    // ".new" (the file read in), sound or cut short.
    QTest::addColumn<QString>("bak");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<bool>("overridePath");
    QTest::addColumn<QString>("company");  // afterwards; empty: the start-up refuses
    QTest::addColumn<QString>("notice");
    QTest::newRow("only .bak") << "sound" << "" << false << "前の会社" << "bak";
    QTest::newRow("only .new, sound") << "" << "sound" << false << "新しい会社" << "new";
    QTest::newRow(".new cut short, .bak") << "sound" << "cut" << false << "前の会社" << "bak";
    QTest::newRow("both sound") << "sound" << "sound" << false << "新しい会社" << "new+bak";
    QTest::newRow("both sound, at an override path") << "sound" << "sound" << true << "新しい会社" << "new+bak";
    QTest::newRow("neither: a new data file, told") << "" << "" << false << "" << "created";
    QTest::newRow("only .new, cut short") << "" << "cut" << false << "" << "";
    QTest::newRow(".new cut short, .bak damaged") << "damaged" << "cut" << false << "" << "";
    QTest::newRow("only .bak, not a data file") << "text" << "" << true << "" << "";
}

void TestStartup::missingDataFileTakenBack()
{
    QFETCH(QString, bak);
    QFETCH(QString, fresh);
    QFETCH(bool, overridePath);
    QFETCH(QString, company);
    QFETCH(QString, notice);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QString data = DataFile;
    const QString work = WorkFile;
    CloseSystem();
    if (overridePath) {
        data = p.path("shared/VokData2K.mdb");
        QDir().mkpath(p.path("shared"));
        setOverrides(work, {{data, QVariant()}});
    }
    // The two files as the data file was before and as it was to become.
    auto make = [&](const QString& path, const QString& kind, const QString& name) {
        if (kind.isEmpty())
            return;
        if (kind == "text") {
            writeFile(path, "顧客,住所\n");
            return;
        }
        QVERIFY(CreateDataFile(path, &err));
        vk::Database db;
        QVERIFY(db.openExisting(path));
        QVERIFY(db.exec("update 自社情報 set 自社名 = ?", {name}));
        db.close();
        addCustomers(path, 3000);
        if (kind == "cut") {
            QFile f(path);
            QVERIFY(f.resize(f.size() / 3));
        } else if (kind == "damaged") {
            damagePages(path, 2);
        }
    };
    QFile::remove(data);
    make(data + ".bak", bak, "前の会社");
    make(data + ".new", fresh, "新しい会社");
    const QByteArray bakBytes = fileBytes(data + ".bak"), newBytes = fileBytes(data + ".new");
    // The copy that died left its lock file too.
    leaveLockOfADeadCopy(DataDir);

    vk::dlg::Recorder rec;
    const int code = StartVok(p.places);
    if (company.isEmpty() && notice == "created") {
        // The work file is there: the folder was in use and its data file
        // went. A new one is made, and the user hears of it.
        QCOMPARE(code, 0);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.last().icon(), int(vk::dlg::vbInformation));
        QCOMPARE(rec.last().text, QString("データファイル %1 がありませんでした。\n新しい空のデータファイルを作成しました。\n"
                                          "バックアップがあるときは、保守画面の「フロッピーディスクからデータを読み込む」または"
                                          "「ハードディスク、リムーバブルディスクから読み込む」で読み込んでください。")
                                      .arg(native(data)));
        QCOMPARE(JisyaRec.自社名, QString());  // as an installation ships it
        QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
        // Told once: the next start finds its data file.
        CloseSystem();
        rec.clear();
        QCOMPARE(StartVok(p.places), 0);
        QVERIFY(rec.messages.isEmpty());
        return;
    }
    if (company.isEmpty()) {
        // Never an empty data file in their place: the start-up gives up and
        // names the files, which stay as they were.
        QCOMPARE(code, 1);
        QCOMPARE(rec.messages.size(), 1);
        const QString text = rec.last().text;
        QVERIFY2(text.startsWith(QString("データファイル %1 がありません。\n").arg(native(data))), qPrintable(text));
        QVERIFY2(text.endsWith("ファイルを確認してください。"), qPrintable(text));
        if (!fresh.isEmpty())
            QVERIFY2(text.contains(native(data + ".new") + " は壊れています。"), qPrintable(text));
        if (bak == "damaged")
            QVERIFY2(text.contains(native(data + ".bak") + " は壊れています。"), qPrintable(text));
        if (bak == "text")
            QVERIFY2(text.contains(native(data + ".bak") + " はこのシステムのデータファイルではありません。"), qPrintable(text));
        // The driver's own words are not for the user.
        for (const char* word : {"database", "nable", "rror", "malformed", "fetch"})
            QVERIFY2(!text.contains(word, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!QFile::exists(data));
        QCOMPARE(fileBytes(data + ".bak"), bakBytes);
        QCOMPARE(fileBytes(data + ".new"), newBytes);
        QVERIFY(!DataDB.isOpen() && !WorkDB.isOpen());
        return;
    }
    QCOMPARE(code, 0);
    QCOMPARE(DataFile, data);
    QCOMPARE(JisyaRec.自社名, company);
    QCOMPARE(DataDB.scalar("select count(*) from 顧客マスタ").toInt(), 3000);
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbInformation));
    QCOMPARE(rec.last().title, QString("Vok見積書Pro"));
    const QString text = rec.last().text;
    QVERIFY2(text.startsWith(QString("データファイル %1 がありませんでした。\n").arg(native(data))), qPrintable(text));
    if (notice == "bak") {
        QVERIFY2(text.contains(QString("読込み前のデータファイル %1 に戻しました。").arg(native(data + ".bak"))),
                 qPrintable(text));
        QCOMPARE(fileBytes(data), bakBytes);
    } else {
        QVERIFY2(text.contains(QString("読込みの途中で終わった %1 をデータファイルにしました。").arg(native(data + ".new"))),
                 qPrintable(text));
        QCOMPARE(fileBytes(data), newBytes);
    }
    if (notice == "new+bak") {
        QVERIFY2(text.contains(native(data + ".bak")), qPrintable(text));
        QCOMPARE(fileBytes(data + ".bak"), bakBytes);  // the data file before, still there
    }
    // Nothing of the dead run is left to be taken for a data file later.
    QVERIFY(!QFile::exists(data + ".new"));
    // The next start finds its data file and says nothing.
    CloseSystem();
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(JisyaRec.自社名, company);
}

void TestStartup::leftoversOfDeadRunsRemoved()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString dir = DataDir;
    const QByteArray data = fileBytes(DataFile);
    CloseSystem();
    // A backup, a restore and a read-in that died.
    QVERIFY(QDir().mkpath(dir + "vokbackup-Qx81Zp/sub"));
    writeFile(dir + "vokbackup-Qx81Zp/vokdata2k.mdb", data);
    writeFile(dir + "vokbackup-Qx81Zp/sub/x", "x");
    QVERIFY(QDir().mkpath(dir + "vokrestore-7hGq2a"));
    writeFile(dir + "vokrestore-7hGq2a/vokdata2k.mdb", data);
    writeFile(dir + "vokdata.lzh", "half an archive");
    writeFile(dir + "vokctl", "VoamddNum = 2");
    writeFile(DataFile + ".new", data.left(4096));
    writeFile(DataFile + ".new-journal", "");
    // A link named like a work folder: the link goes, never what it points to.
    QVERIFY(QDir().mkpath(p.path("elsewhere")));
    writeFile(p.path("elsewhere/keep.txt"), "keep");
    QVERIFY(QFile::link(p.path("elsewhere"), dir + "vokbackup-link"));
    // What is not a dead run's stays: the parts of the last backup set, the
    // data file before the last read-in, files of the user.
    writeFile(dir + "vok_d001", "part 1");
    writeFile(DataFile + ".bak", data);
    writeFile(dir + "vokbackup.txt", "note");
    // A first start that died while it made the files, also one whose
    // number now belongs to a process that runs: only a start holding the
    // folder's lock makes such files, and this one holds it.
    const qint64 dead = deadPid();
    writeFile(dir + QString(".VokData2K.mdb.%1.tmp").arg(dead), data.left(8192));
    writeFile(dir + QString(".VokData2K.mdb.%1.tmp-journal").arg(dead), QByteArray(512, '\0'));
    writeFile(dir + QString(".VokWork2K.mdb.%1.tmp").arg(dead), "");
    writeFile(dir + ".VokWork2K.mdb.1.tmp", "");
    leaveLockOfADeadCopy(dir);

    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Name);
    QCOMPARE(left, QStringList({"PrjVok.lock", "VokData2K.mdb", "VokData2K.mdb.bak",
                                "VokWork2K.mdb", "VokWork2K.mdb-shm", "VokWork2K.mdb-wal", "vok_d001", "vokbackup.txt"}));
    QCOMPARE(fileBytes(p.path("elsewhere/keep.txt")), QByteArray("keep"));
    QCOMPARE(fileBytes(DataFile), data);
}

void TestStartup::firstStartTellsNothing()
{
    Places p;
    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(QFile::exists(DataFile) && QFile::exists(WorkFile));
}

void TestStartup::unusableFileSetAside_data()
{
    QTest::addColumn<QString>("file");    // "data", "work" or "override" (a data file named by 管理)
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("yes");        // the answer to the question
    QTest::addColumn<bool>("asked");
    QTest::newRow("data file with damaged pages, kept") << "data" << "pages" << true << true;
    QTest::newRow("data file with damaged pages beside its journal, kept") << "data" << "pages+journal" << true << true;
    QTest::newRow("data file with damaged pages, declined") << "data" << "pages" << false << true;
    QTest::newRow("data file cut short, kept") << "data" << "cut" << true << true;
    QTest::newRow("data file of no bytes, kept") << "data" << "empty" << true << true;
    QTest::newRow("data file of no bytes beside a journal, kept") << "data" << "empty+journal" << true << true;
    QTest::newRow("work file with damaged pages, kept") << "work" << "pages" << true << true;
    QTest::newRow("work file of no bytes beside a journal, kept") << "work" << "empty+journal" << true << true;
    QTest::newRow("work file of no bytes, declined") << "work" << "empty" << false << true;
    QTest::newRow("named data file damaged, kept") << "override" << "pages" << true << true;
    // Not offered: another program's database where 管理 points, a file
    // that another program holds.
    QTest::newRow("named file of another program") << "override" << "foreign" << true << false;
    QTest::newRow("data file held by another program") << "data" << "held" << true << false;
}

// A file the start refuses for what it holds leaves the user a way forward:
// keep it under another name (nothing deleted, every byte kept) and start
// with a new file, from which a backup can be restored. No ends the start
// as before.
void TestStartup::unusableFileSetAside()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '壊れる前'"));
    const QString work = WorkFile;
    QString target = file == "work" ? WorkFile : DataFile;
    QString data = DataFile;
    CloseSystem();
    if (file == "override") {
        data = target = p.path("shared/VokData2K.mdb");
        QDir().mkpath(p.path("shared"));
        QVERIFY(QFile::copy(DataFile, target));
        setOverrides(work, {{target, QVariant()}});
    }
    addCustomers(data, 2000);
    std::unique_ptr<vktest::FileHeld> holder;
    if (damage.startsWith("pages")) {
        damagePages(target, 1);
        if (damage.endsWith("journal"))  // not hot: SQLite leaves it as it is
            writeFile(target + "-journal", QByteArray(8, '\0') + QByteArray("the file's own journal").leftJustified(504, '.'));
    } else if (damage == "cut") {
        QFile f(target);
        QVERIFY(f.resize(f.size() / 2));
    } else if (damage.startsWith("empty")) {
        QFile::remove(target);
        writeFile(target, "");
        if (damage.endsWith("journal"))  // as a start that died while it made the file in place leaves it
            writeFile(target + "-journal", QByteArray(512, '\0'));
    } else if (damage == "foreign") {
        QFile::remove(target);
        vk::Database other;
        QVERIFY(other.createNew(target));
        QVERIFY(other.exec("create table notes (x TEXT)"));
    } else if (damage == "held") {
        holder = std::make_unique<vktest::FileHeld>(target);
        QVERIFY(holder->ok());
    }
    const QByteArray before = fileBytes(target);
    const QByteArray journalBefore = fileBytes(target + "-journal");
    // The files of the folder but the lock (which a refused start leaves).
    auto filesThere = [&] {
        QStringList files = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeAll("PrjVok.lock");
        return files;
    };
    const QStringList filesBefore = filesThere();

    vk::dlg::Recorder rec;
    rec.answers = {yes ? int(vk::dlg::vbYes) : int(vk::dlg::vbNo), int(vk::dlg::vbOK)};
    const int code = StartVok(p.places);
    const QString refusal = QString("ファイル %1 は使用できません。\n").arg(native(target));
    if (!asked) {
        QCOMPARE(code, 1);
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.last().text.startsWith(refusal), qPrintable(rec.last().text));
        QCOMPARE(rec.last().icon(), int(vk::dlg::vbCritical));
        holder.reset();
        QCOMPARE(fileBytes(target), before);
        return;
    }
    QVERIFY2(!rec.messages.isEmpty(), "nothing asked");
    const vk::dlg::MessageBoxCall question = rec.messages.first();
    QVERIFY2(question.text.startsWith(refusal), qPrintable(question.text));
    QVERIFY(question.yesNo());
    QCOMPARE(question.defaultAnswer(), int(vk::dlg::vbNo));
    // The question names the name the file is to be kept under.
    static const QRegularExpression keptIn("このファイルを (.+) として残し、新しい(データ|作業)ファイルで起動しますか。");
    const QRegularExpressionMatch m = keptIn.match(question.text);
    QVERIFY2(m.hasMatch(), qPrintable(question.text));
    const QString kept = QDir::fromNativeSeparators(m.captured(1));
    QCOMPARE(QFileInfo(kept).absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY2(QFileInfo(kept).fileName().startsWith(QFileInfo(target).completeBaseName() + "-damaged-") &&
                 kept.endsWith(".mdb"),
             qPrintable(kept));
    if (!yes) {
        QCOMPARE(code, 1);
        QCOMPARE(rec.messages.size(), 2);
        QVERIFY2(rec.last().text.startsWith(refusal), qPrintable(rec.last().text));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(filesThere(), filesBefore);
        return;
    }
    QCOMPARE(code, 0);
    // Kept byte for byte; a new file works in its place, with no journal of
    // the old one beside it.
    QCOMPARE(fileBytes(kept), before);
    // The journal goes with its file (beside a file of no bytes SQLite
    // drops it as it opens the file: it holds nothing of it).
    if (damage == "pages+journal")
        QCOMPARE(fileBytes(kept + "-journal"), journalBefore);
    QVERIFY(!QFile::exists(target + "-journal"));
    QVERIFY(DataDB.isOpen() && WorkDB.isOpen());
    QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
    QCOMPARE(DataDB.scalar("select count(*) from 顧客マスタ").toInt(), file == "work" ? 2000 : 0);
    QCOMPARE(rec.messages.size(), 2);
    const vk::dlg::MessageBoxCall told = rec.last();
    QCOMPARE(told.icon(), int(vk::dlg::vbInformation));
    QVERIFY2(told.text.contains(native(target)) && told.text.contains(native(kept)), qPrintable(told.text));
    if (file == "work") {
        QVERIFY2(told.text.contains("作業ファイルの設定とヒントは初期値に戻りました。"), qPrintable(told.text));
        QCOMPARE(WorkDB.scalar("select count(*) from 管理").toInt(), 1);
        QCOMPARE(JisyaRec.自社名, QString("壊れる前"));  // the data file is untouched
    } else {
        QVERIFY2(told.text.contains("保守画面"), qPrintable(told.text));
        QCOMPARE(DataFile, target);
        QCOMPARE(JisyaRec.自社名, QString());
    }
    // The next start goes through without a word.
    CloseSystem();
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(fileBytes(kept), before);
}

// The notice of a backup that did not end is told by the first start
// that goes through: a start refused before it (a damaged data file, the
// user answering No to keeping it aside) leaves it for the next.
void TestStartup::noticeOutlastsARefusedStart()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile, mark = UnfinishedBackupMark(DataDir);
    CloseSystem();
    addCustomers(data, 2000);
    writeFile(mark, "vokctl");
    damagePages(data, 1);

    vk::dlg::Recorder rec;
    rec.answers = {int(vk::dlg::vbNo)};
    QCOMPARE(StartVok(p.places), 1);
    QCOMPARE(rec.messages.size(), 2);  // the question, then the refusal, which tells it too
    QVERIFY2(rec.last().text.contains(UnfinishedBackupText()), qPrintable(rec.last().text));
    QVERIFY(QFile::exists(mark));

    rec.clear();
    rec.answers = {int(vk::dlg::vbYes)};
    QCOMPARE(StartVok(p.places), 0);
    QCOMPARE(rec.messages.size(), 2);  // the question, then what the start did
    const QString told = rec.last().text;
    QVERIFY2(told.contains(UnfinishedBackupText()), qPrintable(told));
    QVERIFY2(told.contains("として残しました"), qPrintable(told));
    // Seen: the next start has nothing to tell.
    QVERIFY(!QFile::exists(mark));
    CloseSystem();
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
}

void TestStartup::setAsideEndedAtEachRename_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("the journal's rename") << "journal";
    QTest::newRow("the file's rename") << "file";
    QTest::newRow("the folder's flush after the file's rename") << "flush";
}

// A set-aside that fails at one of its renames ends the start; the next
// start finishes it: the file and its journal end under one kept name, byte
// for byte, and the user hears of it.
void TestStartup::setAsideEndedAtEachRename()
{
    QFETCH(QString, failing);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile, dir = DataDir;
    CloseSystem();
    addCustomers(data, 2000);
    damagePages(data, 1);
    const QByteArray journal = QByteArray(8, '\0') + QByteArray("the damaged file's journal").leftJustified(504, '.');
    writeFile(data + "-journal", journal);
    const QByteArray before = fileBytes(data);

    bool fileRenamed = false;
    vk::sys::setWorkPointHook([&](const QString& point) {
        if (!point.startsWith("rename ") && !point.startsWith("sync folder "))
            return true;
        const bool journalRename = point.startsWith("rename " + data + "-journal ");
        const bool fileRename = point.startsWith("rename " + data + " ") && point.contains("-damaged-");
        if (failing == "journal" && journalRename)
            return false;
        if (failing == "file" && fileRename)
            return false;
        if (fileRename)
            fileRenamed = true;
        return !(failing == "flush" && fileRenamed && point.startsWith("sync folder "));
    });
    vk::dlg::Recorder rec;
    rec.answers = {int(vk::dlg::vbYes)};
    const int first = StartVok(p.places);
    vk::sys::setWorkPointHook({});
    QCOMPARE(first, 1);
    QVERIFY2(rec.last().icon() == int(vk::dlg::vbCritical), qPrintable(rec.last().text));
    if (failing == "flush")
        QVERIFY2(rec.last().text.contains("確認できません"), qPrintable(rec.last().text));

    rec.clear();
    rec.answers = {int(vk::dlg::vbYes)};
    QCOMPARE(StartVok(p.places), 0);
    const QStringList kept = QDir(dir).entryList({"VokData2K-damaged-*"}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 2);
    const QString keptFile = dir + kept.first();
    QCOMPARE(kept.last(), kept.first() + "-journal");
    QCOMPARE(fileBytes(keptFile), before);
    QCOMPARE(fileBytes(keptFile + "-journal"), journal);
    QVERIFY2(rec.last().text.contains(native(keptFile)), qPrintable(rec.last().text));
    QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
    QVERIFY(!QFile::exists(data + "-journal"));
    CloseSystem();
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY(rec.messages.isEmpty());
}

// Files kept aside earlier, under the names a set-aside within these
// seconds would choose, stay as they are: the new one takes another name.
void TestStartup::setAsideNeverOverwritesAKeptFile()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile, dir = DataDir;
    CloseSystem();
    writeFile(data, "");  // a data file of no bytes
    QMap<QString, QByteArray> earlier;
    // The journal of a file kept aside long ago, whose file the user deleted:
    // no file is put beside it.
    const QString orphan = dir + "VokData2K-damaged-20200101-000000.mdb-journal";
    earlier[orphan] = QByteArray(8, '\0') + "a journal of another file";
    writeFile(orphan, earlier[orphan]);
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 3; ++s) {
        const QString name = dir + "VokData2K-damaged-" + now.addSecs(s).toString("yyyyMMdd-HHmmss") + ".mdb";
        earlier[name] = "kept earlier " + name.toUtf8();
        writeFile(name, earlier[name]);
    }
    vk::dlg::Recorder rec;
    rec.answers = {int(vk::dlg::vbYes)};
    QCOMPARE(StartVok(p.places), 0);
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
        QCOMPARE(fileBytes(it.key()), it.value());
    const QStringList kept = QDir(dir).entryList({"VokData2K-damaged-*"}, QDir::Files);
    QCOMPARE(kept.size(), 5);
    QVERIFY2(rec.last().text.contains("-2.mdb"), qPrintable(rec.last().text));
    QVERIFY(!QFile::exists(dir + "VokData2K-damaged-20200101-000000.mdb"));
}

// A data file that went missing may leave its journal behind. The new data
// file never takes it for its own: SQLite would play the lost file's pages
// into it.
void TestStartup::newDataFileNeverTakesAStaleJournal()
{
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile;
    CloseSystem();
    addCustomers(data, 3000);
    // A writer of the data file that died half-way: its journal holds the
    // pages it was changing, flushed before they went into the file.
    QByteArray journal;
    {
        vk::Database writer;
        QVERIFY(writer.openExisting(data));
        QVERIFY(writer.exec("PRAGMA cache_size = 2"));
        QVERIFY(writer.exec("BEGIN"));
        // The first page too (the schema), as any change of a table does.
        QVERIFY(writer.exec("create table 書きかけ (x)"));
        QVERIFY(writer.exec("update 顧客マスタ set 住所1 = '書きかけ' || code"));
        journal = fileBytes(data + "-journal");
        QVERIFY(writer.exec("ROLLBACK"));
    }
    QVERIFY(journal.size() > 4096);
    QVERIFY(QFile::remove(data));
    writeFile(data + "-journal", journal);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), 0);
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().text.contains("新しい空のデータファイルを作成しました"), qPrintable(rec.last().text));
    QCOMPARE(DataDB.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    QCOMPARE(DataDB.scalar("select count(*) from 顧客マスタ").toInt(), 0);
    QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
    QVERIFY(!QFile::exists(data + "-journal"));
}

void TestStartup::nearlyFullDataFolder_data()
{
    QTest::addColumn<bool>("dataFileGone");
    QTest::newRow("an ordinary start") << false;
    QTest::newRow("a data file to be made anew") << true;
}

// A data folder on a disk with 20 KB left: the start is refused with the
// disk named full (never a damaged file, never a question to keep a file
// aside), and once there is room again it goes through on the data as it
// was.
void TestStartup::nearlyFullDataFolder()
{
    QFETCH(bool, dataFileGone);
    QString why;
    if (!vktest::PrivateMounts(&why))
        QSKIP(qPrintable(why));
    Places p;
    const QString dir = p.places.programDir + "/data";
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(vktest::MountSmallDisk(dir, 4 << 20));
    const auto unmount = qScopeGuard([&] {
        CloseSystem();
        vktest::Unmount(dir);
    });
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    const QString data = DataFile;
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '満杯の会社'"));
    CloseSystem();
    if (dataFileGone)
        QVERIFY(QFile::remove(data));
    const QString filler = vktest::FillDisk(dir, 20 * 1024);
    QVERIFY(!filler.isEmpty());

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), 1);
    QCOMPARE(rec.messages.size(), 1);
    const QString text = rec.last().text;
    QVERIFY2(text.contains("ディスクの空き容量が足りません。"), qPrintable(text));
    QVERIFY2(!text.contains("ファイルを開けません") && !text.contains("壊れて"), qPrintable(text));

    QVERIFY(QFile::remove(filler));
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QCOMPARE(JisyaRec.自社名, dataFileGone ? QString() : QString("満杯の会社"));
    QCOMPARE(rec.messages.size(), dataFileGone ? 1 : 0);  // a new data file is told
}

void TestStartup::readOnlyDataFileToldAtStart_data()
{
    QTest::addColumn<bool>("folder");  // the data file's folder is read-only, not only the file
    QTest::newRow("the data file") << false;
    QTest::newRow("the folder of a data file named by 管理") << true;
}

// A data file the program may read but not write: the start tells so,
// naming the file, and goes on for what can be shown; a save then fails
// and changes nothing. Writable again, the start says nothing.
void TestStartup::readOnlyDataFileToldAtStart()
{
    QFETCH(bool, folder);
    Places p;
    QString err;
    QVERIFY2(StartupSystem(p.places, &err), qPrintable(err));
    QString data = DataFile;
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '読むだけの会社'"));
    const QString work = WorkFile;
    CloseSystem();
    if (folder) {
        QVERIFY(QDir().mkpath(p.path("shared")));
        QVERIFY(QFile::rename(data, p.path("shared/VokData2K.mdb")));
        data = p.path("shared/VokData2K.mdb");
        setOverrides(work, {{data, QVariant()}});
    }
    const QString locked = folder ? p.path("shared") : data;
    QString why;
    if (!vktest::MakeReadOnly(locked, &why))
        QSKIP(qPrintable(why));
    const auto writable = qScopeGuard([&] {
        CloseSystem();
        vktest::WritableAgain(locked);
    });
    const QByteArray bytes = fileBytes(data);

    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(p.places), 0);
    QCOMPARE(rec.messages.size(), 1);
    const QString text = rec.last().text;
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbInformation));
    QVERIFY2(text.startsWith(QString("データファイル %1 ").arg(native(data))), qPrintable(text));
    QVERIFY2(text.contains("に書き込めません。書き込みが禁止されています。\n"
                           "データの表示と印刷はできますが、変更は保存できません。"),
             qPrintable(text));
    QCOMPARE(JisyaRec.自社名, QString("読むだけの会社"));
    QVERIFY(!DataDB.exec("update 自社情報 set 自社名 = '書けない'"));
    CloseSystem();
    QCOMPARE(fileBytes(data), bytes);

    QVERIFY(vktest::WritableAgain(locked));
    rec.clear();
    QCOMPARE(StartVok(p.places), 0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = '書ける会社'"));
}

void TestStartup::companySettingsNullRules()
{
    vktest::DataFolder folder;
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    QVERIFY(DataDB.exec("delete from 自社情報"));
    QVERIFY(DataDB.exec("insert into 自社情報 (自社名) values ('')"));
    Load自社情報();
    QCOMPARE(JisyaRec.自社名, QString(""));
    QCOMPARE(JisyaRec.税区分, QString("外税"));
    QCOMPARE(JisyaRec.税端数, QString("切り捨て"));
    QCOMPARE(JisyaRec.行金額端数, QString("四捨五入"));
    QCOMPARE(JisyaRec.見積書用紙, QString("A4 Type A"));
    QCOMPARE(JisyaRec.小数使用, QString("しない"));
    QVERIFY(vk::isNullValue(JisyaRec.税実施));
    QVERIFY(JisyaRec.税実施.isValid());  // Null, not empty
    const bool thirteen[] = {JisyaRec.税計算, JisyaRec.担当登録, JisyaRec.顧客クイック, JisyaRec.顧客登録,
                             JisyaRec.商品登録, JisyaRec.商品区分, JisyaRec.単位登録, JisyaRec.摘要登録,
                             JisyaRec.有効期限, JisyaRec.支払条件, JisyaRec.受渡場所, JisyaRec.見積書番号,
                             JisyaRec.粗利表示};
    for (bool b : thirteen)
        QVERIFY(b);
    QVERIFY(!JisyaRec.敬称登録);
    QVERIFY(!JisyaRec.ランク);
    QVERIFY(!JisyaRec.顧客区分);
    QVERIFY(JisyaRec.住所2.isEmpty());

    // Switches stored as False load False; the date loads as a date.
    QVERIFY(DataDB.exec("update 自社情報 set 税計算 = 0, 敬称登録 = 1, 税実施 = ?, 税率 = 10",
                        {QDate(2019, 10, 1)}));
    Load自社情報();
    QVERIFY(!JisyaRec.税計算);
    QVERIFY(JisyaRec.敬称登録);
    QCOMPARE(JisyaRec.税実施.toDate(), QDate(2019, 10, 1));
    QCOMPARE(JisyaRec.税率, 10.0);
}

void TestStartup::companySettingsReloadForgetsOldValues()
{
    vktest::DataFolder folder;
    QVERIFY(folder.ok());
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = ?, 税率 = 10, 年号 = ?", {"旧社名", "和暦"}));
    Load自社情報();
    QCOMPARE(JisyaRec.自社名, QString("旧社名"));
    // Cleared fields give their start values on the next load, not the old ones.
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = null, 税率 = null, 年号 = null"));
    Load自社情報();
    QCOMPARE(JisyaRec.自社名, QString());
    QCOMPARE(JisyaRec.税率, 0.0);
    QCOMPARE(JisyaRec.年号, QString());
    // An empty table loads nothing.
    QVERIFY(DataDB.exec("delete from 自社情報"));
    Load自社情報();
    QCOMPARE(JisyaRec.見積書用紙, QString());
}

void TestStartup::failedSettingsLoadKeepsTheSettings()
{
    vktest::DataFolder folder;
    QVERIFY(folder.ok());
    QVERIFY(DataDB.exec("update 自社情報 set 自社名 = ?, 税率 = 10, 税計算 = 1, 顧客登録 = 1", {"読めた会社"}));
    QVERIFY(Load自社情報());
    QVERIFY(DataDB.exec("alter table 自社情報 rename to 自社情報_gone"));
    QVERIFY(!Load自社情報());
    QCOMPARE(JisyaRec.自社名, QString("読めた会社"));
    QCOMPARE(JisyaRec.税率, 10.0);
    QVERIFY(JisyaRec.税計算);
    QVERIFY(JisyaRec.顧客登録);
    QCOMPARE(JisyaRec.見積書用紙, QString("A4 Type A"));
}

void TestStartup::mainMenuShowsScreensOnce()
{
    vktest::DataFolder folder;
    QVERIFY(folder.ok());
    auto* menu = vk::Forms::show<FrmMainMenu>();
    QVERIFY(menu);
    QCOMPARE(menu->windowTitle(), QString("Vok見積書Pro"));
    QCOMPARE(menu->control<QLabel>("lblVersion")->text(), QString("Ver 2.36"));
    for (const char* b : {"cmd見積書", "cmd見積一覧", "cmd顧客情報", "cmd商品情報", "cmd自社情報", "cmdコード表",
                          "cmd設定", "cmd保守", "cmd伝票設定", "cmd情報", "cmdHint", "CSCmdBtn2"})
        QVERIFY2(menu->control<QPushButton>(QString::fromUtf8(b)), b);
    // The exit button shows the style's close picture, in each size it shows.
    auto* exitButton = menu->control<QPushButton>("CSCmdBtn2");
    const QIcon close = menu->style()->standardIcon(QStyle::SP_DialogCloseButton);
    for (int size : {exitButton->iconSize().width(), 32})
        QCOMPARE(exitButton->icon().pixmap(size).toImage(), close.pixmap(size).toImage());
    Probe::loads.clear();
    vk::Forms::show("ProbeA");
    vk::Forms::show("ProbeA");
    QCOMPARE(Probe::loads.value("ProbeA"), 1);
    QCOMPARE(vk::Forms::loaded().size(), 2);
}

void TestStartup::exitClosesAndUnloadsNewestFirst()
{
    vktest::DataFolder folder;
    QVERIFY(folder.ok());
    auto* menu = vk::Forms::show<FrmMainMenu>();
    vk::Forms::show("ProbeB");
    vk::Forms::show("ProbeA");
    Probe::unloaded.clear();
    QVERIFY(QFile::exists(DataFolderLockFile(DataDir)));
    int exitCode = -1;
    bool dbOpenAtEnd = true;
    vk::sys::setTerminateHook([&](int c) {
        exitCode = c;
        dbOpenAtEnd = DataDB.isOpen() || WorkDB.isOpen();
    });
    try {
        QTest::mouseClick(menu->control<QPushButton>("CSCmdBtn2"), Qt::LeftButton);
        QFAIL("the exit returned");
    } catch (const vk::sys::ProcessEnded&) {
    }
    vk::sys::setTerminateHook({});
    QCOMPARE(exitCode, 0);
    QVERIFY(!dbOpenAtEnd);
    QVERIFY(!QFile::exists(DataFolderLockFile(DataDir)));  // the folder is free for the next copy
    QCOMPARE(Probe::unloaded, QStringList({"ProbeA", "ProbeB"}));
    QCOMPARE(vk::Forms::loaded(), QList<vk::Form*>{menu});
}

void TestStartup::formUnloadsItselfFromItsOwnHandler()
{
    Probe::loads.clear();
    Probe::unloaded.clear();
    vk::Form* a = vk::Forms::show("ProbeA");
    auto* close = new QPushButton("close", a);
    QObject::connect(close, &QPushButton::clicked, a, [a] { vk::Forms::unloadLater(a); });
    QTest::mouseClick(close, Qt::LeftButton);  // the handler returns into a live form
    QVERIFY(!vk::Forms::get("ProbeA"));
    QVERIFY(!a->isVisible());
    // Shown again before the old one is gone: a new instance, loaded anew.
    vk::Form* again = vk::Forms::show("ProbeA");
    QVERIFY(again && again != a);
    QCOMPARE(Probe::loads.value("ProbeA"), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Probe::unloaded, QStringList({"ProbeA"}));
    QCOMPARE(vk::Forms::get("ProbeA"), again);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
