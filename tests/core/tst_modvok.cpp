// The shared module's routines on real data files: counters, the current
// customer, code-list registration, postal addresses, new codes, marked rows.
#include "core/ModVok.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using vk::dlg::Recorder;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
// An invalid QVariant, bound and expected as SQL Null. It is not the same as QVariant(""), which
// stands for a stored empty text; the counter rows use both.
const QVariant Null;  // a Null field
}

Q_DECLARE_METATYPE(QList<QVariantList>)

class TestModVok : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function, and for data-driven tests
    // around each data row, so each row starts from a new data folder.
    void init();
    void cleanup();

    void counters_data();
    void counters();
    void counterSequenceFromNull();
    void counterWriteFailureIsReported();

    void readCustomer();
    void readCustomerByQuotedName();
    void readCustomerNotFoundKeepsName();
    void readCustomerSameNameTakesFirst();

    void autoEntry_data();
    void autoEntry();
    void autoEntryWriteFailureIsReported();

    void seekAddress_data();
    void seekAddress();
    void seekAddressMissingFileIsNotCreated();

    void newCodes();
    void markedRow();
    void taxRateFromStoredSettings();

private:
    // Replaced in init() and destroyed in cleanup(), so the triggers, dropped tables and deleted
    // rows of one test do not reach the next.
    std::unique_ptr<vktest::DataFolder> folder_;
};

void TestModVok::init()
{
    folder_ = std::make_unique<vktest::DataFolder>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs on a folder
    // that could not be set up.
    QVERIFY2(folder_->ok(), qPrintable(folder_->error()));
    // The current customer is a global that outlives the folder; without this reset a lookup could
    // seem to succeed on values left by an earlier test.
    CurKokyaku = KokyakuRec{};
}

void TestModVok::cleanup()
{
    // Runs after a failed test too, because QVERIFY and QCOMPARE only return from the test
    // function.
    folder_.reset();
}

// ---- counters ------------------------------------------------------------------

