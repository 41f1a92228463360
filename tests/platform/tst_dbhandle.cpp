// Statements on the SQLite handle of the connection against the same
// statements through Qt's queries: the same stored bytes and read values,
// the same failures, and statements that stay sound across a close and
// reopen of their connection.
#include "core/ModVok.h"
#include "platform/db/Database.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// A connection on the file that runs its statements directly (true) or
// through Qt's queries (false); fails the test when the direct path is
// asked for and not taken.
bool openOn(vk::Database& db, const QString& path, bool direct)
{
    if (!db.openExisting(path))
        return false;
    if (!direct)
        db.setDirectAccess(false);
    return db.directAccess() == direct;
}

// A new database file in dir made by the statements; empty when that failed.
QString makeFile(const QTemporaryDir& dir, const QString& name, const QStringList& statements)
{
    const QString path = dir.filePath(name);
    vk::Database setup;
    if (!setup.createNew(path))
        return {};
    for (const QString& sql : statements)
        if (!setup.exec(sql))
            return {};
    return path;
}

// How many of this process's open files are the file at path.
int openHandlesOf(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++n;
    return n;
}

const char* const kPaths[] = {"direct", "qt"};

void pathColumn()
{
    QTest::addColumn<bool>("direct");
    for (const char* p : kPaths)
        QTest::newRow(p) << (QByteArray(p) == "direct");
}

}  // namespace

class TestDbHandle : public QObject {
    Q_OBJECT
private slots:
    void valuesAlikeOnBothPaths_data();
    void valuesAlikeOnBothPaths();
    void failureKinds_data();
    void failureKinds();
    void busyStatementWaitsThenReportsInUse_data();
    void busyStatementWaitsThenReportsInUse();
    void statementAcrossCloseAndReopen();
    void failingStatementRollsBackTransaction_data();
    void failingStatementRollsBackTransaction();
    void sameTextNestedAndColumnNames();
};

void TestDbHandle::valuesAlikeOnBothPaths_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");  // quote() of the value in a column without type
    const QDateTime when(QDate(2024, 5, 20), QTime(10, 15, 30, 123));
    QTest::newRow("null") << QVariant() << "NULL";
    QTest::newRow("null text") << QVariant(QString()) << "NULL";
    QTest::newRow("null as read") << QVariant(QMetaType::fromType<QString>()) << "NULL";
    QTest::newRow("null number") << QVariant(QMetaType::fromType<double>()) << "NULL";
    QTest::newRow("empty text") << QVariant(QString("")) << "''";
    QTest::newRow("quote") << QVariant(QString("O'Brien \"Jr\"; --")) << "'O''Brien \"Jr\"; --'";
    QTest::newRow("4-byte characters") << QVariant(QString::fromUtf8("𠮷野家の🍣 ｶﾅ")) << QString::fromUtf8("'𠮷野家の🍣 ｶﾅ'");
    // Not well-formed UTF-16: stored as SQLite stores it through Qt's driver
    // (it takes the next character for the missing half; a half at the end
    // is stored as bytes that read back as U+FFFD).
    QTest::newRow("lone surrogate inside") << QVariant(QString("a") + QChar(0xD800) + QString("bc"))
                                           << QString::fromUtf8("'a\U00010062c'");
    QTest::newRow("lone surrogate at the end") << QVariant(QString("ab") + QChar(0xDC00)) << QString::fromUtf8("'ab\uFFFD'");
    QTest::newRow("digits as text") << QVariant(QString("00123")) << "'00123'";
    QTest::newRow("int") << QVariant(-42) << "-42";
    QTest::newRow("largest integer") << QVariant(std::numeric_limits<qint64>::max()) << "9223372036854775807";
    QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
    QTest::newRow("beyond a double") << QVariant(qint64(9007199254740993)) << "9007199254740993";
    QTest::newRow("unsigned 64-bit") << QVariant(std::numeric_limits<quint64>::max()) << "'18446744073709551615'";
    QTest::newRow("double") << QVariant(0.1) << "0.1";
    QTest::newRow("whole double") << QVariant(3.0) << "3.0";
    QTest::newRow("huge double") << QVariant(-1e300) << "-1.0e+300";
    QTest::newRow("money") << QVariant(1234567.8901) << "1234567.8901";
    QTest::newRow("float") << QVariant(1.5f) << "'1.5'";
    QTest::newRow("yes") << QVariant(true) << "1";
    QTest::newRow("no") << QVariant(false) << "0";
    QTest::newRow("date and time") << QVariant(when) << "'2024-05-20 10:15:30'";
    QTest::newRow("date") << QVariant(QDate(2026, 12, 17)) << "'2026-12-17 00:00:00'";
    QTest::newRow("invalid date") << QVariant(QDateTime()) << "NULL";
    QTest::newRow("time") << QVariant(QTime(9, 5, 3, 7)) << "'09:05:03.007'";
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff", 2)) << "X'00FF'";
    QTest::newRow("no bytes") << QVariant(QByteArray("")) << "X''";
    QTest::newRow("no text form") << QVariant::fromValue(QPoint(1, 2)) << "''";
}

