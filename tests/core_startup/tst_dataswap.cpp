// The data file replaced by a read-in or a restore, and the work of a backup,
// ended at each of their steps: by an injected failure of the step, and by a
// real SIGKILL of a copy of the program that runs them (this test program,
// started again as a child). Afterwards the data file is there, holding
// either the old data or the new, and the next start clears what the dead
// run left.
#include "core/App.h"
#include "core/DataFileSwap.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "masters/Hosyu.h"
#include "platform/forms/Form.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// ---- the child: one action of the program, stopped at a point ---------------------

[[noreturn]] void stopHere(const QString& what)
{
    std::printf("STOPPED %s\n", qPrintable(what));
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Answers every question with OK; stops the process at the message that
// begins with `stopAt`.
class ChildScript : public vk::dlg::Recorder {
public:
    QString stopAt;
    QString cancelAt;  // a question answered with Cancel when its text holds this
    int messageBox(const vk::dlg::MessageBoxCall& call) override
    {
        if (!stopAt.isEmpty() && call.text.startsWith(stopAt))
            stopHere(stopAt);
        Recorder::messageBox(call);
        if (!cancelAt.isEmpty() && call.text.contains(cancelAt))
            return vk::dlg::vbCancel;
        return call.okCancel() ? vk::dlg::vbOK : call.defaultAnswer();
    }
};

// child readin|restore|backup PROG HOME ARG STOP: starts the program's
// system on the folders, runs the action (ARG: the file to read in, or the
// floppy folder) and stops at STOP: a work point, or "msg:" and the start of
// a message. An action that ends without stopping stops after it.
// child write DATAFILE: a writer that changes every customer in one
// transaction, spilling pages into the file, and stops before it commits.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    if (args.value(0) == "write") {
        vk::Database db;
        if (!db.openExisting(args.value(1)) || !db.exec("PRAGMA cache_size = 2") || !db.exec("BEGIN") ||
            !db.exec("update 顧客マスタ set 住所1 = '書きかけ' || code"))
            return 3;
        stopHere("write");
    }
    const QString action = args.value(0), stop = args.value(4);
    QString err;
    if (action == "start") {
        // The start alone, as a user's first start on an empty data folder.
        if (!StartupSystem({args.value(1), args.value(2)}, &err)) {
            std::fprintf(stderr, "REFUSED %s\n", qPrintable(err));
            return 2;
        }
        CloseSystem();
        return 0;
    }
    if (!StartupSystem({args.value(1), args.value(2)}, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 2;
    }
    ChildScript script;
    if (action.startsWith("full-")) {
        // The action on a disk that takes no more bytes: the parent makes
        // every write fail once this copy is ready. The exit code tells what
        // the user was told: 0 the disk named full, 1 another failure, 2 done.
        WorkDB.exec("update 管理 set FDDPath = ?", {args.value(3)});
        std::printf("STOPPED ready\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 3;
        bool done = false;
        if (action == "full-readin") {
            done = TakeInDataFile(args.value(3), &err);
        } else if (action == "full-save") {
            // A customer saved as the screens save a record: one transaction.
            vk::Transaction t(DataDB);
            done = DataDB.exec("insert into 顧客マスタ (code, 顧客名) values (90001, '新しい顧客')") && t.commit();
            if (!done)
                err = DataDB.userError();
        } else if (action == "full-copyout") {
            done = CopyDataFileTo(args.value(3), &err);
        } else {
            auto* hosyu = vk::Forms::show<Hosyu>();
            hosyu->FDDBuckUp(hosyu);
            QStringList texts;
            for (const auto& m : script.messages)
                texts << m.text;
            done = texts.contains("保存が終了しました。");
            err = texts.join('\n');
        }
        if (done)
            return 2;
        return err.contains("ディスクの空き容量が足りません。") ? 0 : 1;
    }
    if (stop.startsWith("msg:"))
        script.stopAt = stop.mid(4);
    else
        vk::sys::setWorkPointHook([stop](const QString& point) {
            if (point == stop || point.startsWith(stop + ' '))
                stopHere(point);
            return true;
        });
    if (action == "readin") {
        TakeInDataFile(args.value(3), &err);
    } else {
        WorkDB.exec("update 管理 set FDDPath = ?", {args.value(3)});
        auto* hosyu = vk::Forms::show<Hosyu>();
        if (action == "backup")
            hosyu->FDDBuckUp(hosyu);
        else
            hosyu->RestoreVO();
    }
    stopHere("after");
}

// ---- the parent --------------------------------------------------------------------

using Folder = vktest::ProgramFolder;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data file of its own company name with `customers` customers.
bool makeDataFile(const QString& path, const QString& company, int customers)
{
    QString err;
    vk::Database db;
    return CreateDataFile(path, &err) && db.openExisting(path) &&
           db.exec("update 自社情報 set 自社名 = ?", {company}) &&
           db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO 顧客マスタ (code, 顧客名, 住所1) SELECT i, '顧客' || i, '住所' || i FROM n",
                   {customers});
}