void TestModVok::counters_data()
{
    // Column order is state before the call (three), arguments (three), then expected outcome
    // (four); each newRow must stream its values in this order. With emptyTable true, the two
    // "before" values are not used.
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QVariant>("estimateMax");  // 見積書番号max before
    QTest::addColumn<QVariant>("customerMax");  // 顧客番号MAX before
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QVariant>("estimateAfter");
    QTest::addColumn<QVariant>("customerAfter");
    QTest::addColumn<int>("rowsAfter");

    // These are the values of the kind argument, not column names: 顧客コード works on the column
    // 顧客番号MAX.
    const QString est = u("見積書番号"), cus = u("顧客コード");
    // The empty value: passed on Get, where no number is needed, and on Set to show that an empty
    // value changes nothing.
    const QVariant e = QString();
    // Counter Null
    QTest::newRow("null get") << false << Null << Null << est << "Get" << e << "1" << Null << Null << 1;
    // The customer counter holds 1000 here so that a write to the wrong column would show.
    QTest::newRow("null set 50 stores 50") << false << Null << QVariant(1000) << est << "Set" << QVariant(50)
                                           << "" << QVariant(50) << QVariant(1000) << 1;
    QTest::newRow("null set text 12") << false << Null << Null << est << "Set" << QVariant("12") << ""
                                      << QVariant(12) << Null << 1;
    // Zero on a Null counter leaves 1, not 0, so the following Get would give 2.
    QTest::newRow("null set 0 stores 1") << false << Null << Null << est << "Set" << QVariant(0) << ""
                                         << QVariant(1) << Null << 1;
    QTest::newRow("null set letters") << false << Null << Null << est << "Set" << QVariant("abc") << ""
                                      << Null << Null << 1;
    QTest::newRow("null set empty") << false << Null << Null << est << "Set" << e << "" << Null << Null << 1;
    // An empty text counts as no number, so Get starts at 1, and the stored value stays an empty
    // text instead of turning into Null or 0.
    QTest::newRow("empty text counter get") << false << QVariant("") << Null << est << "Get" << e << "1"
                                            << QVariant("") << Null << 1;
    // Counter 0 (after the maintenance reset)
    QTest::newRow("zero get") << false << QVariant(0) << Null << est << "Get" << e << "1" << QVariant(0) << Null << 1;
    QTest::newRow("zero set 5") << false << QVariant(0) << Null << est << "Set" << QVariant(5) << ""
                                << QVariant(5) << Null << 1;
    // Counter 7
    QTest::newRow("7 set 5") << false << QVariant(7) << Null << est << "Set" << QVariant(5) << "" << QVariant(7) << Null << 1;
    // Set only ever raises a counter: against 7, the values 5 and 7 change nothing and 8 is
    // stored.
    QTest::newRow("7 set 7") << false << QVariant(7) << Null << est << "Set" << QVariant(7) << "" << QVariant(7) << Null << 1;
    QTest::newRow("7 set 8") << false << QVariant(7) << Null << est << "Set" << QVariant(8) << "" << QVariant(8) << Null << 1;
    // Text is compared and stored as a number: "009" is 9, which is above 7, and the column then
    // reads "9" without the zeros.
    QTest::newRow("7 set 009") << false << QVariant(7) << Null << est << "Set" << QVariant("009") << ""
                               << QVariant(9) << Null << 1;
    QTest::newRow("7 set empty") << false << QVariant(7) << Null << est << "Set" << e << "" << QVariant(7) << Null << 1;
    // Text that is not wholly a number is refused. Reading just the leading digits would give 12
    // and wrongly raise the counter from 7.
    QTest::newRow("7 set letters") << false << QVariant(7) << Null << est << "Set" << QVariant("12a") << ""
                                   << QVariant(7) << Null << 1;
    QTest::newRow("7 set -3") << false << QVariant(7) << Null << est << "Set" << QVariant(-3) << ""
                              << QVariant(7) << Null << 1;
    // Get answers counter plus one but stores nothing, so the column is still 7; repeated calls
    // give 8 until a Set follows.
    QTest::newRow("7 get") << false << QVariant(7) << Null << est << "Get" << e << "8" << QVariant(7) << Null << 1;
    // Customer counter, the estimate counter untouched
    QTest::newRow("customer null set 12") << false << QVariant(30) << Null << cus << "Set" << QVariant(12) << ""
                                          << QVariant(30) << QVariant(12) << 1;
    QTest::newRow("customer 3 get") << false << QVariant(30) << QVariant(3) << cus << "Get" << e << "4"
                                    << QVariant(30) << QVariant(3) << 1;
    QTest::newRow("customer 3 set 4") << false << QVariant(30) << QVariant(3) << cus << "Set" << QVariant(4) << ""
                                      << QVariant(30) << QVariant(4) << 1;
    // Empty settings table
    QTest::newRow("empty table get") << true << Null << Null << est << "Get" << e << "1" << Null << Null << 0;
    // With no settings row to update, Set on the estimate counter adds one, hence one row
    // afterwards with the customer counter Null.
    QTest::newRow("empty table set 50") << true << Null << Null << est << "Set" << QVariant(50) << ""
                                        << QVariant(50) << Null << 1;
    // The value is checked before a row is added: letters leave the table empty.
    QTest::newRow("empty table set letters") << true << Null << Null << est << "Set" << QVariant("x") << ""
                                             << Null << Null << 0;
    // The two kinds differ on an empty table: the estimate counter answers 1 and can add the row,
    // the customer counter answers empty text and adds nothing.
    QTest::newRow("empty table customer get") << true << Null << Null << cus << "Get" << e << "" << Null << Null << 0;
    QTest::newRow("empty table customer set") << true << Null << Null << cus << "Set" << QVariant(5) << ""
                                              << Null << Null << 0;
    // kind and op compared exactly
    QTest::newRow("op lower-case get") << false << QVariant(7) << Null << est << "get" << e << "" << QVariant(7) << Null << 1;
    // 9 is above the stored 7, so the counter would move if the lower-case word were accepted.
    QTest::newRow("op lower-case set") << false << QVariant(7) << Null << est << "set" << QVariant(9) << ""
                                       << QVariant(7) << Null << 1;
    QTest::newRow("kind with blank") << false << QVariant(7) << Null << u("見積書番号 ") << "Get" << e << ""
                                     << QVariant(7) << Null << 1;
    // 99 is above both counters, so an unknown kind falling through to either column would be
    // noticed.
    QTest::newRow("other kind") << false << QVariant(7) << QVariant(3) << u("商品コード") << "Set" << QVariant(99)
                                << "" << QVariant(7) << QVariant(3) << 1;
}

