// A work-table model that shows chosen fields of its table in an order of
// their own, as a bound grid's columns: reads, writes, the add-new row and
// the refresh all keep to that order.
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vk::grid;

class TestGridFields : public QObject {
    Q_OBJECT
private slots:
    void chosenFieldsInTheirOrder();
};

void TestGridFields::chosenFieldsInTheirOrder()
{
    QTemporaryDir dir;
    vk::Database db;
    QVERIFY(db.createNew(dir.filePath("work.mdb")));
    QVERIFY(db.exec("create table w (code INTEGER DEFAULT 0, 名 TEXT, 価 REAL, 印 INTEGER DEFAULT 0)"));
    QVERIFY(db.exec("insert into w (code, 名, 価, 印) values (7, '甲', 1.5, 1), (9, '乙', null, 0)"));
    WorkTableModel m(db, "w");
    QCOMPARE(m.fields(), QStringList({"code", "名", "価", "印"}));
    m.setFields({"印", "名", "code"});
    QCOMPARE(m.fields(), QStringList({"印", "名", "code"}));
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.value(0, 0).toInt(), 1);
    QCOMPARE(m.value(0, 1).toString(), QString("甲"));
    QCOMPARE(m.value(1, 2).toInt(), 9);
    QCOMPARE(m.value(1, "名").toString(), QString("乙"));
    // A write goes to the field of its column.
    QVERIFY(m.setValue(1, 1, QString("丙")));
    QCOMPARE(db.scalar("select 名 from w where code = 9").toString(), QString("丙"));
    QVERIFY(db.scalar("select 価 from w where code = 9").isNull());
    // The add-new row inserts a row; its other fields take the defaults and
    // come back in the model's order.
    m.setAddNewRow(true);
    QVERIFY(m.setValue(2, 1, QString("丁")));
    QCOMPARE(m.rows(), 3);
    QCOMPARE(m.value(2, 0).toInt(), 0);
    QCOMPARE(m.value(2, 2).toInt(), 0);
    QCOMPARE(db.scalar("select count(*) from w where 名 = '丁' and code = 0").toInt(), 1);
    // A refresh keeps the order and sees changes made behind the model.
    QVERIFY(db.exec("update w set 印 = 1 where code = 9"));
    QVERIFY(m.refresh());
    QCOMPARE(m.fields(), QStringList({"印", "名", "code"}));
    QCOMPARE(m.value(1, 0).toInt(), 1);
    // Back to every field.
    m.setFields({});
    QCOMPARE(m.fields(), QStringList({"code", "名", "価", "印"}));
    QCOMPARE(m.value(0, 2).toDouble(), 1.5);
}

QTEST_MAIN(TestGridFields)
#include "tst_gridfields.moc"