// A first start on the folder, then its data file replaced by one of the
// company "元の会社" with `customers` customers, the system closed again:
// the data file's path, empty when that failed.
QString startWithOldData(const Folder& f, int customers)
{
    QString err;
    if (!StartupSystem(f.places, &err))
        return {};
    const QString data = DataFile;
    CloseSystem();
    QFile::remove(data);
    return makeDataFile(data, "元の会社", customers) ? data : QString();
}

// What a data file holds, in short: the company, the customers and their
// addresses.
QString contentOf(vk::Database& db)
{
    return db.scalar("select 自社名 from 自社情報").toString() + " / " +
           db.scalar("select count(*) || ':' || total(length(住所1)) from 顧客マスタ").toString();
}

QString contentOf(const QString& path)
{
    vk::Database db;
    return db.openExisting(path) ? contentOf(db) : QString("(cannot open %1)").arg(path);
}

// Starts this test program as a child and waits until it has stopped.
struct Child {
    QProcess p;
    bool start(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
        if (!p.waitForStarted())
            return false;
        QByteArray out;
        QDeadlineTimer deadline(60000);
        while (!out.contains("STOPPED") && !deadline.hasExpired()) {
            if (p.state() != QProcess::Running) {
                qWarning() << "child ended:" << p.readAllStandardError();
                return false;
            }
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        return out.contains("STOPPED");
    }
    // SIGKILL: no clean-up of any kind runs.
    void kill()
    {
        p.kill();
        p.waitForFinished();
    }
};

// The entries of the data folder that a dead run may leave.
QStringList leftovers(const QString& dir)
{
    return QDir(dir).entryList({"vokbackup-*", "vokrestore-*", "vokdata.lzh", "vokctl", "*.new", "*.new-*"},
                               QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TestDataSwap : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        vk::sys::setWorkPointHook({});
        vk::Forms::unloadAll();
        CloseSystem();
    }
    void readInEndedAtEachStep_data();
    void readInEndedAtEachStep();
    void readInBesideJournals_data();
    void readInBesideJournals();
    void readInRefusedWhileInUse();
    void backupAndRestoreKilled_data();
    void backupAndRestoreKilled();
    void damagedDataFileNotHandedOn();
    void firstStartEndedAtEachStep_data();
    void firstStartEndedAtEachStep();
    void fullDiskToldAsFull_data();
    void fullDiskToldAsFull();
    void killedCopyOutLeavesNothingForLong();
    void anotherProgramChangesTheSettingsAfterEachStep_data();
    void anotherProgramChangesTheSettingsAfterEachStep();
    void folderFlushFailsAfterEachRename_data();
    void folderFlushFailsAfterEachRename();
};

void TestDataSwap::readInEndedAtEachStep_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<bool>("killed");   // a SIGKILL of the running copy, else the step fails
    QTest::addColumn<bool>("newData");  // the data file holds the new data afterwards
    const struct {
        const char* point;
        bool newAfterKill;
    } steps[] = {{"copy", false},   {"sync new", false}, {"keep backup", false}, {"sync folder", false},
                 {"rename", false}, {"reopen", true},    {"after", true}};
    for (const auto& s : steps) {
        if (QByteArray(s.point) != "after")
            QTest::addRow("%s fails", s.point) << QString(s.point) << false << false;
        QTest::addRow("killed at %s", s.point) << QString(s.point) << true << s.newAfterKill;
    }
}

