// What a start tells the user (a data file made new, a damaged file kept
// under another name, a backup that did not end) reaches the user even when
// the start is killed at any of its flushes, renames or removals: a copy of
// the program (this test program, started again as a child under strace)
// is killed at the n-th such call, and the next start tells what the dead
// one had not shown. Nothing is lost, nobody is locked out.
#include "core/App.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/dialogs/Dialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

// Answers Yes to keeping a damaged file aside; with `print`, each message
// box goes to standard output as it is shown.
class ShownScript : public vk::dlg::Recorder {
public:
    bool print = false;
    int messageBox(const vk::dlg::MessageBoxCall& call) override
    {
        if (print) {
            std::printf("SHOWN %s\n", call.text.toUtf8().toBase64().constData());
            std::fflush(stdout);
        }
        Recorder::messageBox(call);
        return call.yesNo() ? vk::dlg::vbYes : vk::dlg::vbOK;
    }
};

// child PROG HOME: the program's start on the folders, as the user starts it.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    ShownScript script;
    script.print = true;
    const int code = StartVok({args.value(0), args.value(1)});
    CloseSystem();
    return code;
}

using Folder = vktest::ProgramFolder;

QStringList shownBy(QProcess& p)
{
    QStringList texts;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("SHOWN "))
            texts << QString::fromUtf8(QByteArray::fromBase64(line.mid(6)));
    return texts;
}

// A folder in use, then as the case leaves it.
bool prepare(const Folder& f, const QString& kind)
{
    QString err;
    if (!StartupSystem(f.places, &err))
        return false;
    const QString data = DataFile, dir = DataDir;
    bool ok = DataDB.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO 顧客マスタ (code, 顧客名, 住所1) SELECT i, '顧客' || i, '住所' || i FROM n");
    CloseSystem();
    if (kind == "missing")
        return ok && QFile::remove(data);
    if (kind == "unfinished") {
        QFile mark(UnfinishedBackupMark(dir));
        return ok && mark.open(QIODevice::WriteOnly) && mark.write("vokctl") == 6;
    }
    // Damaged pages from the second page on.
    QFile file(data);
    if (!ok || !file.open(QIODevice::ReadWrite) || !file.seek(4096))
        return false;
    return file.write(QByteArray(file.size() - 4096, char(0x5a))) > 0;
}

}  // namespace

class TestStartNotices : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CloseSystem(); }
    void toldWhateverEndsTheStart_data();
    void toldWhateverEndsTheStart();
    void noticeOnlyForTheFileItTellsOf();
};

void TestStartNotices::toldWhateverEndsTheStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");   // what the user must hear
    QTest::addColumn<QString>("calls");  // the calls at which the start is killed
    const struct {
        const char* kind;
        const char* told;
    } cases[] = {{"missing", "新しい空のデータファイルを作成しました。"},
                 {"damaged", "として残しました（削除はしていません）。"},
                 {"unfinished", "フロッピーディスクへの保存が途中で終わりました。"}};
    for (const auto& c : cases) {
        for (const char* calls : {"fdatasync,fsync", "rename,unlink"})
            QTest::addRow("%s, killed at each %s", c.kind, calls) << c.kind << c.told << calls;
    }
}

