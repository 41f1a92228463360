// The estimate store on a real data file: save and read back, what a save
// refuses, a save that fails half-way, the deletes, the list search (read,
// and copied into the list screen's work table) and the number counter.
#include "core/ModVok.h"
#include "store/Counters.h"
#include "store/EstimateStore.h"
#include "support/TestSupport.h"

#include <QtTest>

using store::EstimateDocument;
using store::EstimateLine;
using store::EstimateStore;

namespace {

vk::Currency yen(double v)
{
    return vk::Currency::fromDouble(v);
}

// A Null name leaves 商品名 unset, while "" or "   " is stored in it as text. A subtotal gets no 数量
// and no 単価, but 金額 is set either way, so a subtotal made with 0 and 0 has the amount 0 until the
// caller writes the real one.
EstimateLine line(const QVariant& name, double qty = 1, double price = 100, bool subtotal = false)
{
    EstimateLine l;
    if (!name.isNull())
        l.商品名 = name.toString();
    if (!subtotal) {
        l.数量 = yen(qty);
        l.単価 = yen(price);
    }
    l.金額 = yen(qty * price);
    l.小計 = subtotal;
    return l;
}

// An estimate with a filled header and the given lines, numbered on the screen 1, 2 ...
EstimateDocument document(const QString& number, QVector<EstimateLine> lines)
{
    // The totals are fixed at 300 + 30 = 330 and do not follow the lines, so tests can compare
    // them whatever lines they pass. 顧客コード is not set here; tests that need one set it themselves.
    EstimateDocument d;
    store::EstimateHeader& h = d.header;
    h.伝票番号 = number;
    h.日付 = QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5));
    h.顧客名 = "株式会社テスト";
    h.ふりがな = "てすと";
    h.担当者 = "山田";
    h.税区分 = "外税";
    h.税端数 = "切り捨て";
    h.敬称 = "御中";
    h.件名 = "件名";
    h.ランク = "A";
    h.消費税 = yen(30);
    h.税抜計 = yen(300);
    h.金額 = yen(330);
    h.粗利 = yen(50);
    // The lines came in by value, so numbering them leaves the caller's lines alone. Empty lines
    // are numbered too, as on the screen, which is how a test gets gaps.
    for (int i = 0; i < lines.size(); ++i)
        lines[i].行番号 = i + 1;
    d.lines = lines;
    return d;
}

// toInt turns a Null into 0, so use this for counts and not where Null and 0 must be told apart.
int count(const QString& sql, const QVariantList& p = {})
{
    return vktest::Scalar(sql, p).toInt();
}

// The stored rows of an estimate number in both tables, in storage order.
QString storedRows(const QString& number)
{
    // group_concat over no rows is Null, and one Null would make the whole joined string Null;
    // each half therefore falls back to ''. A row with a Null in a joined field drops out of its
    // half, so the string alone does not prove how many rows there are. The one bound number
    // serves both halves through ?1.
    return vktest::Scalar("select coalesce((select group_concat(r, ' / ') from (select 顧客名 || ',' || 金額 as r "
                          "from 見積書ヘッダ where 伝票番号 = ?1 order by rowid)), '') || ' | ' || "
                          "coalesce((select group_concat(r, ' / ') from (select 伝票区分 || ',' || 行番号 || ',' || "
                          "商品名 || ',' || 金額 as r from 見積書 where 伝票番号 = ?1 order by rowid)), '')",
                          {number})
        .toString();
}

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each test function
// and each of its data rows. A slot ending in _data fills the table for the test of the same name.
class TestEstimateStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveAndReadBack();
    void savedFieldsAndNulls_data();
    void savedFieldsAndNulls();
    void refusals_data();
    void refusals();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void failedDeleteInSaveKeepsTheOldRows_data();
    void failedDeleteInSaveKeepsTheOldRows();
    void registrationGivesTheCodes();
    void resaveReplacesEverything();
    void deletes();
    void failedDeleteKeepsEveryEstimate_data();
    void failedDeleteKeepsEveryEstimate();
    void listSearch_data();
    void listSearch();
    void failedListCopyLeavesTheTable();
    void counter_data();
    void counter();

private:
    std::unique_ptr<vktest::DataFolder> data;
};

