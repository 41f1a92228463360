/*
 * Runs the database layer against real SQLite files in temporary folders and checks both the
 * results and what is left on disk. The tests go from opening files, bound values and recordsets
 * through nested transactions and competing writers to schema upgrades, attached files and LIKE
 * patterns. The last ones look below SQL, at the file locks of the process and at what stands
 * under the journal's name. Where two parties must meet on one file, a second connection, a helper
 * thread or an outside program plays the other side. Nothing is shared between tests.
 */
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sys.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Each test that uses a database declares its temporary folder before the connection. Locals are
// destroyed in reverse order, so the connection closes before the folder is deleted; keep that
// order in new tests.
class TestDb : public QObject {
    Q_OBJECT
private slots:
    void openExistingNeverCreates();
    void foreignFileFailsToOpen();
    void boundParametersAndNulls();
    void dynasetEditAddNewInsertionOrder();
    void transactionRollsBackNested();
    void writeTransactionWaitsForAnotherWriter();
    void failureKinds();
    void readersKeepTheLocksOfAHeldFile_data();
    void readersKeepTheLocksOfAHeldFile();
    void schemaRunnerAppliesOnlyNewScripts();
    void schemaScriptsAboveAVersion_data();
    void schemaScriptsAboveAVersion();
    void attachTakesPathAsParameter();
    void likeLiteralMatchesOnlyItself_data();
    void likeLiteralMatchesOnlyItself();
    void journalNeverOpenedThroughASecondName_data();
    void journalNeverOpenedThroughASecondName();
};

void TestDb::openExistingNeverCreates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.mdb");
    vk::Database db;
    QVERIFY(!db.openExisting(path));
    // SQLite creates a missing file by default when it opens one, so a failed open must also be
    // seen to leave nothing behind.
    QVERIFY(!QFile::exists(path));
    QVERIFY(db.createNew(path));
    db.close();
    QVERIFY(db.openExisting(path));
    QVERIFY(!vk::Database().createNew(path));  // never over an existing file
}

// SQLite itself opens a foreign file without complaint and notices the content at the first read.
// A failure here therefore means that openExisting has read from the file before it reports
// success.
void TestDb::foreignFileFailsToOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.mdb");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Standard Jet DB\0\0 this is not sqlite at all, just some bytes to fill a page", 80);
    f.close();
    vk::Database db;
    QVERIFY(!db.openExisting(path));
    QVERIFY(!db.lastError().isEmpty());
}

void TestDb::boundParametersAndNulls()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVERIFY(db.exec("create table t (name TEXT COLLATE NOCASE, n INTEGER, d TEXT, b INTEGER)"));
    // As SQL text this would close the string and drop the table. As a bound value it is plain
    // data, and the later selects show that the table is still there.
    const QString evil = "O'Brien'); drop table t; --";
    QVERIFY(db.exec("insert into t values (?, ?, ?, ?)",
                    {evil, QVariant(), QDate(2026, 12, 17), true}));
    QCOMPARE(db.scalar("select count(*) from t where name = ?", {evil}).toInt(), 1);
    // The column's NOCASE collation makes the upper-case text equal, with the parameter still
    // bound.
    QCOMPARE(db.scalar("select count(*) from t where name = ?", {evil.toUpper()}).toInt(), 1);  // no case
    // A date without a time is stored as text with midnight added, and true is stored as 1. The
    // recordset checks below turn both back.
    QCOMPARE(db.scalar("select d from t").toString(), QString("2026-12-17 00:00:00"));
    QCOMPARE(db.scalar("select b from t").toInt(), 1);
    vk::Recordset rs(db, "select * from t");
    QVERIFY(rs.ok());
    QVERIFY(rs.isNull("n"));
    // The stored null gives way to the default of 42.
    QCOMPARE(vk::nzLong(rs["n"], 42), 42);
    QVERIFY(vk::isTrue(rs["b"]));
    // An unknown field name reads as an invalid value instead of stopping the caller.
    QVERIFY(!rs["nosuch"].isValid());
    QCOMPARE(vk::toDateTime(rs["d"]).date(), QDate(2026, 12, 17));
}