void TestStartNotices::toldWhateverEndsTheStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QFETCH(QString, calls);
    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is not installed (the set-up installs it)");
    auto runStart = [&](const Folder& f, const QStringList& options, QProcess& p) {
        return vktest::StartChildUnderStrace(strace, f.places, QStringList{"-e", "trace=" + calls} + options, p);
    };
    // How many of each call the start makes: it is killed at each in turn
    // (strace counts each call on its own).
    QList<QPair<QString, int>> steps;
    {
        Folder f;
        QVERIFY(prepare(f, kind));
        QProcess p;
        const QString log = f.path("calls.log");
        QVERIFY(runStart(f, {"-o", log}, p));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(shownBy(p).join('\n').contains(told), qPrintable(shownBy(p).join('\n')));
        steps = vktest::CallSteps(log, calls);
    }
    QVERIFY(!steps.isEmpty());
    int killed = 0, toldAfter = 0;
    for (const auto& [call, n] : steps) {
        const QString at = QString("%1 #%2").arg(call).arg(n);
        Folder f;
        QVERIFY(prepare(f, kind));
        QProcess p;
        QVERIFY2(runStart(f, {"-e", QString("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(n)}, p), qPrintable(at));
        const QStringList beforeDeath = shownBy(p);
        if (p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + SIGKILL)
            ++killed;
        // The next start goes through, and what the user had not yet seen
        // is told now.
        ShownScript rec;
        QCOMPARE(StartVok(f.places), 0);
        QStringList after;
        for (const auto& m : rec.messages)
            after << m.text;
        const bool seen = beforeDeath.join('\n').contains(told) || after.join('\n').contains(told);
        QVERIFY2(seen, qPrintable(at + "\nshown before: " + beforeDeath.join("\n") + "\nafter: " + after.join("\n")));
        if (after.join('\n').contains(told))
            ++toldAfter;
        // Seen once, told no more; the data as a start leaves it.
        CloseSystem();
        rec.clear();
        QCOMPARE(StartVok(f.places), 0);
        QVERIFY2(rec.messages.isEmpty(), qPrintable(at + "\n" + (rec.messages.isEmpty() ? QString() : rec.last().text)));
        QCOMPARE(DataDB.scalar("select count(*) from 都道府県").toInt(), 47);
        QCOMPARE(DataDB.scalar("select count(*) from 顧客マスタ").toInt(), kind == "unfinished" ? 2000 : 0);
        CloseSystem();
    }
    QVERIFY2(killed >= 1, qPrintable(QString("%1 of %2 runs killed").arg(killed).arg(steps.size())));
    qInfo("%s, %s: %d runs, %d killed, told by the next start %d times", qPrintable(kind), qPrintable(calls),
          int(steps.size()), killed, toldAfter);
}

// A start that makes a new data file is killed at the rename that gives it
// the data file's name; the user then puts a data file of their own in its
// place. The notice kept for the new file is not about theirs: the next
// start says nothing of a new empty data file, and opens their data.
void TestStartNotices::noticeOnlyForTheFileItTellsOf()
{
    const QString strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!strace.isEmpty(), "strace is not installed (the set-up installs it)");
    Folder f;
    QVERIFY(prepare(f, "missing"));
    const QString data = f.places.programDir + "/data/VokData2K.mdb";
    // Which of the start's renames gives the new file its name (strace
    // counts each call on its own).
    const QString calls = "rename,renameat,renameat2";
    QString atCall;
    int atRename = 0;
    {
        Folder trial;
        QVERIFY(prepare(trial, "missing"));
        const QString log = trial.path("renames.log");
        QProcess p;
        QVERIFY(vktest::StartChildUnderStrace(strace, trial.places, {"-e", "trace=" + calls, "-o", log}, p));
        QCOMPARE(p.exitCode(), 0);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QHash<QString, int> seen;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            const qsizetype open = text.indexOf('(');
            if (open < 0)
                continue;
            const QString call = text.left(open).section(' ', -1);
            if (!calls.split(',').contains(call))
                continue;
            const int n = ++seen[call];
            if (atRename == 0 && text.contains("/VokData2K.mdb\"") && text.contains(".VokData2K.mdb.")) {
                atCall = call;
                atRename = n;
            }
        }
    }
    QVERIFY2(atRename > 0, "no rename of a new data file");
    QProcess p;
    QVERIFY(vktest::StartChildUnderStrace(strace, f.places, {"-e", "trace=" + calls, "-e",
                                         QString("inject=%1:signal=SIGKILL:when=%2").arg(atCall).arg(atRename)},
                             p));
    QVERIFY(p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + SIGKILL);
    QVERIFY(!QFileInfo::exists(data));
    QVERIFY(shownBy(p).isEmpty());

    // The user's own data file, made elsewhere, put in its place.
    const QString own = f.path("own.mdb");
    QString err;
    QVERIFY2(CreateDataFile(own, &err), qPrintable(err));
    {
        vk::Database db;
        QVERIFY(db.openExisting(own));
        QVERIFY(db.exec("update 自社情報 set 自社名 = '利用者の会社'"));
        QVERIFY(db.exec("insert into 顧客マスタ (code, 顧客名) values (1, '利用者の顧客')"));
    }
    QVERIFY(QFile::rename(own, data));

    ShownScript rec;
    QCOMPARE(StartVok(f.places), 0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
    QCOMPARE(JisyaRec.自社名, QString("利用者の会社"));
    QCOMPARE(DataDB.scalar("select 顧客名 from 顧客マスタ").toString(), QString("利用者の顧客"));
    // Nor does a later start tell it.
    CloseSystem();
    QCOMPARE(StartVok(f.places), 0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.value(0).text));
}

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestStartNotices test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startnotices.moc"