// Each data row starts on a new folder. The tests lean on this when they count whole tables or
// expect the number counter to begin as Null.
void TestEstimateStore::init()
{
    data = std::make_unique<vktest::DataFolder>();
    QVERIFY2(data->ok(), qPrintable(data->error()));
}

void TestEstimateStore::cleanup()
{
    // Without this the old folder would live until the assignment in init, which builds the new
    // one before it destroys the old, so two would exist at once.
    data.reset();
}

// Six screen lines go in and three come back: the two named ones and the subtotal. The checks go
// from the raw rows to read, then to a number that was never saved.
void TestEstimateStore::saveAndReadBack()
{
    EstimateLine sub = line(" 小 計", 0, 0, true);
    // line() worked out 0 × 0 for the subtotal, so the amount is put in by hand.
    sub.金額 = yen(300);
    EstimateLine a = line("  机 ", 2, 100);
    a.商品コード = 7;
    a.単位 = "台";
    a.備考 = "備考";
    a.商品区分 = "家具";
    a.ふりがな = "つくえ";
    a.仕入単価 = yen(60);
    a.粗利 = yen(80);
    a.非課税 = true;
    // Lines 3 and 5 empty, line 4 only blanks: lines after a gap are stored too.
    EstimateDocument d = document("12", {a, line("椅子"), line({}), line("   "), sub, line({})});
    EstimateStore st(DataDB);
    QVERIFY2(st.save(d, {}), qPrintable(DataDB.lastError()));

    // 伝票区分 1 marks the estimate's lines, the subtotal among them; the tax is a row of its own in
    // the same table under 伝票区分 5.
    QCOMPARE(count("select count(*) from 見積書 where 伝票番号 = '12' and 伝票区分 = 1"), 3);
    // The tax row takes the day of the header but not its time: 09:30:05 becomes 23:59:50.
    QCOMPARE(vktest::Scalar("select 日付 from 見積書 where 伝票区分 = 5").toString(), QString("2024-03-15 23:59:50"));
    bool ok = false;
    const auto doc = st.read("12", &ok);
    QVERIFY(ok && doc);
    // The tax row in the same table must not come back as a line, or there would be four.
    QCOMPARE(doc->lines.size(), 3);
    const EstimateLine& r = doc->lines.at(0);
    QCOMPARE(r.行番号, 1);
    QCOMPARE(*r.商品名, QString("机"));  // stored trimmed
    QCOMPARE(r.商品コード, 7);
    QCOMPARE(*r.単位, QString("台"));
    QCOMPARE(r.数量->toDouble(), 2.0);
    QCOMPARE(r.金額->toDouble(), 200.0);
    QCOMPARE(r.仕入単価->toDouble(), 60.0);
    QCOMPARE(r.粗利->toDouble(), 80.0);
    QVERIFY(r.非課税);
    QCOMPARE(*r.商品区分, QString("家具"));
    QCOMPARE(*r.ふりがな, QString("つくえ"));
    QCOMPARE(*r.備考, QString("備考"));
    QCOMPARE(*doc->lines.at(1).商品名, QString("椅子"));
    QVERIFY(!doc->lines.at(1).単位);  // Null stays Null
    QVERIFY(doc->lines.at(2).小計);
    QVERIFY(!doc->lines.at(2).数量);
    QCOMPARE(doc->lines.at(2).行番号, 3);
    const store::EstimateHeader& h = doc->header;
    QCOMPARE(h.伝票番号, QString("12"));
    QCOMPARE(h.日付, QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)));
    // The document set no customer code, and it is read as 0. The fallback -1 keeps a missing code
    // from passing as that 0.
    QCOMPARE(h.顧客コード.value_or(-1), 0);
    QCOMPARE(*h.顧客名, QString("株式会社テスト"));
    QCOMPARE(*h.ランク, QString("A"));
    QCOMPARE(h.消費税->toDouble(), 30.0);
    QCOMPARE(h.金額->toDouble(), 330.0);
    QVERIFY(!h.クイック読込);
    // A number that is not stored.
    QVERIFY(!st.read("13", &ok));
    // A number that is not stored is an empty result with ok true; ok is what tells it from a
    // failed read.
    QVERIFY(ok);
    QVERIFY(st.exists("12"));
    QVERIFY(!st.exists("13"));
}

