// The indexes of the estimate list's orders: a data file of the version
// before them gains them when the program opens it, and every search the
// list screen can make runs on the index meant for it (the plans of the
// statements it really runs, on a file without statistics, as users' files
// are), listing the same rows in the same order as a plain sort would.
#include "core/ModVok.h"
#include "core/Startup.h"
#include "estimate/MitumoriList.h"
#include "estimate_list/common/ListFixture.h"
#include "platform/db/Schema.h"
#include "platform/forms/Form.h"
#include "support/TestSupport.h"

#include <QSqlDriver>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <sqlite3.h>

namespace {

const QString kRankIndex = QStringLiteral("ix_見積書ヘッダ_ランク_日付");
const QString kPersonIndex = QStringLiteral("ix_見積書ヘッダ_担当者_日付");
const QString kDateIndex = QStringLiteral("ix_見積書ヘッダ_日付");
const QString kCustomerIndex = QStringLiteral("ix_見積書ヘッダ_顧客名_日付");

sqlite3* handleOf(vk::Database& db)
{
    const QVariant v = db.handle().driver()->handle();
    return v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(v.constData())
                                                                  : nullptr;
}

// The texts of the statements run on a connection while it is watched.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementLog::seen, this); }
    ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    QStringList statements;

private:
    static int seen(unsigned, void* self, void* stmt, void*)
    {
        static_cast<StatementLog*>(self)->statements << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        return 0;
    }
    sqlite3* db_;
};

// The lines of the query plan of a statement (its parameters unbound: with
// no statistics the plan does not depend on them).
QStringList planOf(sqlite3* db, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot prepare: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
}

QStringList indexesOf(vk::Database& db)
{
    QStringList out;
    for (const auto& r : db.rows(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ? "
                                                "order by name"),
                                 {QStringLiteral("見積書ヘッダ")}))
        out << r.value(0).toString();
    return out;
}

}  // namespace

class TestListIndexes : public QObject {
    Q_OBJECT
private slots:
    void olderFileGainsTheIndexes();
    void searchesUseTheirIndex_data();
    void searchesUseTheirIndex();
};