void TestDbHandle::valuesAlikeOnBothPaths()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = makeFile(dir, "v.mdb", {"create table t (k TEXT, txt TEXT COLLATE NOCASE, i INTEGER, r REAL, u)"});
    QVERIFY(!path.isEmpty());
    vk::Database direct, qt;
    QVERIFY(openOn(direct, path, true));
    QVERIFY(openOn(qt, path, false));

    // Written by each path, through a kept statement and a single statement.
    const QString insert = "insert into t values (?, ?, ?, ?, ?)";
    const QVariantList values = {value, value, value, value};
    QVERIFY2(vk::Statement(direct, insert).exec(QVariantList{"direct"} + values), qPrintable(direct.lastError()));
    QVERIFY2(qt.exec(insert, QVariantList{"qt"} + values), qPrintable(qt.lastError()));
    QVERIFY2(direct.exec(insert, QVariantList{"direct once"} + values), qPrintable(direct.lastError()));

    // The same bytes stored, and what they are.
    const QString bytes = "select typeof(txt) || ':' || quote(txt), typeof(i) || ':' || quote(i), "
                          "typeof(r) || ':' || quote(r), typeof(u) || ':' || quote(u) from t where k = ?";
    const auto written = qt.rows(bytes, {"qt"});
    QCOMPARE(written.size(), 1);
    QCOMPARE(direct.rows(bytes, {"direct"}), written);
    QCOMPARE(direct.rows(bytes, {"direct once"}), written);
    QCOMPARE(written.first().at(3).toString().section(':', 1), stored);

    // Read back: every column alike on both paths, type and nullness included.
    const QString select = "select txt, i, r, u from t where k = ?";
    bool ok1 = false, ok2 = false, ok3 = false;
    const auto byQt = qt.rows(select, {"qt"}, &ok1);
    const auto byDirect = direct.rows(select, {"qt"}, &ok2);
    const auto byStatement = vk::Statement(direct, select).rows({"qt"}, &ok3);
    QVERIFY(ok1 && ok2 && ok3);
    QCOMPARE(byQt.size(), 1);
    vk::Row byEach;
    QVERIFY(vk::Statement(direct, select).each({"qt"}, [&](const vk::RowValues& r) {
        for (int c = 0; c < r.count(); ++c)
            byEach << r.value(c);
    }));
    for (const vk::Row* other : {&byDirect.first(), &byStatement.first(), &std::as_const(byEach)}) {
        QCOMPARE(other->size(), byQt.first().size());
        for (int c = 0; c < other->size(); ++c) {
            const QVariant& a = byQt.first().at(c);
            const QVariant& b = other->at(c);
            QCOMPARE(b.typeId(), a.typeId());
            QCOMPARE(b.isNull(), a.isNull());
            QCOMPARE(b, a);
            if (a.typeId() == QMetaType::QString)
                QCOMPARE(b.toString().isNull(), a.toString().isNull());
        }
    }
    // The stored value found by an equal bound value on both paths.
    if (stored != "NULL") {
        const QString find = "select count(*) from t where u = ?";
        QCOMPARE(direct.scalar(find, {value}).toInt(), 3);
        QCOMPARE(qt.scalar(find, {value}).toInt(), 3);
    }
}