void TestDb::dynasetEditAddNewInsertionOrder()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVERIFY(db.exec("create table t (k TEXT, v INTEGER)"));
    // The keys go in unsorted, so c, a, b can come back in that order just by rowid.
    for (const char* k : {"c", "a", "b"})
        QVERIFY(db.exec("insert into t values (?, 0)", {QString(k)}));
    auto rs = vk::Recordset::table(db, "t", "order by rowid");
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs["k"].toString(), QString("c"));
    rs.moveNext();
    rs.edit();
    rs.setValue("V", 7);  // field names match without case
    QVERIFY(rs.update());
    // The value is read with separate SQL, which shows that update wrote to the table and to the
    // row reached by moveNext, not merely to the recordset's own copy.
    QCOMPARE(db.scalar("select v from t where k = 'a'").toInt(), 7);
    rs.addNew();
    rs.setValue("k", "d");
    QVERIFY(rs.update());
    // After update the added row is the current one.
    QCOMPARE(rs["k"].toString(), QString("d"));
    QCOMPARE(db.scalar("select count(*) from t").toInt(), 4);
    // The search covers the rows before the current one too: it stands on d, the fourth row, and
    // finds b at position 2, counted from 0.
    QVERIFY(rs.findFirst("k", "b"));
    QCOMPARE(rs.absolutePosition(), 2);
    QVERIFY(!rs.findFirst("k", "zz"));
    // A search without a match leaves the position where it was.
    QCOMPARE(rs.absolutePosition(), 2);
    rs.moveLast();
    rs.moveNext();
    QVERIFY(rs.eof());
    // A failed update reports and changes nothing.
    rs.moveFirst();
    rs.edit();
    // Setting an unknown field raises nothing yet; the error comes from update.
    rs.setValue("nosuch", 1);
    QVERIFY(!rs.update());
    QVERIFY(!rs.error().isEmpty());
}

// SQLite refuses a BEGIN inside an open transaction, so the inner level has to be undone by other
// means without touching the outer one. A Transaction that leaves its scope without commit is
// rolled back.
void TestDb::transactionRollsBackNested()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVERIFY(db.exec("create table t (v INTEGER)"));
    {
        vk::Transaction outer(db);
        QVERIFY(db.exec("insert into t values (1)"));
        {
            vk::Transaction inner(db);
            QVERIFY(db.exec("insert into t values (2)"));
        }  // inner rolled back
        QVERIFY(outer.commit());
    }
    // Row 1 of the outer level survives its commit, and row 2 went with the inner level.
    QCOMPARE(db.scalar("select group_concat(v) from t").toString(), QString("1"));
    {
        vk::Transaction t(db);
        QVERIFY(db.exec("insert into t values (3)"));
        // A failed statement doesn't end the transaction by itself. The explicit rollback is what
        // removes row 3.
        QVERIFY(!db.exec("insert into nosuch values (4)"));
        t.rollback();
    }
    QCOMPARE(db.scalar("select count(*) from t").toInt(), 1);
    // The depth is back at 0, so the destructor after an explicit rollback didn't count the level
    // down twice.
    QCOMPARE(db.depth(), 0);
}

void TestDb::writeTransactionWaitsForAnotherWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    {
        // The setup connection closes at the end of this block, so the two writers are the only
        // ones on the file.
        vk::Database setup;
        QVERIFY(setup.createNew(path));
        QVERIFY(setup.exec("create table t (v INTEGER)"));
    }
    // Another writer, on a connection of its own, holds the write lock for a
    // moment and then commits.
    std::atomic<bool> holding{false};
    std::atomic<bool> otherOk{false};
    std::unique_ptr<QThread> other(QThread::create([&] {
        vk::Database o;
        const bool ok = o.openExisting(path) && o.exec("BEGIN IMMEDIATE") && o.exec("insert into t values (1)");
        // Set even when the steps before it failed, since the main thread would otherwise wait in
        // its loop for ever. The failure is reported through otherOk.
        holding = true;
        QThread::msleep(300);
        otherOk = ok && o.exec("COMMIT");
    }));
    other->start();
    // The transaction below must not start before the other writer has its lock, or it would get
    // in first and count no rows.
    while (!holding)
        QThread::msleep(5);

    // A save that reads before it writes waits for the other writer instead
    // of failing, and sees its row.
    vk::Database db;
    QVERIFY(db.openExisting(path));
    {
        // The write lock has to be taken at the start, not at the first insert. A transaction that
        // began with a plain read could count 0 rows beside the uncommitted insert and would then
        // store 10.
        vk::Transaction tx(db);
        QVERIFY2(tx.ok(), qPrintable(db.lastError()));
        const int seen = db.scalar("select count(*) from t").toInt();
        QVERIFY2(db.exec("insert into t values (?)", {seen + 10}), qPrintable(db.lastError()));
        QVERIFY2(tx.commit(), qPrintable(db.lastError()));
    }
    // The thread works on locals of this function by reference and sets otherOk last, so it must
    // have ended before that flag is read.
    other->wait();
    QVERIFY(otherOk);
    // The other writer's row was seen, so the second value is 1 + 10 = 11.
    QCOMPARE(db.scalar("select group_concat(v) from (select v from t order by rowid)").toString(), QString("1,11"));
    QCOMPARE(db.depth(), 0);
}