void TestModVok::counters()
{
    QFETCH(bool, emptyTable);
    QFETCH(QVariant, estimateMax);
    QFETCH(QVariant, customerMax);
    QFETCH(QString, kind);
    QFETCH(QString, op);
    QFETCH(QVariant, value);
    QFETCH(QString, result);
    QFETCH(QVariant, estimateAfter);
    QFETCH(QVariant, customerAfter);
    QFETCH(int, rowsAfter);

    if (emptyTable)
        QVERIFY(vktest::DataExec("delete from 自社情報"));
    else
        QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = ?, 顧客番号MAX = ?", {estimateMax, customerMax}));

    // Created before the call so that messages raised by it are collected in rec.messages, where
    // the test can count them.
    Recorder rec;
    const QVariant got = GetSetMax番号(kind, op, value);
    QCOMPARE(got.toString(), result);
    // toString() makes the number 8 and the text "8" look alike, so the type is checked
    // separately: a non-empty answer has to be a number.
    if (!result.isEmpty())
        QVERIFY(got.canConvert<qint64>() && got.typeId() != QMetaType::QString);
    QVERIFY(rec.messages.isEmpty());

    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), rowsAfter);
    if (rowsAfter > 0) {
        const QVariant e = vktest::Scalar("select 見積書番号max from 自社情報 order by rowid");
        const QVariant c = vktest::Scalar("select 顧客番号MAX from 自社情報 order by rowid");
        // Null and empty text both convert to "", so nullness is compared first and the text after
        // it; the "empty text counter get" row depends on this.
        QCOMPARE(vk::isNullValue(e), vk::isNullValue(estimateAfter));
        QCOMPARE(e.toString(), estimateAfter.toString());
        QCOMPARE(vk::isNullValue(c), vk::isNullValue(customerAfter));
        QCOMPARE(c.toString(), customerAfter.toString());
    }
}

void TestModVok::counterSequenceFromNull()
{
    const QString est = u("見積書番号");
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = null"));
    QCOMPARE(GetSetMax番号(est, "Get", "").toLongLong(), 1);
    // The counter is given as text here and as a number below; both forms must lead to the same
    // next number, 51.
    GetSetMax番号(est, "Set", "50");
    QCOMPARE(GetSetMax番号(est, "Get", "").toLongLong(), 51);
    GetSetMax番号(est, "Set", 50);
    // 49 is below the stored 50, so the next number must not go back to 50.
    GetSetMax番号(est, "Set", 49);
    QCOMPARE(GetSetMax番号(est, "Get", "").toLongLong(), 51);
}

void TestModVok::counterWriteFailureIsReported()
{
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 7"));
    // The trigger makes SQLite abort each update of this table, which gives a certain write
    // failure while reads still work.
    QVERIFY(vktest::DataExec("create trigger no_update before update on 自社情報 "
                             "begin select raise(abort, 'locked'); end"));
    Recorder rec;
    GetSetMax番号(u("見積書番号"), "Set", 8);
    QCOMPARE(rec.messages.size(), 1);
    // The user sees the general sentence, while the trigger's own text "locked" must not reach the
    // message.
    QVERIFY(rec.last().text.contains("データベースの処理に失敗しました。") && !rec.last().text.contains("locked"));
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbExclamation));
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 7);

    // The same on an empty table, where the number is added as a new row.
    QVERIFY(vktest::DataExec("delete from 自社情報"));
    // The first trigger covers updates only; an added row needs its own trigger to fail.
    QVERIFY(vktest::DataExec("create trigger no_insert before insert on 自社情報 "
                             "begin select raise(abort, 'locked'); end"));
    GetSetMax番号(u("見積書番号"), "Set", 8);
    // The same Recorder is still in use, so the count includes the earlier message: one from the
    // update, one from the insert.
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(vktest::Scalar("select count(*) from 自社情報").toInt(), 0);
}

// ---- current customer --------------------------------------------------------------

namespace {
// Adds a customer whose kana and addresses carry the code (5 gives ふり5 and 住所1-5), so a test can
// tell which row was read. Returns false if the insert fails.
bool addCustomer(qint64 code, const QVariant& name, const QVariant& tax = QString::fromUtf8("内税"),
                 const QVariant& taxRound = QString::fromUtf8("四捨五入"), const QVariant& quick = 1)
{
    return vktest::DataExec(
        "insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 住所2, 電話番号, FAX, 税区分, 税端数, "
        "敬称, クイック読込) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {code, name, QString("ふり%1").arg(code), "100-0001", QString("住所1-%1").arg(code),
         QString("住所2-%1").arg(code), "03-1111-2222", "03-1111-3333", tax, taxRound,
         QString::fromUtf8("御中"), quick});
}
}  // namespace