void TestListIndexes::olderFileGainsTheIndexes()
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("prog/data");
    QDir(tmp.path()).mkpath("home");
    const QString file = tmp.filePath("prog/data/VokData2K.mdb");
    const auto scripts = vk::schemaScripts(QStringLiteral("data"));
    QVERIFY(scripts.size() >= 2);
    {
        // A data file as the version before the indexes left it, with estimates.
        vk::Database old;
        QVERIFY(old.createNew(file));
        QVERIFY(vk::applySchema(old, scripts.mid(0, 1)));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(old.exec(QStringLiteral("insert into 見積書ヘッダ (伝票番号, 日付, 顧客名, 担当者, ランク) "
                                            "values (?, ?, '甲', ?, ?)"),
                             {QString::number(i), QStringLiteral("2024-03-0%1 10:00:00").arg(i),
                              QStringLiteral("佐藤"), i == 2 ? QVariant() : QVariant(QStringLiteral("A"))}));
        QVERIFY(!indexesOf(old).contains(kRankIndex));
        QCOMPARE(old.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    }
    QString err;
    QVERIFY2(StartupSystem({tmp.filePath("prog"), tmp.filePath("home")}, &err), qPrintable(err));
    const QStringList indexes = indexesOf(DataDB);
    QVERIFY2(indexes.contains(kRankIndex) && indexes.contains(kPersonIndex), qPrintable(indexes.join(", ")));
    QCOMPARE(DataDB.scalar(QStringLiteral("PRAGMA user_version")).toInt(), scripts.last().version);
    // The rows are untouched, and the new index holds every one of them.
    QCOMPARE(DataDB.scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 3);
    QCOMPARE(DataDB.scalar(QStringLiteral("select count(*) from 見積書ヘッダ indexed by \"%1\" where ランク = 'A'")
                               .arg(kRankIndex))
                 .toInt(),
             2);
    QCOMPARE(DataDB.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    CloseSystem();

    // A second start applies nothing again.
    QVERIFY2(StartupSystem({tmp.filePath("prog"), tmp.filePath("home")}, &err), qPrintable(err));
    QCOMPARE(indexesOf(DataDB), indexes);
    CloseSystem();
}

void TestListIndexes::searchesUseTheirIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("index");   // the index every statement walks
    QTest::addColumn<bool>("sorted");     // whether the rows may be sorted after reading
    QTest::addColumn<QString>("sortKey"); // the order of the listed rows, as a plain sort gives it
    // Past the persons walked one by one, the rest in one statement: a short
    // period from the date index (its few rows sorted), an open one along
    // the person's index; empty where the list ends before.
    QTest::addColumn<QString>("rest");

    const QDate none, m1(2021, 3, 1), m31(2021, 3, 31), early(2020, 2, 10), late(2022, 10, 5);
    const QString name = QStringLiteral("顧客7");
    // By date: the date index, in its own order.
    QTest::newRow("month by date") << "" << m1 << m31 << "日付順" << kDateIndex << false << "日付" << QString();
    QTest::newRow("open start by date") << "" << none << late << "日付順" << kDateIndex << false << "日付" << QString();
    QTest::newRow("open end by date") << "" << early << none << "日付順" << kDateIndex << false << "日付" << QString();
    // By rank and by person: a date range inside each rank (person).
    QTest::newRow("month by rank") << "" << m1 << m31 << "ランク順" << kRankIndex << false << "ランク" << QString();
    QTest::newRow("open start by rank") << "" << none << late << "ランク順" << kRankIndex << false << "ランク" << QString();
    QTest::newRow("open end by rank") << "" << early << none << "ランク順" << kRankIndex << false << "ランク" << QString();
    QTest::newRow("early end by rank") << "" << none << early << "ランク順" << kRankIndex << false << "ランク" << QString();
    QTest::newRow("month by person") << "" << m1 << m31 << "担当者順" << kPersonIndex << false << "担当者" << kDateIndex;
    QTest::newRow("open start by person") << "" << none << late << "担当者順" << kPersonIndex << false << "担当者"
                                          << kPersonIndex;
    QTest::newRow("open end by person") << "" << early << none << "担当者順" << kPersonIndex << false << "担当者"
                                        << kPersonIndex;
    // A customer's estimates: the customer's index, whatever the order.
    QTest::newRow("customer month by date") << name << m1 << m31 << "日付順" << kCustomerIndex << false << "日付" << QString();
    QTest::newRow("customer open start by rank")
        << name << none << late << "ランク順" << kCustomerIndex << true << "ランク" << QString();
    QTest::newRow("customer open end by person")
        << name << early << none << "担当者順" << kCustomerIndex << true << "担当者" << QString();
    QTest::newRow("customer month by rank") << name << m1 << m31 << "ランク順" << kCustomerIndex << true << "ランク" << QString();
}