void TestDbHandle::failureKinds_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("damage");  // what happens to the file while it is open
    QTest::addColumn<int>("kind");
    for (const char* p : kPaths) {
        const bool direct = QByteArray(p) == "direct";
        QTest::addRow("%s, no such table", p) << direct << "" << int(vk::DbFailure::Other);
        QTest::addRow("%s, held by another", p) << direct << "held" << int(vk::DbFailure::Busy);
        QTest::addRow("%s, damaged page", p) << direct << "page" << int(vk::DbFailure::Damaged);
        QTest::addRow("%s, replaced by text", p) << direct << "text" << int(vk::DbFailure::NotADatabase);
        QTest::addRow("%s, no room left", p) << direct << "full" << int(vk::DbFailure::Full);
        QTest::addRow("%s, read only", p) << direct << "readonly" << int(vk::DbFailure::ReadOnly);
    }
}

void TestDbHandle::failureKinds()
{
    QFETCH(bool, direct);
    QFETCH(QString, damage);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = makeFile(dir, "k.mdb",
                                  {"create table t (v TEXT)",
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                   "insert into t select hex(randomblob(20)) from n"});
    QVERIFY(!path.isEmpty());
    // A damaged page is found by the statement that reads it (the file
    // opens: its first page is sound).
    const auto overwrite = [&](qint64 at, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.seek(at) && f.write(bytes) == bytes.size();
    };
    if (damage == "page")
        QVERIFY(overwrite(4096 * 3, QByteArray(4096, '\x7f')));
    vk::Database db;
    QVERIFY(openOn(db, path, direct));
    vk::Statement count(db, damage.isEmpty()        ? "select count(*) from nosuch"
                            : damage == "full" || damage == "readonly" ? "insert into t select v || v from t where v <> ?"
                                                                 : "select count(*) from t where v <> ?");
    bool ok = false;
    // A file that may not grow fails as a full disk does; a connection that
    // may not write fails as a read-only file does.
    if (damage == "full")
        QVERIFY(db.exec("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString()));
    else if (damage == "readonly")
        QVERIFY(db.exec("PRAGMA query_only = 1"));
    std::unique_ptr<vktest::FileHeld> holder;
    if (damage == "held" || damage == "text") {
        QCOMPARE(count.scalar({"x"}, &ok).toInt(), 2000);  // prepared and run before
        QVERIFY(ok);
    }
    if (damage == "held") {
        holder = std::make_unique<vktest::FileHeld>(path);
        QVERIFY(holder->ok());
        QVERIFY(db.exec("PRAGMA busy_timeout = 20"));
    } else if (damage == "text") {
        QVERIFY(overwrite(0, QByteArray(int(QFileInfo(path).size()), 'x')));
    }
    count.scalar({"x"}, &ok);
    QVERIFY(!ok);
    QCOMPARE(int(db.lastFailure()), kind);
    QVERIFY(!db.lastError().isEmpty());
    // What the user is told is the kind in words, never the driver's text.
    const QString told = db.userError();
    QVERIFY(!told.isEmpty());
    QVERIFY2(!told.contains(db.lastError()), qPrintable(told));
    static const QHash<int, QString> words = {
        {int(vk::DbFailure::Other), QString::fromUtf8("データベースの処理に失敗しました。")},
        {int(vk::DbFailure::Busy), QString::fromUtf8("ほかのプログラムが使用中です。")},
        {int(vk::DbFailure::Damaged), QString::fromUtf8("ファイルが壊れています。")},
        {int(vk::DbFailure::NotADatabase), QString::fromUtf8("ファイルが壊れています。")},
        {int(vk::DbFailure::Full), QString::fromUtf8("ディスクの空き容量が足りません。")},
        {int(vk::DbFailure::ReadOnly), QString::fromUtf8("ファイルに書き込めません（書き込みが許可されていません）。")},
    };
    QCOMPARE(told, words.value(kind));
}

void TestDbHandle::busyStatementWaitsThenReportsInUse_data()
{
    pathColumn();
}

void TestDbHandle::busyStatementWaitsThenReportsInUse()
{
    QFETCH(bool, direct);
    QTemporaryDir dir;
    const QString path = makeFile(dir, "b.mdb", {"create table t (v INTEGER)"});
    QVERIFY(!path.isEmpty());
    vk::Database db;
    QVERIFY(openOn(db, path, direct));
    // The driver's wait, set when the connection opens, holds for every statement.
    QCOMPARE(db.scalar("PRAGMA busy_timeout").toInt(), 5000);
    vk::Statement insert(db, "insert into t values (?)");
    QVERIFY(insert.exec({1}));
    {
        vktest::FileHeld holder(path);
        QVERIFY(holder.ok());
        QVERIFY(db.exec("PRAGMA busy_timeout = 300"));
        QElapsedTimer t;
        t.start();
        QVERIFY(!insert.exec({2}));
        QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(db.lastFailure(), vk::DbFailure::Busy);
        QCOMPARE(DbFailureCause(db.lastFailure(), QString()), QString::fromUtf8("ほかのプログラムが使用中です。"));
        // A transaction does not start either, and leaves nothing open.
        vk::Transaction tx(db);
        QVERIFY(!tx.ok());
        QCOMPARE(db.lastFailure(), vk::DbFailure::Busy);
        QCOMPARE(db.depth(), 0);
    }
    // Once the other lets go, the same statement writes.
    QVERIFY2(insert.exec({3}), qPrintable(db.lastError()));
    QCOMPARE(db.scalar("select group_concat(v) from (select v from t order by rowid)").toString(), QString("1,3"));
}

void TestDbHandle::statementAcrossCloseAndReopen()
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "VokData2K.mdb",
                                  {"create table t (k INTEGER, name TEXT)", "insert into t values (1, 'first'), (2, 'first''')"});
    const QString other = makeFile(dir, "other.mdb",
                                   {"create table t (k INTEGER, name TEXT)", "insert into t values (1, 'second'), (2, 'second''')"});
    QVERIFY(!path.isEmpty() && !other.isEmpty());
    vk::Database db;
    QVERIFY(openOn(db, path, true));
    vk::Statement read(db, "select name from t where k = ?");
    vk::Statement write(db, "update t set name = ? where k = ?");
    QCOMPARE(read.scalar({1}).toString(), QString("first"));
    QVERIFY(write.exec({"first, again", 1}));
    QCOMPARE(openHandlesOf(path), 1);

    // Closed: the statements fail with a reason, and the file is let go
    // (the driver cannot close a connection with statements left).
    db.close();
    QCOMPARE(openHandlesOf(path), 0);
    bool ok = true;
    QVERIFY(!read.scalar({1}, &ok).isValid());
    QVERIFY(!ok);
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(!write.exec({"lost", 1}));

    // Another file put in its place, as the maintenance screen's swap does:
    // the same statements run on the new connection and file.
    QVERIFY(QFile::rename(path, path + ".bak"));
    QVERIFY(QFile::rename(other, path));
    QVERIFY(db.openExisting(path));
    QVERIFY(db.directAccess());
    QCOMPARE(read.scalar({2}, &ok).toString(), QString("second'"));
    QVERIFY(ok);
    QVERIFY(write.exec({"second, changed", 1}));
    QCOMPARE(write.rowsAffected(), 1);
    QCOMPARE(read.scalar({1}).toString(), QString("second, changed"));

    // Closed while a statement is reading: the read reports a failure, and
    // nothing is left behind on the file.
    int seen = 0;
    QVERIFY(!vk::Statement(db, "select name from t order by k").each({}, [&](const vk::RowValues&) {
        ++seen;
        db.close();
    }));
    QCOMPARE(seen, 1);
    QCOMPARE(openHandlesOf(path), 0);
    QVERIFY(db.openExisting(path));
    QCOMPARE(read.scalar({1}).toString(), QString("second, changed"));
    db.close();
    QCOMPARE(openHandlesOf(path), 0);
}