void TestModVok::readCustomer()
{
    QVERIFY(addCustomer(5, u("山田商店")));
    // Customer 6 has a Null tax class, an empty rounding text and a Null quick flag, to cover both
    // forms of a missing value.
    QVERIFY(addCustomer(6, u("鈴木工業"), Null, QString(""), Null));
    // addCustomer() always fills these two columns, so they are set to Null afterwards.
    QVERIFY(vktest::DataExec("update 顧客マスタ set 住所2 = null, 敬称 = null where code = 6"));

    // CurKokyaku is both input and output: the caller puts the key into it, and the argument says
    // whether the code or the name is the key.
    CurKokyaku.code = 5;
    Read顧客マスタ("code");
    QCOMPARE(CurKokyaku.code, 5);
    QCOMPARE(CurKokyaku.顧客名, u("山田商店"));
    QCOMPARE(CurKokyaku.ふりがな, u("ふり5"));
    QCOMPARE(CurKokyaku.郵便番号, u("100-0001"));
    QCOMPARE(CurKokyaku.住所1, u("住所1-5"));
    QCOMPARE(CurKokyaku.住所2, u("住所2-5"));
    QCOMPARE(CurKokyaku.電話番号, u("03-1111-2222"));
    QCOMPARE(CurKokyaku.FAX, u("03-1111-3333"));
    QCOMPARE(CurKokyaku.税区分, u("内税"));
    QCOMPARE(CurKokyaku.税端数, u("四捨五入"));
    QCOMPARE(CurKokyaku.敬称, u("御中"));
    QCOMPARE(CurKokyaku.クイック読込, true);

    // Null and empty tax fields take the settings'; Null texts are empty;
    // a Null quick flag is False.
    JisyaRec.税区分 = u("非課税");
    JisyaRec.税端数 = u("切り上げ");
    // CurKokyaku still holds customer 5 here, so the empty texts and the false flag below show
    // that Null columns overwrite old values.
    CurKokyaku.code = 6;
    Read顧客マスタ("code");
    QCOMPARE(CurKokyaku.code, 6);
    QCOMPARE(CurKokyaku.税区分, u("非課税"));
    QCOMPARE(CurKokyaku.税端数, u("切り上げ"));
    QCOMPARE(CurKokyaku.住所2, QString());
    QCOMPARE(CurKokyaku.敬称, QString());
    QCOMPARE(CurKokyaku.クイック読込, false);
}

void TestModVok::readCustomerByQuotedName()
{
    const QString name = u("O'Brien's 商会");
    QVERIFY(addCustomer(12, name));
    // A second customer named by the part before the first quote; a name cut off at that quote
    // would find 13 instead of 12.
    QVERIFY(addCustomer(13, u("O")));
    CurKokyaku.顧客名 = name;
    Read顧客マスタ(u("名称"));
    QCOMPARE(CurKokyaku.code, 12);
    QCOMPARE(CurKokyaku.住所1, u("住所1-12"));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), 2);
}

void TestModVok::readCustomerNotFoundKeepsName()
{
    QVERIFY(addCustomer(5, u("山田商店")));
    CurKokyaku.code = 5;
    Read顧客マスタ("code");
    CurKokyaku.顧客名 = u("無い会社");
    Read顧客マスタ(u("名称"));
    // Code 0 is how the caller learns that nothing was found, since the searched name and the old
    // address stay in place.
    QCOMPARE(CurKokyaku.code, 0);
    QCOMPARE(CurKokyaku.顧客名, u("無い会社"));
    QCOMPARE(CurKokyaku.住所1, u("住所1-5"));  // the other members keep their values

    CurKokyaku.code = 404;
    Read顧客マスタ("code");
    QCOMPARE(CurKokyaku.code, 0);
}

