// A start with a link at a name SQLite opens beside the data or work file
// (a journal to play back behind a symbolic link, a log with a committed
// change behind a second name, the log's index a second name of the data
// file) is killed, or has a call fail, at each of its flushes, renames and
// removals in turn: this test program, started again as a child under
// strace. Nothing is lost, nobody is locked out, nothing outside the data
// folder is written, and no failure is told as success.
#include "common/SideFileCases.h"
#include "core/App.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cstdio>

using namespace sidefiles;

namespace {

// child PROG HOME: the start as the user starts it, then a save into each
// file; prints whether each save went through.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    vk::dlg::Recorder rec;
    const int code = StartVok({args.value(0), args.value(1)});
    if (code == 0) {
        if (DataDB.exec("update 自社情報 set 自社名 = '子の保存'"))
            std::printf("SAVED data\n");
        if (WorkDB.exec("update 管理 set YubinPath = '子の辞書.mdb'"))
            std::printf("SAVED work\n");
    }
    std::fflush(stdout);
    CloseSystem();
    return code;
}

// Every file of the test's folders but those of the data folder.
QMap<QString, QByteArray> filesOutside(const Folder& f)
{
    QMap<QString, QByteArray> out = filesIn(f.tmp.path());
    const QString data = QDir(f.places.programDir).filePath("data") + '/';
    for (auto it = out.begin(); it != out.end();)
        it = it.key().startsWith(data) ? out.erase(it) : std::next(it);
    return out;
}

}  // namespace

class TestSideFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseSystem(); }
    void killedAndFailedAtEachStep_data();
    void killedAndFailedAtEachStep();
};

// The calls at which the start is ended or failed, and the faults: the
// flushes, renames and removals, killed and failed with an input or output
// error. VOK_FAULT_CALLS and VOK_FAULTS (strace's inject actions, separated
// by blanks) widen the run by hand: every write, a full disk.
QString faultCalls()
{
    const QString calls = qEnvironmentVariable("VOK_FAULT_CALLS");
    return calls.isEmpty() ? QStringLiteral("fsync,fdatasync,rename,renameat2,unlink,unlinkat") : calls;
}

void TestSideFaults::killedAndFailedAtEachStep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");  // strace's inject action
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("onTheLinkOnly");  // only the calls on the file the link reaches
    QStringList faults = qEnvironmentVariable("VOK_FAULTS").split(' ', Qt::SkipEmptyParts);
    if (faults.isEmpty())
        faults = QStringList{"signal=SIGKILL", "error=EIO"};
    for (const char* kind : {"journal symlink", "log hardlink", "index hardlink to the data file"})
        for (const QString& fault : faults)
            QTest::addRow("%s, %s", kind, qPrintable(fault)) << kind << fault << faultCalls() << false;
    // What the link leads to cannot be read at one moment or another: a
    // journal or log is never taken for nothing then.
    for (const char* kind : {"journal symlink", "log hardlink"})
        QTest::addRow("%s, the file it reaches unreadable", kind) << kind << "error=EIO" << "openat" << true;
}

// A start with a link at a side name is killed, or has a call fail, at each
// of its flushes, renames and removals in turn (strace counts each call on
// its own), or cannot open the file the link reaches at each of the times
// it opens it. After each: the next start goes through (nobody locked out),
// the data is whole with every committed row (nothing lost), nothing
// outside the data folder changed, and a save the dead start said it made
// is there (no failure told as success).
void TestSideFaults::killedAndFailedAtEachStep()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QFETCH(QString, calls);
    QFETCH(bool, onTheLinkOnly);
    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is not installed (the set-up installs it)");
    // The calls traced (and so counted and failed): all of them, or only
    // those on the file the link reaches.
    auto traced = [&](const Folder& f, const InUse& files) {
        QStringList options{"-e", "trace=" + calls};
        if (onTheLinkOnly)
            options << "-P" << (kind == "journal symlink" ? f.path("outside/journal") : files.work + "-wal");
        return options;
    };
    // A folder in use as the kind leaves it, with the file of the user's
    // the link leads to.
    auto prepare = [&](Folder& f, InUse* files) {
        if (!prepareFolder(f, files))
            return false;
        const QString outside = f.path("outside");
        QDir().mkpath(outside);
        if (kind == "journal symlink") {
            const QString side = files->data + "-journal";
            return leaveUnfinishedChange(files->data) && QFile::rename(side, outside + "/journal") &&
                   plant("symlink", outside + "/journal", side);
        }
        if (kind == "log hardlink") {
            const QString side = files->work + "-wal";
            return leaveCommittedLog(files->work, f.path("stick")) && QFile::rename(side, outside + "/wal") &&
                   plant("hardlink", outside + "/wal", side);
        }
        return writeFile(outside + "/note.txt", "the user's") && plant("hardlink", files->data, files->work + "-shm");
    };
    QList<QPair<QString, int>> steps;
    {
        Folder f;
        InUse files;
        QVERIFY(prepare(f, &files));
        const QString log = f.path("calls.log");
        QProcess p;
        QVERIFY(vktest::StartChildUnderStrace(strace, f.places, traced(f, files) + QStringList{"-o", log}, p));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("SAVED data\nSAVED work"));
        steps = vktest::CallSteps(log, calls);
    }
    QVERIFY(!steps.isEmpty());
    int ended = 0, refused = 0, savesTold = 0;
    for (const auto& [call, n] : steps) {
        const QString at = QString("%1 #%2").arg(call).arg(n);
        Folder f;
        InUse files;
        QVERIFY(prepare(f, &files));
        const QMap<QString, QByteArray> outsideBefore = filesOutside(f);
        QProcess p;
        const QString inject = QString("inject=%1:%2:when=%3").arg(call, fault).arg(n);
        QVERIFY2(vktest::StartChildUnderStrace(strace, f.places, traced(f, files) + QStringList{"-e", inject}, p),
                 qPrintable(at));
        const QByteArray said = p.readAllStandardOutput();
        if (p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + SIGKILL)
            ++ended;
        else if (p.exitCode() != 0)
            ++refused;
        const bool savedData = said.contains("SAVED data");
        savesTold += savedData;
        // The next start goes through on the data as it was, or with the
        // save the dead start made.
        vk::dlg::Recorder rec;
        QVERIFY2(StartVok(f.places) == 0, qPrintable(at + ": " + rec.messages.value(0).text));
        if (kind == "log hardlink")
            QCOMPARE(vk::nzText(EnvFDDPath), f.path("stick"));
        QVERIFY(ownFileOrNothing(files.data + "-journal") && ownFileOrNothing(files.work + "-wal") &&
                ownFileOrNothing(files.work + "-shm"));
        const QString company = JisyaRec.自社名, dictionary = vk::nzText(EnvYubinPath);
        CloseSystem();
        QVERIFY2(!savedData || company == "子の保存", qPrintable(at + ": a save told done is not there"));
        QVERIFY2(!said.contains("SAVED work") || dictionary == "子の辞書.mdb",
                 qPrintable(at + ": a save told done is not there"));
        const QString wrong = checkData(files.data);
        QVERIFY2(wrong.isEmpty(), qPrintable(at + ": " + wrong));
        QVERIFY2(filesOutside(f) == outsideBefore, qPrintable(at + ": a file outside the data folder changed"));
    }
    qInfo("%s, %s: %d runs, %d ended by the fault, %d refused, %d with the save told done", qPrintable(kind),
          qPrintable(fault), int(steps.size()), ended, refused, savesTold);
}

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestSideFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sidefaults.moc"
