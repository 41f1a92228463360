#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDb : public QObject {
    Q_OBJECT
private slots:
    void openExistingNeverCreates();
    void foreignFileFailsToOpen();
    void boundParametersAndNulls();
    void dynasetEditAddNewInsertionOrder();
    void transactionRollsBackNested();
    void schemaRunnerAppliesOnlyNewScripts();
    void attachTakesPathAsParameter();
};

void TestDb::openExistingNeverCreates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.mdb");
    vk::Database db;
    QVERIFY(!db.openExisting(path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(db.createNew(path));
    db.close();
    QVERIFY(db.openExisting(path));
    QVERIFY(!vk::Database().createNew(path));  // never over an existing file
}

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
    const QString evil = "O'Brien'); drop table t; --";
    QVERIFY(db.exec("insert into t values (?, ?, ?, ?)",
                    {evil, QVariant(), QDate(2026, 12, 17), true}));
    QCOMPARE(db.scalar("select count(*) from t where name = ?", {evil}).toInt(), 1);
    QCOMPARE(db.scalar("select count(*) from t where name = ?", {evil.toUpper()}).toInt(), 1);  // no case
    QCOMPARE(db.scalar("select d from t").toString(), QString("2026-12-17 00:00:00"));
    QCOMPARE(db.scalar("select b from t").toInt(), 1);
    vk::Recordset rs(db, "select * from t");
    QVERIFY(rs.ok());
    QVERIFY(rs.isNull("n"));
    QCOMPARE(vk::nzLong(rs["n"], 42), 42);
    QVERIFY(vk::isTrue(rs["b"]));
    QVERIFY(!rs["nosuch"].isValid());
    QCOMPARE(vk::toDateTime(rs["d"]).date(), QDate(2026, 12, 17));
}

void TestDb::dynasetEditAddNewInsertionOrder()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVERIFY(db.exec("create table t (k TEXT, v INTEGER)"));
    for (const char* k : {"c", "a", "b"})
        QVERIFY(db.exec("insert into t values (?, 0)", {QString(k)}));
    auto rs = vk::Recordset::table(db, "t", "order by rowid");
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs["k"].toString(), QString("c"));
    rs.moveNext();
    rs.edit();
    rs.setValue("V", 7);  // field names match without case
    QVERIFY(rs.update());
    QCOMPARE(db.scalar("select v from t where k = 'a'").toInt(), 7);
    rs.addNew();
    rs.setValue("k", "d");
    QVERIFY(rs.update());
    QCOMPARE(rs["k"].toString(), QString("d"));
    QCOMPARE(db.scalar("select count(*) from t").toInt(), 4);
    QVERIFY(rs.findFirst("k", "b"));
    QCOMPARE(rs.absolutePosition(), 2);
    QVERIFY(!rs.findFirst("k", "zz"));
    QCOMPARE(rs.absolutePosition(), 2);
    rs.moveLast();
    rs.moveNext();
    QVERIFY(rs.eof());
    // A failed update reports and changes nothing.
    rs.moveFirst();
    rs.edit();
    rs.setValue("nosuch", 1);
    QVERIFY(!rs.update());
    QVERIFY(!rs.error().isEmpty());
}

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
    QCOMPARE(db.scalar("select group_concat(v) from t").toString(), QString("1"));
    {
        vk::Transaction t(db);
        QVERIFY(db.exec("insert into t values (3)"));
        QVERIFY(!db.exec("insert into nosuch values (4)"));
        t.rollback();
    }
    QCOMPARE(db.scalar("select count(*) from t").toInt(), 1);
    QCOMPARE(db.depth(), 0);
}

void TestDb::schemaRunnerAppliesOnlyNewScripts()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("a.db")));
    QVector<vk::SchemaScript> v1{{1, "create table a (x TEXT); insert into a values ('x;y');"}};
    QVERIFY(vk::applySchema(db, v1));
    QVERIFY(vk::applySchema(db, v1));  // again: nothing to do
    QCOMPARE(db.scalar("select count(*) from a").toInt(), 1);
    QCOMPARE(db.scalar("select x from a").toString(), QString("x;y"));
    auto v2 = v1;
    v2.push_back({2, "create table b (y TEXT); insert into nosuch values (1);"});
    QString err;
    QVERIFY(!vk::applySchema(db, v2, &err));
    QVERIFY(err.contains("nosuch"));
    QVERIFY(!db.hasTable("b"));  // the failing script left nothing
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), 1);
}

void TestDb::attachTakesPathAsParameter()
{
    QTemporaryDir dir;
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
    QVERIFY(!db.attach(dir.filePath("absent.db"), "z"));
    QVERIFY(!QFile::exists(dir.filePath("absent.db")));
}

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