void TestDataSwap::readInEndedAtEachStep()
{
    QFETCH(QString, point);
    QFETCH(bool, killed);
    QFETCH(bool, newData);
    Folder f;
    QString err;
    const QString data = startWithOldData(f, 2000);
    QVERIFY(!data.isEmpty());
    const QString source = f.path("chosen.mdb");
    QVERIFY(makeDataFile(source, "読込む会社", 500));
    const QString before = contentOf(data), chosen = contentOf(source);
    QVERIFY(before != chosen);

    if (killed) {
        Child child;
        QVERIFY(child.start({"readin", f.places.programDir, f.places.homeDir, source, point}));
        child.kill();
    } else {
        QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
        vk::sys::setWorkPointHook([point](const QString& p) { return p != point && !p.startsWith(point + ' '); });
        QVERIFY(!TakeInDataFile(source, &err));
        vk::sys::setWorkPointHook({});
        QVERIFY(!err.isEmpty());
        // The data file in use as it was, and open.
        QVERIFY(DataDB.isOpen());
        QCOMPARE(contentOf(DataDB), before);
        QCOMPARE(JisyaRec.自社名, QString("元の会社"));
        QVERIFY(!QFile::exists(data + ".new"));
        CloseSystem();
    }

    // The next start: a data file is there, old or new, never empty.
    QVERIFY(QFile::exists(data));
    vk::dlg::Recorder rec;
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QCOMPARE(contentOf(DataDB), newData ? chosen : before);
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(leftovers(DataDir), QStringList());
    // The chosen file is untouched.
    QCOMPARE(contentOf(source), chosen);
}

void TestDataSwap::readInBesideJournals_data()
{
    QTest::addColumn<QString>("left");
    // What a copy or writer that was killed may leave beside the data file.
    QTest::newRow("empty journal") << "empty";
    QTest::newRow("journal with an empty header") << "zero-header";
    QTest::newRow("hot journal of a killed writer") << "hot";
    QTest::newRow("write-ahead log and its index of nobody") << "wal";
}

void TestDataSwap::readInBesideJournals()
{
    QFETCH(QString, left);
    Folder f;
    QString err;
    const QString data = startWithOldData(f, 3000);
    QVERIFY(!data.isEmpty());
    const QString before = contentOf(data);
    const QString source = f.path("chosen.mdb");
    QVERIFY(makeDataFile(source, "読込む会社", 10));
    // The program runs; meanwhile another program dies at work on the file.
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    const QString journal = data + "-journal";
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile j(path);
        QVERIFY(j.open(QIODevice::WriteOnly));
        QCOMPARE(j.write(bytes), bytes.size());
    };
    if (left == "empty") {
        write(journal, {});
    } else if (left == "zero-header") {
        write(journal, QByteArray(512, '\0') + QByteArray(4096, 'x'));
    } else if (left == "wal") {
        write(data + "-wal", QByteArray(32, '\0'));
        write(data + "-shm", QByteArray(32768, '\0'));
    } else {
        Child writer;
        QVERIFY(writer.start({"write", data}));
        writer.kill();
        QVERIFY(QFileInfo(journal).size() > 0);
        // The file itself holds pages of the unfinished transaction.
        QVERIFY(fileBytes(data).contains(QString("書きかけ").toUtf8()));
    }

    QVERIFY2(TakeInDataFile(source, &err), qPrintable(err));
    QCOMPARE(JisyaRec.自社名, QString("読込む会社"));
    QCOMPARE(contentOf(DataDB), contentOf(source));
    // The old file kept as it was before the unfinished write.
    QCOMPARE(contentOf(data + ".bak"), before);
    for (const char* side : {"-journal", "-wal", "-shm"})
        QVERIFY2(!QFile::exists(data + side), side);
    CloseSystem();
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QCOMPARE(JisyaRec.自社名, QString("読込む会社"));
}

void TestDataSwap::readInRefusedWhileInUse()
{
    vktest::DataFolder folder;
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    const QString source = folder.path("chosen.mdb");
    QVERIFY(makeDataFile(source, "読込む会社", 10));
    const QByteArray before = fileBytes(DataFile);
    QString err;
    {
        vktest::FileHeld other(DataFile);  // another program writes the data file
        QVERIFY(other.ok());
        QVERIFY(!TakeInDataFile(source, &err));
    }
    QCOMPARE(err, QString("データファイル %1 は使用中です。").arg(QDir::toNativeSeparators(DataFile)));
    QCOMPARE(fileBytes(DataFile), before);
    QVERIFY(DataDB.isOpen());
    QVERIFY(!QFile::exists(DataFile + ".new"));
    QVERIFY(!QFile::exists(DataFile + ".bak"));
    // Free again, the same read-in goes through.
    QVERIFY2(TakeInDataFile(source, &err), qPrintable(err));
    QCOMPARE(JisyaRec.自社名, QString("読込む会社"));
}