void TestEstimateStore::savedFieldsAndNulls_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");    // set on the header (Null: nullopt)
    QTest::addColumn<QVariant>("stored");   // what the header row holds
    QTest::addColumn<bool>("taxRow");
    QTest::newRow("empty rank is Null") << "ランク" << QVariant("") << QVariant() << true;
    QTest::newRow("empty text stays text") << "件名" << QVariant("") << QVariant("") << true;
    QTest::newRow("no tax: Null and no tax row") << "消費税" << QVariant() << QVariant() << false;
    QTest::newRow("tax 0: a tax row of 0") << "消費税" << QVariant(0) << QVariant(0.0) << true;
    // The tax row depends on 消費税 alone: that is still 30 here, so the row is written although the
    // grand total is missing.
    QTest::newRow("no grand total") << "金額" << QVariant() << QVariant() << true;
}

// One header field is changed per data row, then the header column of the same name and the
// presence of the tax row are checked.
void TestEstimateStore::savedFieldsAndNulls()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(bool, taxRow);
    EstimateDocument d = document("5", {line("品")});
    store::EstimateHeader& h = d.header;
    if (field == "ランク")
        h.ランク = value.toString();
    else if (field == "件名")
        h.件名 = value.toString();
    else if (field == "消費税")
        h.消費税 = value.isNull() ? store::Money() : store::Money(yen(value.toDouble()));
    else if (field == "金額")
        h.金額 = value.isNull() ? store::Money() : store::Money(yen(value.toDouble()));
    QVERIFY(EstimateStore(DataDB).save(d, {}));
    // A column name cannot be bound as a parameter, so it is quoted into the statement. No
    // condition is needed, as this save made the one header row.
    const QVariant got = vktest::Scalar("select " + vk::quoteId(field) + " from 見積書ヘッダ");
    // Null is compared first because a Null and an empty text both give "" from toString; without
    // this check the first two data rows could not be told apart.
    QCOMPARE(got.isNull(), stored.isNull());
    // Compared as text, so a stored 0 agrees with the expected 0.0 whether the column hands back a
    // whole number or a real.
    if (!stored.isNull())
        QCOMPARE(got.toString(), stored.toString());
    QCOMPARE(count("select count(*) from 見積書 where 伝票区分 = 5"), taxRow ? 1 : 0);
    if (taxRow && field == "消費税")
        QCOMPARE(vktest::Scalar("select 金額 from 見積書 where 伝票区分 = 5").toDouble(), 0.0);
}

void TestEstimateStore::refusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QVariant>("name");
    QTest::newRow("no line to store") << "3" << QVariant("   ");
    // line() still gives this line the amount 100, so an amount without a name does not make a
    // line worth storing.
    QTest::newRow("only empty lines") << "3" << QVariant();
    QTest::newRow("number with a quote") << "3' or '1" << QVariant("品");
    QTest::newRow("number not digits") << "A1" << QVariant("品");
    QTest::newRow("empty number") << "" << QVariant("品");
    // This value would still fit a signed 64-bit integer, which ends at 9223372036854775807, so
    // the store's own limit is tighter than the type.
    QTest::newRow("19 digits") << "1234567890123456789" << QVariant("品");
}

void TestEstimateStore::refusals()
{
    QFETCH(QString, number);
    QFETCH(QVariant, name);
    EstimateDocument d = document(number, {line(name), line({})});
    // Both registrations are asked for, so that a refusal coming too late would show in the
    // customer master or the counter below.
    QVERIFY(!EstimateStore(DataDB).save(d, {true, true}));
    QVERIFY(!DataDB.lastError().isEmpty());
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 0);
    QCOMPARE(count("select count(*) from 見積書"), 0);
    QCOMPARE(count("select count(*) from 顧客マスタ"), 0);
    // The counter starts as Null in a new data file; a refused number must not reach it.
    QVERIFY(vktest::Scalar("select 見積書番号max from 自社情報").isNull());
}