void TestDbHandle::failingStatementRollsBackTransaction_data()
{
    pathColumn();
}

void TestDbHandle::failingStatementRollsBackTransaction()
{
    QFETCH(bool, direct);
    QTemporaryDir dir;
    const QString path = makeFile(dir, "t.mdb", {"create table t (v INTEGER NOT NULL, name TEXT)", "insert into t values (0, 'kept')"});
    QVERIFY(!path.isEmpty());
    vk::Database db;
    QVERIFY(openOn(db, path, direct));
    vk::Statement insert(db, "insert into t values (?, ?)");
    vk::Statement change(db, "update t set name = ? where v = 0");
    {
        vk::Transaction tx(db);
        QVERIFY(tx.ok());
        QVERIFY(change.exec({"changed"}));
        QVERIFY(insert.exec({1, "one"}));
        QVERIFY(insert.execFrom(0, {2, "two"}));
        QVERIFY(!insert.exec({QVariant(), "no number"}));  // NOT NULL
        QVERIFY(db.lastError().contains("NOT NULL"));
        QCOMPARE(db.lastFailure(), vk::DbFailure::Other);
    }  // not committed: rolled back
    QCOMPARE(db.depth(), 0);
    QCOMPARE(db.rows("select v, name from t order by rowid"), (QVector<vk::Row>{{qint64(0), "kept"}}));

    // Rows appended together: one bad row and none is appended, while an
    // outer transaction goes on with what it did before.
    QVector<vk::Row> rows{{3, "three"}, {4, "four"}, {QVariant(), "bad"}, {5, "five"}};
    {
        vk::Transaction outer(db);
        QVERIFY(change.exec({"outer"}));
        QVERIFY(!vk::insertRows(db, "t", {"v", "name"}, rows));
        QVERIFY(db.lastError().contains("NOT NULL"));
        QCOMPARE(db.depth(), 1);
        QVERIFY(outer.commit());
    }
    QCOMPARE(db.rows("select v, name from t order by rowid"), (QVector<vk::Row>{{qint64(0), "outer"}}));
    rows.removeAt(2);
    QVERIFY(vk::insertRows(db, "t", {"v", "name"}, rows));
    QCOMPARE(db.scalar("select group_concat(v) from (select v from t order by rowid)").toString(), QString("0,3,4,5"));
}