void TestDataSwap::backupAndRestoreKilled_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("newData");
    QTest::newRow("backup, archive made") << "backup" << "msg:[書庫ファイル ＯＫ]" << false;
    QTest::newRow("backup, disks asked for") << "backup" << "msg:1 枚のフロッピーディスクを準備" << false;
    QTest::newRow("backup, disk written") << "backup" << "msg:保存が終了しました" << false;
    QTest::newRow("restore, disk read") << "restore" << "msg:[書庫解凍 ＯＫ]" << false;
    QTest::newRow("restore, at keep backup") << "restore" << "keep backup" << false;
    QTest::newRow("restore, at rename") << "restore" << "rename" << false;
    QTest::newRow("restore, at reopen") << "restore" << "reopen" << true;
    QTest::newRow("restore, done") << "restore" << "msg:読込が終了しました" << true;
}

void TestDataSwap::backupAndRestoreKilled()
{
    QFETCH(QString, action);
    QFETCH(QString, stop);
    QFETCH(bool, newData);
    Folder f;
    const QString floppy = f.path("floppy");
    QVERIFY(QDir().mkpath(floppy));
    QString err;
    const QString data = startWithOldData(f, 2000), dir = DataDir;
    QVERIFY(!data.isEmpty());
    const QString before = contentOf(data);
    QString saved = before;
    if (action == "restore") {
        // A backup on the disk of another data file.
        const QString other = f.path("other/VokData2K.mdb");
        QVERIFY(QDir().mkpath(f.path("other")));
        QVERIFY(makeDataFile(other, "控えの会社", 700));
        saved = contentOf(other);
        QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
        QVERIFY(vktest::WorkExec("update 管理 set DataPath = ?", {other}));
        QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
        ChildScript ok;
        QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {floppy}));
        auto* hosyu = vk::Forms::show<Hosyu>();
        QVERIFY(hosyu);
        hosyu->FDDBuckUp(hosyu);
        QVERIFY2(QFile::exists(floppy + "/vokdata.lzh"), qPrintable(ok.messages.last().text));
        vk::Forms::unloadAll();
        QVERIFY(vktest::WorkExec("update 管理 set DataPath = null"));
        CloseSystem();
        QCOMPARE(contentOf(data), before);
    }

    Child child;
    QVERIFY(child.start({action, f.places.programDir, f.places.homeDir, floppy, stop}));
    child.kill();

    QVERIFY(QFile::exists(data));
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QCOMPARE(contentOf(DataDB), newData ? saved : before);
    QCOMPARE(leftovers(dir), QStringList());
}

void TestDataSwap::damagedDataFileNotHandedOn()
{
    // The data file damaged under the running program (a disk that fails):
    // neither a copy to a file nor a backup spreads it.
    vktest::DataFolder folder;
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    DataDB.close();
    {
        vk::Database db;
        QVERIFY(db.openExisting(DataFile));
        QVERIFY(db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO 顧客マスタ (code, 顧客名, 住所1) SELECT i, '顧客' || i, '住所' || i FROM n"));
    }
    {
        // A page in the middle of the customers.
        QFile file(DataFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() / 4096 / 2 * 4096));
        file.write(QByteArray(4096, char(0x5a)));
    }
    QString err;
    QVERIFY2(ReopenDataFile(&err), qPrintable(err));

    const QString copy = folder.path("copy.mdb");
    QVERIFY(!CopyDataFileTo(copy, &err));
    QCOMPARE(err, QString("データファイル %1 は壊れています。").arg(QDir::toNativeSeparators(DataFile)));
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!QFile::exists(copy + ".part"));

    QTemporaryDir drive;
    const QString floppy = drive.filePath("floppy");
    QVERIFY(QDir().mkpath(floppy));
    QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {floppy}));
    ChildScript answers;
    auto* hosyu = vk::Forms::show<Hosyu>();
    QVERIFY(hosyu);
    hosyu->FDDBuckUp(hosyu);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.last().text.contains(QString("データファイル %1 は壊れています。").arg(QDir::toNativeSeparators(DataFile))),
             qPrintable(answers.last().text));
    QCOMPARE(QDir(floppy).entryList(QDir::Files), QStringList());
    QCOMPARE(leftovers(DataDir), QStringList());
    vk::sys::SetDriveFolder('a', {});
}