// Each trigger aborts a different statement of the save, so the rollback is tried with different
// amounts of work already done.
void TestEstimateStore::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("header") << "create trigger t before insert on 見積書ヘッダ begin select raise(abort, 'no'); end";
    QTest::newRow("third line") << "create trigger t before insert on 見積書 when new.行番号 = 2 "
                                   "begin select raise(abort, 'no'); end";
    QTest::newRow("tax row") << "create trigger t before insert on 見積書 when new.伝票区分 = 5 "
                                "begin select raise(abort, 'no'); end";
    QTest::newRow("counter") << "create trigger t before update on 自社情報 begin select raise(abort, 'no'); end";
    QTest::newRow("product registration")
        << "create trigger t before insert on 商品マスタ begin select raise(abort, 'no'); end";
}

// An estimate is saved first and then saved again under the same number with a trigger in the way.
// The old one must read back whole, with masters and counter as before.
void TestEstimateStore::failedSaveChangesNothing()
{
    QFETCH(QString, trigger);
    EstimateStore st(DataDB);
    EstimateDocument old = document("8", {line("元の品")});
    QVERIFY(st.save(old, {}));
    // The first save raised the counter to 8. Set back to 3, it gives the second save a reason to
    // raise it again, which the counter trigger needs in order to fire. It must come before that
    // trigger, which refuses updates of this table.
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 3"));
    QVERIFY(vktest::DataExec(trigger));
    EstimateDocument d = document("8", {line("新1"), line("新2"), line("新3")});
    d.header.顧客名 = "新しい客";
    // save writes the codes it registers into the document it is given, so a copy is needed to
    // compare with afterwards.
    const EstimateDocument before = d;
    QVERIFY(!st.save(d, {true, true}));
    // The trigger's own message must still be there after the rollback, so that the caller can
    // show the cause.
    QVERIFY(DataDB.lastError().contains("no"));
    const auto back = st.read("8");
    QVERIFY(back);
    QCOMPARE(back->lines.size(), 1);
    QCOMPARE(*back->lines.at(0).商品名, QString("元の品"));
    // This is the old estimate's tax row; two would mean the new one was left beside it, none that
    // the delete was kept.
    QCOMPARE(count("select count(*) from 見積書 where 伝票区分 = 5"), 1);
    QCOMPARE(count("select count(*) from 顧客マスタ"), 0);
    QCOMPARE(count("select count(*) from 商品マスタ"), 0);
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 3);
    // The document as it was: no codes from a registration that was rolled back.
    QCOMPARE(d.header.顧客コード, before.header.顧客コード);
    for (const EstimateLine& l : d.lines)
        QCOMPARE(l.商品コード, 0);
}

// A save first deletes the number's stored rows; when that delete fails
// the save fails and the old rows stay as they were, with nothing of the
// new estimate beside them. Lines stored without a header (as data from
// elsewhere may hold) are the case where nothing else would stop the new rows.
void TestEstimateStore::failedDeleteInSaveKeepsTheOldRows_data()
{
    QTest::addColumn<bool>("withoutHeader");
    QTest::addColumn<QString>("trigger");
    const QString refuseLines = "create trigger t before delete on 見積書 begin select raise(abort, 'kept'); end";
    QTest::newRow("lines' delete refused") << false << refuseLines;
    QTest::newRow("header's delete refused")
        << false << "create trigger t before delete on 見積書ヘッダ begin select raise(abort, 'kept'); end";
    QTest::newRow("lines without a header, their delete refused") << true << refuseLines;
}

// The old rows are taken as one string before the trigger is set and compared after the failed
// save. The whole-table counts then catch new rows that the string would not show.
void TestEstimateStore::failedDeleteInSaveKeepsTheOldRows()
{
    QFETCH(bool, withoutHeader);
    QFETCH(QString, trigger);
    EstimateStore st(DataDB);
    EstimateDocument old = document("8", {line("元の品", 2, 150), line("元の二")});
    QVERIFY(st.save(old, {}));
    if (withoutHeader)
        QVERIFY(vktest::DataExec("delete from 見積書ヘッダ"));
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 3"));
    const QString before = storedRows("8");
    // Makes sure the snapshot holds something, since two empty snapshots would also compare equal.
    QVERIFY(before.contains("元の品"));
    QVERIFY(vktest::DataExec(trigger));

    EstimateDocument d = document("8", {line("新1"), line("新2"), line("新3")});
    d.header.顧客名 = "新しい客";
    QVERIFY(!st.save(d, {true, true}));
    QVERIFY(DataDB.lastError().contains("kept"));
    QCOMPARE(storedRows("8"), before);
    QCOMPARE(count("select count(*) from 見積書"), 3);  // two lines and the tax row
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), withoutHeader ? 0 : 1);
    QCOMPARE(count("select count(*) from 顧客マスタ"), 0);
    QCOMPARE(count("select count(*) from 商品マスタ"), 0);
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 3);
}