void TestListIndexes::searchesUseTheirIndex()
{
    QFETCH(QString, name);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, order);
    QFETCH(QString, index);
    QFETCH(bool, sorted);
    QFETCH(QString, sortKey);
    QFETCH(QString, rest);
    vktest::DataFolder f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    vk::dlg::Recorder rec;

    // Three years of estimates: ranks with an empty one, a Null one and
    // letters in both cases (one rank for the list); 1000 persons, so that a
    // list of 1000 spans more persons than are walked one by one.
    const QVariantList ranks = {QVariant(), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C"),
                                QStringLiteral("A"), QString(""), QStringLiteral("b")};
    QVERIFY(vktest::DataExec(QStringLiteral("begin")));
    for (int i = 0; i < 3000; ++i) {
        const QDateTime when(QDate(2020, 1, 1).addDays(i * 1096 / 3000), QTime(8 + i % 10, i % 60));
        QVERIFY(vktest::DataExec(QStringLiteral("insert into 見積書ヘッダ (伝票番号, 日付, 顧客名, 担当者, ランク, 金額) "
                                                "values (?, ?, ?, ?, ?, ?)"),
                                 {QString::number(10000 + i), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                  QStringLiteral("顧客%1").arg(i % 13), QStringLiteral("担当%1").arg((i * 7) % 1000, 4, 10, QChar('0')),
                                  ranks.at((i * 5) % ranks.size()), i * 10}));
    }
    QVERIFY(vktest::DataExec(QStringLiteral("commit")));

    auto* list = qobject_cast<MitumoriList*>(vk::Forms::load(QStringLiteral("MitumoriList")));
    QVERIFY(list);
    list->cmb顧客名->setText(name);
    list->cmb表示順->setText(order);
    list->txt開始->setValue(from.isValid() ? QVariant(from) : QVariant());
    list->txt終了->setValue(to.isValid() ? QVariant(to) : QVariant());
    // The list is copied on the work file's connection, with the data file
    // attached to it for the time of the copy.
    sqlite3* db = handleOf(WorkDB);
    QVERIFY(db);
    QStringList run;
    {
        StatementLog log(db);
        QVERIFY(list->Read見積一覧());
        run = log.statements;
    }
    QVERIFY(rec.messages.isEmpty());
    // Their plans, with the data file attached again under the name the
    // statements give it.
    static const QRegularExpression source(QStringLiteral("\"([^\"]+)\"\\.\"見積書ヘッダ\""));
    const QRegularExpressionMatch named = source.match(run.join('\n'));
    QVERIFY2(named.hasMatch(), qPrintable(run.join('\n')));
    QVERIFY2(WorkDB.attach(DataFile, named.captured(1), true), qPrintable(WorkDB.lastError()));
    const auto detach = qScopeGuard([&] { WorkDB.detach(named.captured(1)); });

    // Every statement on the headers walks the index of its search; none
    // reads the whole table, and only a few rows are sorted (a customer's, a
    // short period's).
    int rowStatements = 0, restStatements = 0;
    for (const QString& sql : run) {
        if (!sql.contains(QStringLiteral("見積書ヘッダ")))
            continue;
        const bool isRest = sql.contains(QStringLiteral("者 >= ?")) || sql.contains(QStringLiteral("ランク >= ?"));
        const QString& meant = isRest ? rest : index;
        const QStringList plan = planOf(db, sql);
        const QString shown = sql + "\n  " + plan.join("\n  ");
        QVERIFY2(!plan.isEmpty() && !meant.isEmpty(), qPrintable(shown));
        const bool usesIndex = std::any_of(plan.begin(), plan.end(), [&](const QString& line) {
            return line.contains(QStringLiteral("INDEX ") + meant + ' ') || line.endsWith(QStringLiteral("INDEX ") + meant);
        });
        QVERIFY2(usesIndex, qPrintable(shown));
        for (const QString& line : plan)
            QVERIFY2(line.contains(QStringLiteral("USING")) || line.startsWith(QStringLiteral("USE TEMP")), qPrintable(shown));
        if (!sorted && !(isRest && rest == kDateIndex))
            QVERIFY2(!plan.join(' ').contains(QStringLiteral("TEMP B-TREE")), qPrintable(shown));
        rowStatements += sql.contains(QStringLiteral("伝票番号")) ? 1 : 0;
        restStatements += isRest ? 1 : 0;
    }
    QVERIFY(rowStatements > 0);
    QCOMPARE(restStatements, rest.isEmpty() ? 0 : 1);

    // The listed rows are those of a plain sort of every match: in the
    // order's key (ranks and persons without letter case, the empty one
    // first), then by date, at most 1000.
    QStringList where;
    QVariantList params;
    if (!name.isEmpty()) {
        where << QStringLiteral("顧客名 = ?");
        params << name;
    }
    if (from.isValid()) {
        where << QStringLiteral("日付 >= ?");
        params << from.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (to.isValid()) {
        where << QStringLiteral("日付 < ?");
        params << to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    QStringList expected;
    for (const auto& r : DataDB.rows(QStringLiteral("select 伝票番号 from 見積書ヘッダ not indexed where %1 order by %2, "
                                                    "日付, rowid limit 1000")
                                         .arg(where.join(QStringLiteral(" and ")), sortKey),
                                     params))
        expected << r.value(0).toString();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(listtest::ListedNumbers(), expected);
}

QTEST_MAIN(TestListIndexes)
#include "tst_listindexes.moc"