void TestDataSwap::firstStartEndedAtEachStep_data()
{
    // System calls of the first start, and what happens at them: SIGKILL
    // (the machine or the user ends the program there), or ENOSPC (the disk
    // is full). Stepped through every such call the start makes.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("fault");
    QTest::newRow("killed at each flush") << "fdatasync,fsync" << "signal=SIGKILL";
    QTest::newRow("killed at each rename and unlink") << "rename,unlink" << "signal=SIGKILL";
    // The database files and the lock are written with pwrite64 (write
    // is left to the messages on standard error).
    QTest::newRow("disk full at each write") << "pwrite64" << "error=ENOSPC";
    // A flush that finds no room (a file system that allots blocks only
    // then): SQLite names it an I/O failure, the user hears of a full disk.
    QTest::newRow("disk full at each flush") << "fdatasync,fsync" << "error=ENOSPC";
}

// The very first start on an empty data folder, ended at each of its
// writes: the next start goes through as a first start does (nothing to
// tell, both files whole, nothing half-made left), and a start that failed
// for want of room says so.
void TestDataSwap::firstStartEndedAtEachStep()
{
    QFETCH(QString, calls);
    QFETCH(QString, fault);
    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is not installed (the set-up installs it)");
    const bool killing = fault.startsWith("signal");
    // Runs the child's start on a new folder under strace with `options`.
    auto runStart = [&](const Folder& f, const QStringList& options, QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(strace, QStringList{"-f", "-qq"} + options +
                            QStringList{"--", QCoreApplication::applicationFilePath(), "--child", "start",
                                        f.places.programDir, f.places.homeDir});
        return p.waitForFinished(120000);
    };
    // Each such call a whole first start makes: the run is ended or failed
    // at each in turn.
    QList<QPair<QString, int>> steps;
    {
        Folder f;
        QProcess p;
        const QString log = f.path("calls.log");
        QVERIFY(runStart(f, {"-o", log, "-e", "trace=" + calls}, p));
        QCOMPARE(p.exitCode(), 0);
        steps = vktest::CallSteps(log, calls);
        QVERIFY2(!steps.isEmpty(), qPrintable(calls));
    }
    int killed = 0, refused = 0;
    for (const auto& [call, n] : steps) {
        const QString at = QString("%1 %2 #%3").arg(call, fault).arg(n);
        Folder f;
        QProcess p;
        QVERIFY2(runStart(f, {"-o", "/dev/null", "-e", "trace=" + call, "-e",
                              QString("inject=%1:%2:when=%3").arg(call, fault).arg(n)},
                          p),
                 qPrintable(at));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + SIGKILL) {
            QVERIFY2(killing, qPrintable(at + "\n" + err));
            ++killed;
        } else if (p.exitCode() == 2) {
            QVERIFY2(!killing, qPrintable(at + "\n" + err));
            // A start that fails for want of room says so.
            QVERIFY2(err.contains("ディスクの空き容量が足りません。"), qPrintable(at + "\n" + err));
            ++refused;
        } else {
            QVERIFY2(p.exitCode() == 0, qPrintable(at + "\n" + err));
        }
        // The next start: a first start, or the start of a folder whose
        // files are whole, with nothing to tell either way.
        QString error, notice;
        QVERIFY2(StartupSystem(f.places, &error, &notice), qPrintable(at + "\n" + error));
        QVERIFY2(notice.isEmpty(), qPrintable(at + "\n" + notice));
        QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
        QCOMPARE(JisyaRec.見積書用紙, QString("A4 Type A"));
        QVERIFY2(WorkDB.scalar("select count(*) from 管理").toInt() == 1, qPrintable(at));
        const QString dir = DataDir;
        CloseSystem();
        const QStringList left =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY2(left == QStringList({"VokData2K.mdb", "VokWork2K.mdb"}), qPrintable(at + "\n" + left.join(", ")));
    }
    // The faults reached the start's own work, not only its end.
    QVERIFY2(killing ? killed >= 2 : refused >= 2,
             qPrintable(QString("%1 killed, %2 refused of %3 runs").arg(killed).arg(refused).arg(steps.size())));
    qInfo("%s, %s: %d runs, %d killed, %d refused with the disk told full", qPrintable(calls), qPrintable(fault),
          int(steps.size()), killed, refused);
}