void TestModVok::readCustomerSameNameTakesFirst()
{
    // Inserted as 9, 4, 20, so the expected 4 is the lowest code and not the row added first.
    QVERIFY(addCustomer(9, u("同名")));
    QVERIFY(addCustomer(4, u("同名")));
    QVERIFY(addCustomer(20, u("同名")));
    CurKokyaku.顧客名 = u("同名");
    Read顧客マスタ(u("名称"));
    QCOMPARE(CurKokyaku.code, 4);
}

// ---- code lists -----------------------------------------------------------------------

namespace {
using Slot = QStringList;  // code, sname ("<null>" for Null), 表示順
// Reads one code list in code order, so that lists taken before and after a call can be compared
// directly. A Null name becomes "<null>" to keep it apart from an empty one.
QList<Slot> categoryRows(const QString& kind)
{
    QList<Slot> out;
    for (const auto& r : DataDB.rows("select code, sname, 表示順 from コードマスタ where kcode = ? order by code", {kind}))
        out << Slot{r.at(0).toString(), vk::isNullValue(r.at(1)) ? "<null>" : r.at(1).toString(), r.at(2).toString()};
    return out;
}
}  // namespace

void TestModVok::autoEntry_data()
{
    // SQL statements run on the prepared lists before the call, to bring a list into the state the
    // row needs.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<bool>("switchesOn");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    // Used only when result is true; otherwise the list must be unchanged and the value is left
    // empty.
    QTest::addColumn<QString>("slot");  // the code that now holds the name

    const QString 担当 = u("担当");
    QTest::newRow("switch off") << QStringList() << false << 担当 << u("山田") << false << "";
    QTest::newRow("first free slot") << QStringList() << true << 担当 << u("山田") << true << "01";
    QTest::newRow("already present") << QStringList() << true << u("単位") << u("個") << false << "";
    QTest::newRow("compared exactly") << QStringList() << true << u("単位") << u("KG") << true << "13";
    // The free slot with the lowest 表示順 wins, not the lowest code: 01 is taken by 佐藤, and 04 with
    // order 5 gets the name.
    QTest::newRow("free slot by display order")
        << QStringList{"update コードマスタ set sname = '佐藤', 表示順 = 1 where kcode = '担当' and code = '01'",
                       "update コードマスタ set 表示順 = 5 where kcode = '担当' and code = '04'"}
        << true << 担当 << u("山田") << true << "04";
    // SQLite sorts Null ahead of numbers, so 07 is chosen although 01 is free as well.
    QTest::newRow("null display order first")
        << QStringList{"update コードマスタ set 表示順 = null where kcode = '担当' and code = '07'"}
        << true << 担当 << u("山田") << true << "07";
    // Each slot gets a name such as x01, so none is free; the new name is refused and no further
    // slot is added.
    QTest::newRow("full list")
        << QStringList{"update コードマスタ set sname = 'x' || code where kcode = '摘要'"}
        << true << u("摘要") << u("新しい摘要") << false << "";
    // Registration fills existing slots only. With no rows for the category there is nothing to
    // fill, even with its switch on.
    QTest::newRow("never saved")
        << QStringList{"delete from コードマスタ where kcode = '顧客区分'"}
        << true << u("顧客区分") << u("卸") << false << "";
    // All switches are off, yet the name is registered, as none of them governs 業種. Slots 02 and
    // 03 tie on 99, and the lower code is taken.
    QTest::newRow("category outside the switches")
        << QStringList{"insert into コードマスタ (kcode, code, sname, 表示順) values "
                       "('業種', '01', '建設', 1), ('業種', '02', null, 99), ('業種', '03', null, 99)"}
        << false << u("業種") << u("製造") << true << "02";
    QTest::newRow("blank name") << QStringList() << true << 担当 << u("   ") << false << "";
    QTest::newRow("full-width blank name") << QStringList() << true << 担当 << u("　") << false << "";
    QTest::newRow("empty name") << QStringList() << true << 担当 << QString() << false << "";
    QTest::newRow("name with a quote") << QStringList() << true << 担当 << u("O'Neil 担当") << true << "01";
    // Put unescaped into a statement, this kind would match the rows of every list; as a plain
    // value it matches none, so nothing is registered.
    QTest::newRow("kind with a quote") << QStringList() << true << u("担当' or '1'='1") << u("山田") << false << "";
}