void TestDb::failureKinds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    vk::Database db;
    QVERIFY(db.createNew(path));
    QVERIFY(db.exec("create table t (v INTEGER)"));
    QVERIFY(!db.exec("insert into nosuch values (1)"));
    QCOMPARE(db.lastFailure(), vk::DbFailure::Other);

    {
        // The holder keeps the file locked until this block ends.
        vktest::FileHeld holder(path);
        QVERIFY(holder.ok());
        // A short timeout, so that the insert gives up after about 20 ms instead of waiting out a
        // longer setting.
        QVERIFY(db.exec("PRAGMA busy_timeout = 20"));
        QVERIFY(!db.exec("insert into t values (1)"));
        QCOMPARE(db.lastFailure(), vk::DbFailure::Busy);
    }

    const QString text = dir.filePath("text.mdb");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A whole page of bytes without the SQLite header, so the failure is about the content and not
    // about a file that is too short.
    f.write(QByteArray(4096, 'x'));
    f.close();
    vk::Database foreign;
    QVERIFY(!foreign.openExisting(text));
    QCOMPARE(foreign.lastFailure(), vk::DbFailure::NotADatabase);
}

void TestDb::schemaRunnerAppliesOnlyNewScripts()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    // The semicolon inside the quoted text must not be taken for the end of a statement.
    QVector<vk::SchemaScript> v1{{1, "create table a (x TEXT); insert into a values ('x;y');"}};
    QVERIFY(vk::applySchema(db, v1));
    // A second run of script 1 would fail on the existing table or add another row, so success
    // with a count of 1 shows that it was skipped.
    QVERIFY(vk::applySchema(db, v1));  // again: nothing to do
    QCOMPARE(db.scalar("select count(*) from a").toInt(), 1);
    QCOMPARE(db.scalar("select x from a").toString(), QString("x;y"));
    auto v2 = v1;
    // The first statement of script 2 is good and the second fails. The table must go again and
    // the version must stay at 1, so that a corrected script can start from the beginning.
    v2.push_back({2, "create table b (y TEXT); insert into nosuch values (1);"});
    QString err;
    QVERIFY(!vk::applySchema(db, v2, &err));
    QVERIFY(err.contains("nosuch"));
    QVERIFY(!db.hasTable("b"));  // the failing script left nothing
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), 1);
}

void TestDb::schemaScriptsAboveAVersion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("skipped");  // scripts the file has already seen
    for (const char* kind : {"data", "work", "yubin"}) {
        const int all = vk::schemaScripts(kind).size();
        // The set drops equal numbers: with two scripts, 1 and all - 1 are the same, which leaves
        // 0, 1 and 2.
        for (int seen : QSet<int>{0, 1, all - 1, all})
            QTest::addRow("%s, %d of %d seen", kind, seen, all) << QString(kind) << seen;
    }
}

void TestDb::schemaScriptsAboveAVersion()
{
    QFETCH(QString, kind);
    QFETCH(int, skipped);
    const QVector<vk::SchemaScript> all = vk::schemaScripts(kind);
    QVERIFY(all.size() >= 2);
    // The version is read from the last script already seen, because a version need not equal a
    // position in the list. With none seen there is no such script, and 0 is the version of a new
    // file.
    const int seen = skipped == 0 ? 0 : all.at(skipped - 1).version;
    const QVector<vk::SchemaScript> rest = vk::schemaScripts(kind, seen);
    // What is left must be exactly the tail of the full list, in the same order.
    QCOMPARE(rest.size(), all.size() - skipped);
    for (int i = 0; i < rest.size(); ++i) {
        QCOMPARE(rest.at(i).version, all.at(skipped + i).version);
        QCOMPARE(rest.at(i).text, all.at(skipped + i).text);
    }

    // A file that has seen those scripts is brought up to the last one.
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    // Brings a new file to the state after the first scripts. With an empty list nothing runs and
    // the version stays 0.
    QVERIFY(vk::applySchema(db, all.mid(0, skipped)));
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), seen);
    QString err;
    QVERIFY2(vk::applySchema(db, kind, &err), qPrintable(err));
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), all.last().version);
    QVERIFY2(vk::applySchema(db, kind, &err), qPrintable(err));  // again: nothing to do
}