// Attaches strace to a running child with the given fault for every
// write from now on; false when it could not attach.
bool faultWritesOf(QProcess& child, QProcess& tracer, const QString& fault, const QString& calls = "write,pwrite64")
{
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        return false;
    const qint64 pid = child.processId();
    tracer.start(strace, {"-qq", "-o", "/dev/null", "-p", QString::number(pid), "-e", "trace=" + calls,
                          "-e", "inject=" + calls + ":" + fault});
    if (!tracer.waitForStarted())
        return false;
    // Attached once the kernel names a tracer for the child.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        const QByteArray status = fileBytes(QString("/proc/%1/status").arg(pid));
        const int at = status.indexOf("TracerPid:");
        if (at >= 0 && status.mid(at + 10, 20).trimmed().split('\n').value(0).trimmed() != "0")
            return true;
        QThread::msleep(20);
    }
    return false;
}

void TestDataSwap::fullDiskToldAsFull_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("calls");  // the system calls that find no room
    for (const char* calls : {"write,pwrite64", "fdatasync,fsync"}) {
        QTest::addRow("read-in, %s", calls) << "full-readin" << calls;
        QTest::addRow("copy-out, %s", calls) << "full-copyout" << calls;
        QTest::addRow("floppy backup, %s", calls) << "full-backup" << calls;
        QTest::addRow("save, %s", calls) << "full-save" << calls;
    }
}