// Codes carry on from the highest in each master: customer 57 gives 58 and product 5 gives 6. The
// codes must show up in the document, the masters and the stored rows alike.
void TestEstimateStore::registrationGivesTheCodes()
{
    QVERIFY(vktest::DataExec("insert into 顧客マスタ (code, 顧客名) values (57, '既存商事')"));
    QVERIFY(vktest::DataExec("insert into 商品マスタ (code, 商品名, 単価) values (5, '既存品', 300)"));
    // The price differs from the 300 in the master, so the test can see that saving a known
    // product updates its master row.
    EstimateLine known = line("既存品", 1, 350);
    known.仕入単価 = yen(100);
    EstimateLine sub = line(" 小 計", 0, 0, true);
    // The last line names the new product with blanks around it; it must match the first line and
    // not add a third product.
    EstimateDocument d = document("20", {line("新製品", 1, 1000), sub, known, line(" 新製品 ", 2, 1200)});
    d.header.顧客名 = "新規商事";
    d.lines[0].sourceRow = 41;  // carried through untouched
    QVERIFY(EstimateStore(DataDB).save(d, {true, true}));
    QCOMPARE(*d.header.顧客コード, 58);
    QCOMPARE(d.lines[0].商品コード, 6);
    QCOMPARE(d.lines[1].商品コード, 0);  // a subtotal is no product
    QCOMPARE(d.lines[2].商品コード, 5);
    QCOMPARE(d.lines[3].商品コード, 6);  // the same new product, added once
    QCOMPARE(d.lines[0].sourceRow, 41);
    QCOMPARE(count("select count(*) from 商品マスタ"), 2);
    // The product stands on two lines, at 1000 and then 1200, and the later price is the one kept.
    QCOMPARE(vktest::Scalar("select 単価 from 商品マスタ where code = 6").toDouble(), 1200.0);
    // 350 - 100 = 250, worked out from the line; the master's old price would have given 200.
    QCOMPARE(vktest::Scalar("select 粗利 from 商品マスタ where code = 5").toDouble(), 250.0);
    // The rows must carry the code just given, so the customer has to be registered before the
    // lines are written.
    QCOMPARE(count("select count(*) from 見積書 where 顧客コード = 58"), 5);  // 4 lines and the tax row
    QCOMPARE(count("select count(*) from 見積書 where 伝票区分 = 1 and 商品コード = 6"), 2);
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 20);
}

void TestEstimateStore::resaveReplacesEverything()
{
    EstimateStore st(DataDB);
    EstimateDocument d = document("30", {line("一"), line("二"), line("三")});
    QVERIFY(st.save(d, {}));
    d = document("30", {line("only")});
    // Without tax the second save writes no tax row, so the old one would be noticed if it were
    // left behind.
    d.header.消費税.reset();
    QVERIFY(st.save(d, {}));
    // The first save left four rows, three lines and the tax; the second leaves its single line.
    QCOMPARE(count("select count(*) from 見積書 where 伝票番号 = '30'"), 1);
    QCOMPARE(count("select count(*) from 見積書ヘッダ where 伝票番号 = '30'"), 1);
}