void TestModVok::autoEntry()
{
    QFETCH(QStringList, setup);
    QFETCH(bool, switchesOn);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, slot);

    for (const QString& sql : setup)
        QVERIFY2(vktest::DataExec(sql), qPrintable(DataDB.lastError()));
    // Sets the registration switches directly in the loaded settings record, so no row depends on
    // what the stored settings say.
    for (bool* f : {&JisyaRec.担当登録, &JisyaRec.単位登録, &JisyaRec.摘要登録, &JisyaRec.敬称登録,
                    &JisyaRec.商品区分, &JisyaRec.ランク, &JisyaRec.顧客区分, &JisyaRec.有効期限,
                    &JisyaRec.受渡場所, &JisyaRec.支払条件})
        *f = switchesOn;

    // Taken after the setup statements and before the call, so the comparison shows only what the
    // call changed.
    const QList<Slot> before = categoryRows(kind);
    // The total over all categories would reveal a row added or removed under another kind, which
    // categoryRows() cannot see.
    const qint64 allBefore = vktest::Scalar("select count(*) from コードマスタ").toLongLong();
    Recorder rec;
    QCOMPARE(AutoEntryコードマスタ(kind, name), result);
    QVERIFY(rec.messages.isEmpty());

    // The expected list is the old one with a single slot replaced: in the "null display order
    // first" row, 07 becomes 山田 with order 99 and the others keep their values.
    QList<Slot> expected = before;
    if (result)
        for (Slot& s : expected)
            if (s.at(0) == slot)
                s = Slot{slot, name, "99"};
    QCOMPARE(categoryRows(kind), expected);
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ").toLongLong(), allBefore);
}

void TestModVok::autoEntryWriteFailureIsReported()
{
    QVERIFY(vktest::DataExec("create trigger no_update before update on コードマスタ "
                             "begin select raise(abort, 'read only'); end"));
    Recorder rec;
    // A failed write returns false, like a refused name, but with one message; refused names in
    // autoEntry() raise none.
    QVERIFY(!AutoEntryコードマスタ(u("担当"), u("山田")));
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.last().text.contains("データベースの処理に失敗しました。") && !rec.last().text.contains("read only"));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where sname = ?", {u("山田")}).toInt(), 0);
}

// ---- postal addresses -----------------------------------------------------------------------

void TestModVok::seekAddress_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");
    QTest::newRow("present") << "1000001" << u("東京都千代田区千代田");
    QTest::newRow("second row") << "0600000" << u("北海道札幌市中央区");
    // A Null town is left out and the other two parts are still joined; in SQL, joining with Null
    // would turn the whole address into Null.
    QTest::newRow("null part") << "9000000" << u("沖縄県那覇市");
    // The code is not normalised: 100-0001 finds nothing although 1000001 is in the file, so
    // callers have to pass the digits alone.
    QTest::newRow("written with a dash") << "100-0001" << QString();
    QTest::newRow("unknown") << "9999999" << QString();
    QTest::newRow("quote") << "100'0001" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestModVok::seekAddress()
{
    QFETCH(QString, code);
    QFETCH(QString, address);
    // YubinFile is a global path, so its value is kept and put back at the end for the tests that
    // follow.
    const QString saved = YubinFile;
    YubinFile = folder_->path("yubin2000.mdb");
    // 1000001 occurs twice, with 別 in each part of the later row; the "present" case expects the
    // address of the first. The quoted code must simply find nothing.
    QVERIFY(vktest::MakeYubinFile(YubinFile, {{"1000001", u("東京都"), u("千代田区"), u("千代田")},
                                              {"0600000", u("北海道"), u("札幌市中央区"), u("")},
                                              {"9000000", u("沖縄県"), u("那覇市"), QString()},
                                              {"1000001", u("別"), u("別"), u("別")}}));
    QCOMPARE(Seek住所with郵便番号(code), address);
    YubinFile = saved;
}