// Each action that writes, on a disk that takes no more bytes (every write
// fails with ENOSPC): the user is told that the disk is full, the data file
// is as it was and nothing half-written is left.
void TestDataSwap::fullDiskToldAsFull()
{
    QFETCH(QString, action);
    QFETCH(QString, calls);
    Folder f;
    const QString data = startWithOldData(f, 2000);
    QVERIFY(!data.isEmpty());
    const QString dir = QFileInfo(data).path() + "/";
    const QString before = contentOf(data);
    QString arg;
    if (action == "full-readin") {
        arg = f.path("chosen.mdb");
        QVERIFY(makeDataFile(arg, "読込む会社", 500));
    } else if (action == "full-copyout") {
        QVERIFY(QDir().mkpath(f.path("out")));
        arg = f.path("out/copy.mdb");
    } else {
        arg = f.path("floppy");
        QVERIFY(QDir().mkpath(arg));
    }
    Child child;
    QVERIFY(child.start({action, f.places.programDir, f.places.homeDir, arg}));
    QProcess tracer;
    QVERIFY2(faultWritesOf(child.p, tracer, "error=ENOSPC", calls), "strace could not attach");
    child.p.write("go\n");
    QVERIFY(child.p.waitForFinished(60000));
    tracer.waitForFinished(20000);
    const int code = child.p.exitCode();
    QVERIFY2(child.p.exitStatus() == QProcess::NormalExit && code == 0,
             qPrintable(QString("exit code %1\n%2").arg(code).arg(QString::fromUtf8(child.p.readAllStandardError()))));
    // Nothing changed, nothing left behind; the next start goes through.
    QCOMPARE(contentOf(data), before);
    QCOMPARE(leftovers(dir), QStringList());
    if (action == "full-copyout")
        QCOMPARE(QDir(f.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (action == "full-backup")
        QCOMPARE(QDir(arg).entryList(QDir::Files | QDir::Hidden), QStringList());
    QString err;
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QCOMPARE(contentOf(DataDB), before);
}

// A copy to a file of the user's that was killed half-way leaves its
// ".part" and journal in the folder the user chose; the next copy to that
// place takes them away.
void TestDataSwap::killedCopyOutLeavesNothingForLong()
{
    Folder f;
    const QString data = startWithOldData(f, 3000);
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir().mkpath(f.path("out")));
    const QString dest = f.path("out/copy.mdb");
    Child child;
    QVERIFY(child.start({"full-copyout", f.places.programDir, f.places.homeDir, dest}));
    QProcess tracer;
    QVERIFY2(faultWritesOf(child.p, tracer, "signal=SIGKILL:when=5"), "strace could not attach");
    child.p.write("go\n");
    QVERIFY(child.p.waitForFinished(60000));
    tracer.waitForFinished(20000);
    QCOMPARE(child.p.exitStatus(), QProcess::CrashExit);
    const QStringList left = QDir(f.path("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QVERIFY2(left.contains("copy.mdb.part") && left.contains("copy.mdb.part-journal"), qPrintable(left.join(", ")));

    QString err;
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QVERIFY2(CopyDataFileTo(dest, &err), qPrintable(err));
    QCOMPARE(QDir(f.path("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"copy.mdb"});
    QCOMPARE(contentOf(dest), contentOf(data));
}

void TestDataSwap::anotherProgramChangesTheSettingsAfterEachStep_data()
{
    QTest::addColumn<QString>("step");
    for (const char* step : {"start", "start after an unclean end", "backup", "copy-out", "read-in", "restore"})
        QTest::newRow(step) << step;
}

// The README's way to change a setting while the program runs: the sqlite3
// shell changes 管理 in the work file. Whatever the program did before
// (its start, a backup, a copy to a file, a read-in, a restore), it still
// holds its lock on the work file, so the shell does not take the work
// file's log away under it, and the program sees the change: the next
// backup goes to the drive folder the shell set.
void TestDataSwap::anotherProgramChangesTheSettingsAfterEachStep()
{
    QFETCH(QString, step);
    Folder f;
    const QString data = startWithOldData(f, 500);
    QVERIFY(!data.isEmpty());
    const QString before = f.path("before"), after = f.path("after");
    QVERIFY(QDir().mkpath(before) && QDir().mkpath(after));
    if (step == "start after an unclean end")
        QVERIFY(QFile(DataFolderLockFile(QFileInfo(data).path())).open(QIODevice::WriteOnly));  // left by a copy that died
    QString err;
    QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
    QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {before}));
    ChildScript answers;
    auto backup = [] {
        auto* hosyu = vk::Forms::show<Hosyu>();
        hosyu->FDDBuckUp(hosyu);
        vk::Forms::unloadAll();
    };
    if (step == "backup") {
        backup();
        QVERIFY(QFile::exists(before + "/vokdata.lzh"));
    } else if (step == "copy-out") {
        QVERIFY2(CopyDataFileTo(f.path("copy.mdb"), &err), qPrintable(err));
    } else if (step == "read-in") {
        QVERIFY(makeDataFile(f.path("chosen.mdb"), "読込む会社", 300));
        QVERIFY2(TakeInDataFile(f.path("chosen.mdb"), &err), qPrintable(err));
    } else if (step == "restore") {
        backup();
        auto* hosyu = vk::Forms::show<Hosyu>();
        hosyu->RestoreVO();
        vk::Forms::unloadAll();
        QVERIFY2(answers.last().text == "読込が終了しました。", qPrintable(answers.last().text));
    }
    const QString work = WorkFile;
    QVERIFY2(vktest::HoldsRecordLock(work), "the program no longer holds its work file");
    QCOMPARE(vktest::ShellChange(work, QString("update 管理 set FDDPath = '%1'").arg(after)), QString());
    QCOMPARE(vktest::OpenButDeleted(work), QStringList());
    QVERIFY(QFile::exists(work + "-wal") && QFile::exists(work + "-shm"));
    QCOMPARE(WorkDB.scalar("select FDDPath from 管理").toString(), after);
    const QByteArray earlier = fileBytes(before + "/vokdata.lzh");
    backup();
    QVERIFY2(QFile::exists(after + "/vokdata.lzh"), qPrintable(answers.last().text));
    QCOMPARE(fileBytes(before + "/vokdata.lzh"), earlier);
}

void TestDataSwap::folderFlushFailsAfterEachRename_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("rename");  // the rename after which the folder's flush fails
    QTest::addColumn<int>("failures");    // how many flushes fail from then on
    QTest::newRow("read-in") << "readin" << "rename" << 99;
    // A flush the disk refused once is not tried into a success: the
    // system reports a failed write-back only once.
    QTest::newRow("read-in, one flush refused") << "readin" << "rename" << 1;
    QTest::newRow("read-in that cannot be taken back") << "readin-stuck" << "rename" << 99;
    QTest::newRow("copy-out") << "copyout" << "rename %1.part" << 99;
    QTest::newRow("copy-out, one flush refused") << "copyout" << "rename %1.part" << 1;
    QTest::newRow("backup, the archive") << "backup" << "rename %1vokdata.lzh.new" << 99;
    QTest::newRow("backup, the disk") << "backup" << "rename %1/vokctl.new" << 99;
    QTest::newRow("restore") << "restore" << "rename" << 99;
    QTest::newRow("new data file at the start") << "start" << "rename %1/.VokData2K.mdb." << 99;
}

// A rename outlasts a power cut only once its folder is flushed. A flush
// that fails after a rename is tried again; one that fails again is told
// (the change may not be on the disk), never reported as done, and a
// read-in or restore takes its rename back: the data file in use is the
// one the disk holds.
void TestDataSwap::folderFlushFailsAfterEachRename()
{
    QFETCH(QString, action);
    QFETCH(QString, rename);
    QFETCH(int, failures);
    Folder f;
    const QString data = startWithOldData(f, 500);
    QVERIFY(!data.isEmpty());
    const QString dir = QFileInfo(data).path();
    const QString before = contentOf(data);
    const QString floppy = f.path("floppy"), out = f.path("out.mdb"), source = f.path("chosen.mdb");
    QVERIFY(QDir().mkpath(floppy));
    QVERIFY(makeDataFile(source, "読込む会社", 300));
    QString err;
    if (action != "start") {
        QVERIFY2(StartupSystem(f.places, &err), qPrintable(err));
        QVERIFY(vktest::WorkExec("update 管理 set FDDPath = ?", {floppy}));
    }
    // OK to every question but whether to try a disk again.
    ChildScript answers;
    answers.cancelAt = "できませんでした。確認してください";
    auto runBackup = [] {
        auto* hosyu = vk::Forms::show<Hosyu>();
        hosyu->FDDBuckUp(hosyu);
        vk::Forms::unloadAll();
    };
    if (action == "restore")
        runBackup();
    answers.messages.clear();
    // Where the renamed file lies: the copy's own name, the drive folder,
    // or the data folder.
    const QString place = action == "copyout"        ? out
                          : rename.contains("vokctl") ? floppy
                          : rename.contains("lzh")    ? dir + "/"
                                                      : dir;
    const QString renamePoint = rename.contains("%1") ? rename.arg(place) : rename;
    int failed = 0;
    bool renamed = false;
    vk::sys::setWorkPointHook([&](const QString& point) {
        if (point == "take back")
            return action != "readin-stuck";
        if (point == renamePoint || point.startsWith(renamePoint))
            renamed = point.startsWith("rename");
        if (renamed && point.startsWith("sync folder ") && failed < failures) {
            ++failed;
            return false;
        }
        return true;
    });
    bool done = false, replaced = false;
    if (action.startsWith("readin")) {
        done = TakeInDataFile(source, &err, {}, &replaced);
    } else if (action == "copyout") {
        done = CopyDataFileTo(out, &err);
    } else if (action == "backup") {
        runBackup();
        done = answers.messages.last().text == "保存が終了しました。";
    } else if (action == "restore") {
        auto* hosyu = vk::Forms::show<Hosyu>();
        hosyu->RestoreVO();
        vk::Forms::unloadAll();
        done = answers.messages.last().text == "読込が終了しました。";
    } else {
        QVERIFY(QFile::remove(data));
        done = StartupSystem(f.places, &err);
    }
    vk::sys::setWorkPointHook({});
    QVERIFY2(renamed && failed > 0, qPrintable(renamePoint));
    QStringList told;
    for (const auto& m : answers.messages)
        told << m.text;
    told << err;
    QVERIFY2(!done, qPrintable(told.join('\n')));
    QVERIFY2(told.join('\n').contains("書き込めたか確認できません"), qPrintable(told.join('\n')));
    // The data file in use is the file on the disk: the old one, unless the
    // rename could not be taken back (and the caller hears so).
    QCOMPARE(replaced, action == "readin-stuck");
    if (DataDB.isOpen()) {
        QCOMPARE(contentOf(DataDB), replaced ? contentOf(source) : before);
        QCOMPARE(contentOf(data), contentOf(DataDB));
    }
    CloseSystem();
    vk::dlg::Recorder rec;
    QCOMPARE(StartVok(f.places), 0);
    if (action == "start") {
        // The new data file, made before its flush failed, is told now.
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY2(rec.last().text.contains("新しい空のデータファイルを作成しました"), qPrintable(rec.last().text));
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestDataSwap test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dataswap.moc"