void TestDbHandle::sameTextNestedAndColumnNames()
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "n.mdb",
                                  {"create table t (k INTEGER, parent INTEGER, name TEXT)",
                                   "insert into t values (1, null, 'root'), (2, 1, 'child'), (3, 2, 'leaf')"});
    QVERIFY(!path.isEmpty());
    vk::Database db;
    QVERIFY(openOn(db, path, true));
    // A run of a statement's text inside a run of the same text reads rows
    // of its own, and the outer run goes on where it was.
    vk::Statement byKey(db, "select k, parent, name from t where k >= ? order by k");
    QStringList seen;
    QVERIFY(byKey.each({1}, [&](const vk::RowValues& r) {
        const auto inner = byKey.rows({r.value(0).toLongLong() + 1});
        seen << r.value(2).toString() + ":" + QString::number(inner.size());
    }));
    QCOMPARE(seen, (QStringList{"root:2", "child:1", "leaf:0"}));

    // Column names as the query names them on both paths.
    vk::Database qt;
    QVERIFY(openOn(qt, path, false));
    const QString sql = "select t.k as \"a\"\"b\", t.name, k + 1, rowid as \"__rowid\" from t as t";
    QStringList fast, slow;
    QVERIFY(!db.rows(sql, {}, nullptr, &fast).isEmpty());
    QVERIFY(!qt.rows(sql, {}, nullptr, &slow).isEmpty());
    QCOMPARE(fast, slow);
    QCOMPARE(fast, (QStringList{"ab", "name", "k + 1", "__rowid"}));
}

QTEST_MAIN(TestDbHandle)
#include "tst_dbhandle.moc"