void TestEstimateStore::deletes()
{
    EstimateStore st(DataDB);
    for (const char* n : {"1", "2", "3", "4"}) {
        EstimateDocument d = document(n, {line("品")});
        // Estimates 1 to 3 belong to customer 1 and estimate 4 to customer 9, which sets up the
        // delete by customer further down.
        d.header.顧客コード = QString(n) == "4" ? 9 : 1;
        QVERIFY(st.save(d, {}));
    }
    // 99 was never saved: a number without rows is passed over and does not fail the delete.
    QVERIFY(st.remove({"1", "2", "99"}));
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 2);
    QCOMPARE(count("select count(*) from 見積書 where 伝票番号 in ('1', '2')"), 0);
    // All or none: a failing delete keeps every estimate.
    QVERIFY(vktest::DataExec("create trigger t before delete on 見積書ヘッダ when old.伝票番号 = '4' "
                             "begin select raise(abort, 'kept'); end"));
    QVERIFY(!st.remove({"3", "4"}));
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 2);
    // The line and the tax row of estimate 3, which the trigger itself does not protect; they stay
    // because the delete of 4 failed.
    QCOMPARE(count("select count(*) from 見積書 where 伝票番号 = '3'"), 2);
    // Estimate 4 is the one customer 9 has, so the trigger has to go before the next delete can
    // work.
    QVERIFY(vktest::DataExec("drop trigger t"));
    QVERIFY(st.removeForCustomer(9));
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 1);
    QCOMPARE(count("select count(*) from 見積書 where 顧客コード = 9"), 0);
    EstimateDocument seven = document("7", {line("品")});
    QVERIFY(st.save(seven, {}));
    QVERIFY(st.removeAll());
    QCOMPARE(count("select count(*) from 見積書") + count("select count(*) from 見積書ヘッダ"), 0);
    QVERIFY(vktest::Scalar("select 見積書番号max from 自社情報").isNull());
    // With the counter cleared, numbering starts again at 1.
    QCOMPARE(st.nextNumber().value_or(-1), 1);
}

// Each delete of estimates fails as a whole when the delete of the lines
// fails (the header's is left to go through): nothing is deleted, and the
// counter that the delete of all clears stays.
void TestEstimateStore::failedDeleteKeepsEveryEstimate_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("marked numbers") << "remove";
    QTest::newRow("one customer's") << "removeForCustomer";
    QTest::newRow("all") << "removeAll";
}

void TestEstimateStore::failedDeleteKeepsEveryEstimate()
{
    QFETCH(QString, path);
    EstimateStore st(DataDB);
    for (const char* n : {"1", "2"}) {
        EstimateDocument d = document(n, {line("品"), line("二")});
        // Both estimates get the same customer, so the delete by customer meets the same rows as
        // the other two paths.
        d.header.顧客コード = 9;
        QVERIFY(st.save(d, {}));
    }
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 2"));
    const QString before = storedRows("1") + storedRows("2");
    // Only the lines of estimate 2 are refused, so those of estimate 1 may already be deleted when
    // the failure comes and have to be brought back.
    QVERIFY(vktest::DataExec("create trigger t before delete on 見積書 when old.伝票番号 = '2' "
                             "begin select raise(abort, 'kept'); end"));
    const bool done = path == "remove" ? st.remove({"1", "2"})
                      : path == "removeForCustomer" ? st.removeForCustomer(9)
                                                    : st.removeAll();
    QVERIFY(!done);
    QVERIFY(DataDB.lastError().contains("kept"));
    QCOMPARE(storedRows("1") + storedRows("2"), before);
    QCOMPARE(count("select count(*) from 見積書ヘッダ"), 2);
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 2);
}