void TestDb::attachTakesPathAsParameter()
{
    QTemporaryDir dir;
    // The blank and the apostrophe would break a statement that had the path pasted between
    // quotes.
    const QString other = dir.filePath("it's other.db");
    {
        vk::Database o;
        QVERIFY(o.createNew(other));
        QVERIFY(o.exec("create table p (name TEXT)"));
        QVERIFY(o.exec("insert into p values ('x')"));
    }
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVERIFY(db.attach(other, "o"));
    QCOMPARE(db.scalar("select name from o.p").toString(), QString("x"));
    QVERIFY(db.detach("o"));
    // ATTACH creates a missing file by default in SQLite, so the failure must also leave no file
    // behind.
    QVERIFY(!db.attach(dir.filePath("absent.db"), "z"));
    QVERIFY(!QFile::exists(dir.filePath("absent.db")));
}

void TestDb::likeLiteralMatchesOnlyItself_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("matches");  // the stored texts that contain it, in order
    // 1x0 is stored as well but doesn't contain 10, so no row before the last could find it by a
    // plain search.
    QTest::newRow("plain") << "10" << "100,10%,10_,10\\0";
    QTest::newRow("percent") << "10%" << "10%";
    QTest::newRow("underscore") << "10_" << "10_";
    // Left as typed, the backslash would escape the closing wildcard, and the pattern would find
    // 10% instead.
    QTest::newRow("backslash") << "10\\" << "10\\0";
    // Left as typed, \0 would mean a plain 0, which all five stored texts contain.
    QTest::newRow("backslash before a digit") << "\\0" << "10\\0";
}

void TestDb::likeLiteralMatchesOnlyItself()
{
    QFETCH(QString, typed);
    QFETCH(QString, matches);
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("like.db")));
    QVERIFY(db.exec("create table t (v TEXT COLLATE NOCASE)"));
    for (const char* v : {"100", "10%", "10_", "10\\0", "1x0"})
        QVERIFY(db.exec("insert into t (v) values (?)", {QString::fromLatin1(v)}));
    QStringList found;
    bool ok = false;
    // Rows come in the order of insertion so that the joined text can be compared. The flag tells
    // a failed query from one that finds nothing.
    for (const auto& r : db.rows("select v from t where v like ? escape '\\' order by rowid",
                                 {"%" + vk::likeLiteral(typed) + "%"}, &ok))
        found << r.at(0).toString();
    QVERIFY2(ok, qPrintable(db.lastError()));
    QCOMPARE(found.join(','), matches);
}

void TestDb::readersKeepTheLocksOfAHeldFile_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("journal");  // the held file's journal mode
    // Each reader is tried under both journal modes, because the locks at stake differ between
    // them.
    for (const char* mode : {"delete", "wal"}) {
        for (const char* reader : {"head", "begins as sqlite", "copy", "file length"})
            QTest::addRow("%s, %s", reader, mode) << reader << mode;
    }
}