void TestModVok::seekAddressMissingFileIsNotCreated()
{
    const QString saved = YubinFile;
    YubinFile = folder_->path("missing/yubin2000.mdb");
    QCOMPARE(Seek住所with郵便番号("1000001"), QString());
    QVERIFY(!QFile::exists(YubinFile));
    // Now the folder exists and only the file is missing. This is the harder case, because SQLite
    // by default creates an empty database when it opens a path that does not exist.
    YubinFile = folder_->path("yubin2000.mdb");
    QCOMPARE(Seek住所with郵便番号("1000001"), QString());
    QVERIFY(!QFile::exists(YubinFile));

    // A file that is not a database gives empty text too, and says so:
    // which file, why, in the user's words (the driver's text goes to
    // standard error).
    QFile f(YubinFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Long enough to be read as a database page, but without the SQLite header, so the file is
    // rejected as no database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Recorder rec;
    // Must come before the call. It also acts as a check: Qt Test fails the test if no warning
    // naming the file arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("yubin2000\\.mdb"));
    QCOMPARE(Seek住所with郵便番号("1000001"), QString());
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, u("郵便番号から住所を検索できませんでした。\nファイル %1 は使用できません。\n"
                                "このシステムのデータベースではありません。")
                                  .arg(QDir::toNativeSeparators(YubinFile)));
    YubinFile = saved;
}

// ---- new codes, marked rows, stored tax settings -------------------------------------------------

void TestModVok::newCodes()
{
    QCOMPARE(GetNew顧客コード(), 1);
    // The gap after 2 is not filled: the next code is the highest plus one, 7 + 1 = 8.
    for (int c : {1, 2, 7})
        QVERIFY(addCustomer(c, u("顧客")));
    QCOMPARE(GetNew顧客コード(), 8);

    // Product codes are taken from the work database's table, which is emptied first so that its
    // initial contents do not matter.
    QVERIFY(vktest::WorkExec("delete from w商品マスタ"));
    QCOMPARE(GetNew商品コード(), 1);
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名) values (10, 'a'), (3, 'b'), (0, 'c')"));
    QCOMPARE(GetNew商品コード(), 11);
    // A missing work table is treated like an empty one and gives 1.
    QVERIFY(vktest::WorkExec("drop table w商品マスタ"));
    QCOMPARE(GetNew商品コード(), 1);
}

void TestModVok::markedRow()
{
    QVERIFY(vktest::WorkExec("delete from w商品マスタ"));
    QCOMPARE(Findチェック行(WorkDB, u("w商品マスタ"), u("チェック")), 0);
    // Both 0 and Null count as not marked.
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, チェック) values (1, 0), (2, null), (3, 0)"));
    QCOMPARE(Findチェック行(WorkDB, u("w商品マスタ"), u("チェック")), 0);
    // Any non-zero mark has to count: -1 is how Access stores True, 1 is the usual SQLite form,
    // and both give the same answer.
    QVERIFY(vktest::WorkExec("update w商品マスタ set チェック = -1 where code = 2"));
    QCOMPARE(Findチェック行(WorkDB, u("w商品マスタ"), u("チェック")), 1);
    QVERIFY(vktest::WorkExec("update w商品マスタ set チェック = 1 where code = 2"));
    QCOMPARE(Findチェック行(WorkDB, u("w商品マスタ"), u("チェック")), 1);
    // A missing column or table gives 0, the same answer as no marked row, so a caller cannot tell
    // these cases apart.
    QCOMPARE(Findチェック行(WorkDB, u("w商品マスタ"), u("無い欄")), 0);
    QCOMPARE(Findチェック行(WorkDB, u("無い表"), u("チェック")), 0);
}

void TestModVok::taxRateFromStoredSettings()
{
    // As shipped: 10% from 2019/10/01, 8% before.
    QCOMPARE(Get消費税率(QDate(2019, 9, 30)), 0.08);
    QCOMPARE(Get消費税率(QDate(2019, 10, 1)), 0.10);
    QVERIFY(vktest::DataExec("update 自社情報 set 税率2 = null"));
    // The rate is taken from the loaded settings, so a change in the table has no effect until
    // they are loaded again.
    Load自社情報();
    // With 税率2 Null, the day before the change no longer gets 0.08 but the fallback 0.03.
    QCOMPARE(Get消費税率(QDate(2019, 9, 30)), 0.03);
    // 税率2 is still Null from the step above; now the start date is missing too, and 2019/10/01
    // gets 0.05 instead of 0.10.
    QVERIFY(vktest::DataExec("update 自社情報 set 税実施 = null"));
    Load自社情報();
    QCOMPARE(Get消費税率(QDate(2019, 10, 1)), 0.05);
}

// Supplies main() and runs the private slots as tests. The class is declared in a .cpp file, so
// its moc output has to be included here, after the declaration.
QTEST_MAIN(TestModVok)
#include "tst_modvok.moc"