void TestEstimateStore::listSearch_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("order");  // 0 date, 1 rank, 2 person
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("numbers");
    // A null date leaves that end of the range open.
    const QDate none;
    // Estimate 2 is dated 1 March at 00:00, so the start of the range is included.
    QTest::newRow("one month by date") << "" << QDate(2024, 3, 1) << QDate(2024, 3, 31) << 0 << 1000
                                       << QStringList{"2", "3", "4"};
    // Estimate 4 is from 17:45 on the last day; comparing with midnight of 20 March would lose it.
    QTest::newRow("end day counts whole") << "" << QDate(2024, 3, 1) << QDate(2024, 3, 20) << 0 << 1000
                                          << QStringList{"2", "3", "4"};
    QTest::newRow("open start") << "" << none << QDate(2024, 3, 5) << 0 << 1000 << QStringList{"1", "2"};
    QTest::newRow("open end") << "" << QDate(2024, 3, 20) << none << 0 << 1000 << QStringList{"4", "5"};
    // The missing rank comes first, then A, B and C. Estimates 2 and 3 share rank B, and the
    // earlier date goes first.
    QTest::newRow("by rank") << "" << none << none << 1 << 1000 << QStringList{"5", "4", "2", "3", "1"};
    QTest::newRow("by person") << "" << none << none << 2 << 1000 << QStringList{"1", "3", "5", "2", "4"};
    QTest::newRow("customer with a quote") << "O'Neil" << none << none << 0 << 1000 << QStringList{"3", "5"};
    QTest::newRow("limit") << "" << none << none << 0 << 2 << QStringList{"1", "2"};
    // The limit cuts between the two B estimates: after 5 and 4 there is room for one, and it must
    // be 2. So the limit has to apply after the full sort, ties included.
    QTest::newRow("by rank, limit within the second rank")
        << "" << none << none << 1 << 3 << QStringList{"5", "4", "2"};
}

void TestEstimateStore::listSearch()
{
    QFETCH(QString, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, order);
    QFETCH(int, limit);
    QFETCH(QStringList, numbers);
    struct E {
        const char* no;
        QDateTime when;
        const char* customer;
        QVariant rank;
        const char* person;
    };
    // The numbers run in date order. 2 and 3 share a rank, 3 and 5 share customer and person, and
    // 5 has no rank, which gives each sort a tie or a Null to settle.
    const E es[] = {
        {"1", QDateTime(QDate(2024, 2, 10), QTime(9, 0)), "甲", "C", "あ"},
        {"2", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "乙", "B", "う"},
        {"3", QDateTime(QDate(2024, 3, 10), QTime(12, 0)), "O'Neil", "B", "い"},
        {"4", QDateTime(QDate(2024, 3, 20), QTime(17, 45)), "丙", "A", "え"},
        {"5", QDateTime(QDate(2024, 4, 2), QTime(8, 0)), "O'Neil", QVariant(), "い"},
    };
    EstimateStore st(DataDB);
    for (const E& e : es) {
        EstimateDocument d = document(e.no, {line("品")});
        d.header.日付 = e.when;
        d.header.顧客名 = QString::fromUtf8(e.customer);
        d.header.ランク = e.rank.isNull() ? store::Text() : store::Text(e.rank.toString());
        d.header.担当者 = QString::fromUtf8(e.person);
        QVERIFY(st.save(d, {}));
    }
    EstimateStore::ListQuery q;
    q.customerName = customer;
    q.from = from;
    q.to = to;
    // The number from the data table is cast straight to the enum, so its values must keep the
    // order date, rank, person.
    q.order = EstimateStore::ListQuery::Order(order);
    q.limit = limit;
    bool ok = false;
    const auto rows = st.list(q, &ok);
    QVERIFY(ok);
    QStringList got;
    for (const auto& r : rows)
        got << r.伝票番号;
    QCOMPARE(got, numbers);
    // The fields are checked when estimate 4 leads the list, which happens in the "open end" data
    // row.
    if (!rows.isEmpty() && rows.first().伝票番号 == "4") {
        QCOMPARE(rows.first().when(), QDateTime(QDate(2024, 3, 20), QTime(17, 45)));
        QCOMPARE(*rows.first().日付, QString("2024-03-20 17:45:00"));
        QCOMPARE(*rows.first().ランク, QString("A"));
        QCOMPARE(rows.first().金額->toDouble(), 330.0);
    }

    // The same list copied into the screen's work table replaces what it held.
    QVERIFY(vktest::WorkExec("insert into w見積一覧 (伝票番号) values ('old')"));
    // Starts at a value no copy can give, so a count that was never written is noticed.
    int copied = -1;
    QVERIFY2(st.copyList(q, WorkDB, "w見積一覧", &copied), qPrintable(WorkDB.lastError()));
    QCOMPARE(copied, int(rows.size()));
    // Reading by rowid gives the order of writing, which must be the order of the list.
    const auto table = WorkDB.rows("select 日付, 伝票番号, 顧客コード, 顧客名, 担当者, 金額, ランク, チェック "
                                   "from w見積一覧 order by rowid");
    // A row 'old' left in the table would make it one longer. The check also guards the indexing
    // in the loop below.
    QCOMPARE(table.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& r = rows.at(i);
        // The expected fields stand in the order of the select above. The last one, チェック, is not
        // part of the list and starts at 0 for a copied row.
        const vk::Row expected{store::bindText(r.日付), r.伝票番号, r.顧客コード ? QVariant(*r.顧客コード) : QVariant(),
                               store::bindText(r.顧客名), store::bindText(r.担当者), store::bindMoney(r.金額),
                               store::bindText(r.ランク), 0};
        for (int c = 0; c < expected.size(); ++c)
            QVERIFY2(vk::isNullValue(table[i][c]) == vk::isNullValue(expected[c]) &&
                         (vk::isNullValue(expected[c]) || table[i][c].toString() == expected[c].toString()),
                     qPrintable(QString("row %1 field %2: %3, listed %4")
                                    .arg(i)
                                    .arg(c)
                                    .arg(table[i][c].toString(), expected[c].toString())));
    }
}