// A file that a connection of this process holds is read beside it without
// losing the connection's locks: closing a descriptor of our own would drop
// them (they belong to the process), and another program could then write
// the file under a transaction, or take the write-ahead log away.
void TestDb::readersKeepTheLocksOfAHeldFile()
{
    QFETCH(QString, reader);
    QFETCH(QString, journal);
    QTemporaryDir dir;
    const QString path = dir.filePath("held.db");
    vk::Database db;
    QVERIFY(db.createNew(path));
    QCOMPARE(db.scalar("PRAGMA journal_mode = " + journal).toString(), journal);
    QVERIFY(db.exec("create table t (v INTEGER)"));
    QVERIFY(db.exec("insert into t values (1)"));
    // Rollback journal: a transaction holds the file to itself. Write-ahead
    // log: the connection holds its shared lock for as long as it is open.
    const bool wal = journal == "wal";
    if (!wal)
        QVERIFY(db.exec("BEGIN EXCLUSIVE"));
    // Checked before the reader runs, since the same check afterwards would mean nothing if no
    // lock had been there.
    QVERIFY(vktest::HoldsRecordLock(path));

    if (reader == "head") {
        QCOMPARE(vk::ReadFileHead(path, 6), QByteArray("SQLite"));
    } else if (reader == "begins as sqlite") {
        QVERIFY(vk::BeginsAsSqlite(path));
    } else if (reader == "copy") {
        const QString copy = dir.filePath("copy.db");
        QVERIFY(vk::CopyFileThroughSqlite(path, copy));
        QCOMPARE(QFileInfo(copy).size(), QFileInfo(path).size());
        // The first 16 bytes are the fixed text at the start of every SQLite file.
        QCOMPARE(vk::ReadFileHead(copy, 16), vk::ReadFileHead(path, 16));
    } else {
        QCOMPARE(vk::sys::FileLen(path), QFileInfo(path).size());
    }

    QVERIFY2(vktest::HoldsRecordLock(path), "the connection's lock was dropped");
    if (wal) {
        // The last connection of another program to close would otherwise
        // take the log and its index away under this one.
        QCOMPARE(vktest::ShellChange(path, "insert into t values (2)"), QString());
        QVERIFY(QFile::exists(path + "-wal") && QFile::exists(path + "-shm"));
        // The connection must not be left with files that have lost their names, as later writers
        // would then use a different log.
        QCOMPARE(vktest::OpenButDeleted(path), QStringList());
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 2);
    } else {
        // The open exclusive transaction keeps the other program out, so just the first row is
        // there after the commit.
        QVERIFY(vktest::ShellChange(path, "insert into t values (2)").contains("locked"));
        QVERIFY(db.exec("COMMIT"));
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 1);
    }
}

void TestDb::journalNeverOpenedThroughASecondName_data()
{
    QTest::addColumn<QString>("mode");  // the file's journal mode
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("there");
    QTest::newRow("a journal that is a second name of a file of the user's") << "delete" << "-journal" << "hardlink";
    QTest::newRow("a log that is a second name of a file of the user's") << "wal" << "-wal" << "hardlink";
    QTest::newRow("a journal that is a named pipe") << "delete" << "-journal" << "pipe";
}

// What stands at a database's journal or log as a second name of another
// file, or as a pipe, is never opened by SQLite's file layer: the statement
// that would write through it (or read a pipe, waiting for ever) fails,
// and the other file keeps every byte. With the name gone, the same
// statement goes through.
void TestDb::journalNeverOpenedThroughASecondName()
{
    QFETCH(QString, mode);
    QFETCH(QString, side);
    QFETCH(QString, there);
    QTemporaryDir dir;
    // The other file has a name outside ASCII, which also takes the name encoding below through
    // its paces.
    const QString path = dir.filePath("a.db"), other = dir.filePath("利用者のファイル.txt");
    {
        vk::Database db;
        // The connection closes with this block. SQLite then removes its own journal or log, and
        // the name is free for the link or pipe, which can't be made over an existing file.
        QVERIFY(db.createNew(path));
        QCOMPARE(db.scalar("PRAGMA journal_mode = " + mode).toString(), mode);
        QVERIFY(db.exec("create table t (v TEXT)"));
        QVERIFY(db.exec("insert into t values ('1')"));
    }
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("利用者のメモ\n").repeated(2000));
    f.close();
    // Taken before the attempt, as the measure for the file afterwards.
    const QByteArray sum = vktest::FileSha1(other);
    const QByteArray name = QFile::encodeName(path + side);
    QVERIFY(there == "pipe" ? ::mkfifo(name.constData(), 0644) == 0
                            : ::link(QFile::encodeName(other).constData(), name.constData()) == 0);

    vk::Database db;
    {
        vktest::PipeGuard pipe(path + side);
        // The refusal may come from the open or from the insert; either one counts.
        const bool wrote = db.openExisting(path) && db.exec("insert into t values (?)", {QString(3000, 'x')});
        QVERIFY(!wrote);
        // The guard stays alive during the attempt. Its flag must be unset, so the statement
        // failed by itself and not because a waiting open had to be released.
        QVERIFY(!pipe.unblocked());
    }
    db.close();
    QCOMPARE(vktest::FileSha1(other), sum);
    // Removes this one name; a hard-linked file lives on under its other name.
    QVERIFY(QFile::remove(path + side));
    QVERIFY(db.openExisting(path));
    QVERIFY(db.exec("insert into t values (?)", {QString(3000, 'x')}));
    // The row from the setup and the one just written. The refused insert left nothing behind.
    QCOMPARE(db.scalar("select count(*) from t").toInt(), 2);
}

// Nothing here draws, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