void TestEstimateStore::failedListCopyLeavesTheTable()
{
    EstimateStore st(DataDB);
    for (const char* no : {"1", "2", "3"}) {
        EstimateDocument d = document(no, {line("品")});
        QVERIFY(st.save(d, {}));
    }
    QVERIFY(vktest::WorkExec("insert into w見積一覧 (伝票番号) values ('old')"));
    // The second listed row cannot be written: the first must not stay either.
    QVERIFY(vktest::WorkExec("create trigger refuse before insert on w見積一覧 when new.伝票番号 = '2' "
                             "begin select raise(abort, 'refused'); end"));
    // The query is left at its defaults, with no customer and no dates, so it finds all three
    // estimates.
    EstimateStore::ListQuery q;
    int copied = -1;
    QVERIFY(!st.copyList(q, WorkDB, "w見積一覧", &copied));
    QVERIFY2(WorkDB.lastError().contains("refused"), qPrintable(WorkDB.lastError()));
    // The first row had been written when the second was refused, yet the count is 0: it tells
    // what stayed, not how far the copy got.
    QCOMPARE(copied, 0);
    // Clearing the table is undone as well, so the previous list is still there.
    QCOMPARE(vktest::WorkScalar("select group_concat(伝票番号) from w見積一覧").toString(), QString("old"));
    // The data file was let go: the next copy attaches it again.
    QVERIFY(vktest::WorkExec("drop trigger refuse"));
    QVERIFY2(st.copyList(q, WorkDB, "w見積一覧", &copied), qPrintable(WorkDB.lastError()));
    QCOMPARE(copied, 3);
    // The three estimates have the same date, rank and person, so their order here rests on how
    // ties are settled.
    QCOMPARE(vktest::WorkScalar("select group_concat(伝票番号) from w見積一覧").toString(), QString("1,2,3"));
}

void TestEstimateStore::counter_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("saved");
    QTest::addColumn<qint64>("after");
    QTest::newRow("never set") << QVariant() << qint64(5) << qint64(5);
    QTest::newRow("lower number leaves it") << QVariant(12) << qint64(5) << qint64(12);
    QTest::newRow("higher number raises it") << QVariant(12) << qint64(20) << qint64(20);
    QTest::newRow("empty text counts as never set") << QVariant("") << qint64(3) << qint64(3);
}

void TestEstimateStore::counter()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, saved);
    QFETCH(qint64, after);
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = ?", {stored}));
    EstimateDocument d = document(QString::number(saved), {line("品")});
    EstimateStore st(DataDB);
    QVERIFY(st.save(d, {}));
    // The counter keeps the higher of the two: 12 stays 12 after saving 5 and becomes 20 after
    // saving 20. It is read as 64-bit because estimate numbers can be longer than an int holds.
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toLongLong(), after);
    QCOMPARE(st.nextNumber().value_or(-1), after + 1);
    // Without a settings row the save adds one.
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    // 0 is accepted as an estimate number, but the new settings row gets the counter 1, as checked
    // below.
    d.header.伝票番号 = "0";
    QVERIFY(st.save(d, {}));
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toLongLong(), 1);
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestEstimateStore)
#include "tst_estimatestore.moc"
