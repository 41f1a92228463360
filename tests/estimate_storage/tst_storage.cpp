// Saving, registering, reading back and guarding stored estimates on the
// estimate screen, on real files.
#include "../estimate/EstimateTest.h"
#include "support/ScreenTest.h"

#include "platform/report/Preview.h"
#include "print/PrintRecord.h"
#include "store/EstimateStore.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QPushButton>

using namespace esttest;
using M = Mitumori;

namespace {

// One line for setLines(). The tests fill it by position, so the order of the members matters to
// the initializer lists below. What is left out stays a Null value or false, so {6, "   "} is a
// line with a blank name and no numbers.
struct L {
    int line;
    QVariant name, qty, price, amount, cost = {}, profit = {};
    bool exempt = false, subtotal = false;
    QVariant code = {}, cls = {}, kana = {}, unit = {}, remark = {};
};

// Writes the given lines into the work table and brings the screen up to date. Columns left out of
// an L are overwritten with Null, while lines not named in the list keep what they held. The first
// failing update ends it before the grid is refreshed.
bool setLines(Mitumori* f, const QList<L>& lines)
{
    for (const L& l : lines)
        if (!vktest::WorkExec("update w見積明細 set 商品名 = ?, 数量 = ?, 単価 = ?, 金額 = ?, 仕入単価 = ?, 粗利 = ?, "
                              "非課税 = ?, 小計 = ?, 商品コード = ?, 商品区分 = ?, ふりがな = ?, 単位 = ?, 備考 = ? "
                              "where 行番号 = ?",
                              {l.name, l.qty, l.price, l.amount, l.cost, l.profit, l.exempt ? 1 : 0,
                               l.subtotal ? 1 : 0, l.code, l.cls, l.kana, l.unit, l.remark, l.line}))
            return false;
    // The table was changed without the grid, so the grid has to read it again before the totals
    // are computed and cells are compared.
    f->Grid明細->refresh();
    f->Calc明細();
    return true;
}

// Moves the focus the way Tab does and lets pending events run, so that work queued by leaving the
// old control is done before the next check.
void leaveTo(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Types a number into the number box and leaves it.
void typeNumber(Mitumori* f, const QString& n)
{
    // Everything in the box is selected first, so typing replaces the old number instead of adding
    // to it. An empty string is entered as the Delete key. Leaving the box at the end is what
    // makes the screen read an estimate.
    f->txt伝票番号->setFocus(Qt::TabFocusReason);
    f->txt伝票番号->selectAll();
    if (n.isEmpty())
        QTest::keyClick(f->txt伝票番号, Qt::Key_Delete);
    else
        typeText(f->txt伝票番号, n);
    leaveTo(f->txt件名);
}

// The registration panel's "登録".
void save(Mitumori* f)
{
    // The first click opens the registration panel. Its button 1 saves, button 0 registers and
    // prints. A failed QVERIFY in here leaves this helper alone, and the calling test goes on.
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QVERIFY(f->Cn登録->isVisible());
    QTest::mouseClick(f->cmd登録サブ[1], Qt::LeftButton);
}

// Fills the header apart from the estimate number and the customer code, which tests set
// themselves when they matter. A successful save clears the screen, so this is called again before
// another new estimate is saved.
void fillHeader(Mitumori* f, const QString& customer)
{
    f->txt日付->setDate(QDate(2024, 3, 15));
    f->cmb顧客名->setEditText(customer);
    f->txtふりがな->setText("しんき");
    f->txt住所1->setText("東京都");
    f->txt電話番号->setText("03-1111");
    f->cmb担当->setEditText("山田");
    f->cmb敬称->setEditText("御中");
    f->cmbランク->setEditText("A");
    f->txt件名->setText("件名テスト");
    f->txt納期->setText("至急");
    f->cmb支払条件->setEditText("現金");
    f->Chkクイック->setChecked(true);
}

// Returns the names in stored order. Rows of 伝票区分 1 are the estimate's lines; the tax is kept in
// the same table as a row of 伝票区分 5 and must not appear among them.
QStringList storedNames(const QString& number)
{
    bool ok = false;
    QStringList names;
    for (const vk::Row& r : DataDB.rows("select 商品名 from 見積書 where 伝票番号 = ? and 伝票区分 = 1 order by 行番号",
                                        {number}, &ok))
        names << vk::nzText(r.value(0));
    return names;
}

}  // namespace

class TestStorage : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void init();
    void saveAndReadBack_data();
    void saveAndReadBack();
    void fullEstimateRoundTrip();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void registration_data();
    void registration();
    void numberGuard_data();
    void numberGuard();
    void numberGuardAsksBeforePrinting();
    void numberBox();
    void handOverAndNumberButtons();
    void checkRefusesBeforeWriting();
    void checkTakesTheLinesToStore_data();
    void productListCopiedOnlyWhenChanged();
    void checkTakesTheLinesToStore();
    void customerPickedFromTheListKeepsTheCustomer_data();
    void customerPickedFromTheListKeepsTheCustomer();
    void unnamedPricedLineIsRefused_data();
    void unnamedPricedLineIsRefused();
    void decimalsRoundedAtEntry_data();
    void decimalsRoundedAtEntry();
    void fullWidthNumberIsSavedAsTyped();
    void pastedLineEndNeverStored();
};

// Both rates are 10 so that the expected taxes hold. Tests that need another rate or a different
// starting number change the settings again before they open the screen.
void TestStorage::init()
{
    EnvTest::init();
    QVERIFY(setSetting("税率", 10));
    QVERIFY(setSetting("税率2", 10));
    QVERIFY(setSetting("税計算", 1));
}

void TestStorage::saveAndReadBack_data()
{
    QTest::addColumn<QString>("taxClass");
    // Taxable are 2000 + 300 = 2300, and the exempt line of 500 makes 2800. Tax on top is 230. Tax
    // contained in the price is 2300 x 10 / 110 = 209.09, cut to 209. The untaxed class stores no
    // tax at all, which is not the same as 0.
    QTest::addColumn<QVariant>("tax");  // of the stored lines: taxable 2300, total 2800
    QTest::newRow("外税") << "外税" << QVariant(230.0);
    QTest::newRow("内税") << "内税" << QVariant(209.0);
    QTest::newRow("非課税") << "非課税" << QVariant();
}

// Saves an estimate with a subtotal, a gap and a blank name, compares the stored rows with what
// was entered, then reads it back by number and saves it once more unchanged.
void TestStorage::saveAndReadBack()
{
    QFETCH(QString, taxClass);
    QFETCH(QVariant, tax);
    // The screen proposes the highest number used plus one, hence 7.
    QVERIFY(setSetting("見積書番号max", 6));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->txt伝票番号->text(), QString("7"));
    fillHeader(f, "保存商事");
    f->cmb税区分->setText(taxClass);
    f->cmb税端数->setText("切り捨て");
    QVERIFY(setLines(f, {{1, "  商品A ", 2, 1000, 2000, 600, 800, false, false, {}, "部品", "しょうひんえー", "個"},
                         {2, "商品B", 1, 500, 500, 0, 0, true},
                         {3, " 小 計", {}, {}, 2500, {}, {}, false, true},
                         {5, "商品C", 3, 100, 300, {}, {}, false, false, {}, {}, {}, {}, "備考C"},
                         // A line whose name is only blanks is not stored.
                         {6, "   "}}));
    save(f);
    QVERIFY2(env->rec->messages.isEmpty(), qPrintable(env->rec->messages.value(0).text));

    // Every named line in screen order, numbered from 0; line 5 after the empty line 4 too.
    QCOMPARE(storedNames("7"), QStringList({"商品A", "商品B", "小 計", "商品C"}));
    bool ok = false;
    const auto rows = DataDB.rows("select 行番号, 小計, 商品区分, ふりがな, 備考, 日付, 顧客コード, 担当者 from 見積書 "
                                  "where 伝票番号 = '7' and 伝票区分 = 1 order by 行番号",
                                  {}, &ok);
    QVERIFY(ok);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].value(0).toInt(), i);
        QCOMPARE(vk::isTrue(rows[i].value(1)), i == 2);
        QCOMPARE(rows[i].value(5), rows[0].value(5));  // one time for all lines
        QCOMPARE(rows[i].value(7).toString(), QString("山田"));
    }
    QCOMPARE(rows[0].value(2).toString(), QString("部品"));
    QCOMPARE(rows[0].value(3).toString(), QString("しょうひんえー"));
    QCOMPARE(rows[3].value(4).toString(), QString("備考C"));
    QVERIFY(rows[0].value(5).toString().startsWith("2024-03-15 "));
    // The tax row and the header's totals cover exactly the stored lines.
    const QVariant taxRow = vktest::Scalar("select 金額 from 見積書 where 伝票番号 = '7' and 伝票区分 = 5 and 行番号 = 1 "
                                           "and 商品名 = ' 消費税' and 日付 = '2024-03-15 23:59:50'");
    // An estimate without tax has no tax row, so the query yields an invalid value. Comparing
    // validity first keeps a missing row from passing as a tax of 0.
    QCOMPARE(taxRow.isValid(), tax.isValid());
    if (tax.isValid())
        QCOMPARE(taxRow.toDouble(), tax.toDouble());
    const auto head = DataDB.rows("select 消費税, 税抜計, 金額, 粗利, ランク, 顧客名, クイック読込, 件名, 日付 "
                                  "from 見積書ヘッダ where 伝票番号 = '7'",
                                  {}, &ok);
    QCOMPARE(head.size(), 1);
    QCOMPARE(head[0].value(0).isNull(), !tax.isValid());
    // Tax is added for 外税 only, giving 2800 + 230 = 3030. For 内税 it is already contained in the
    // prices, so the total stays 2800.
    const double total = taxClass == "外税" ? 2800 + tax.toDouble() : 2800;
    QCOMPARE(head[0].value(2).toDouble(), total);
    // Only the first line was given a gross profit other than zero, so the header holds its 800.
    QCOMPARE(head[0].value(3).toDouble(), 800.0);
    QCOMPARE(head[0].value(4).toString(), QString("A"));
    QCOMPARE(head[0].value(8), rows[0].value(5));
    // The counter, and a fresh screen under the next number.
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 7);
    QCOMPARE(f->txt伝票番号->text(), QString("8"));
    QVERIFY(cell(f, 0, M::c商品名).isNull());
    QVERIFY(focused() == f->txt伝票番号);

    // Read back by typing the number.
    f->cmbランク->setEditText("C");
    // The rank was set to C just before, so finding A afterwards shows that the stored value
    // replaced what the screen held.
    typeNumber(f, "7");
    QCOMPARE(lineNames(f, 5), QString("商品A,商品B,小 計,商品C,"));
    QCOMPARE(cell(f, 0, M::c数量).toDouble(), 2.0);
    QCOMPARE(cell(f, 0, M::c商品区分).toString(), QString("部品"));
    QCOMPARE(cell(f, 0, M::cふりがな).toString(), QString("しょうひんえー"));
    QVERIFY(vk::isTrue(cell(f, 2, M::c小計)));
    // The flag alone is not enough for the user: the row has to be drawn in the subtotal style
    // again after reading.
    QCOMPARE(f->Grid明細->rowStyle(2).backColor, f->SyokeiStyle.backColor);
    QCOMPARE(f->cmb顧客名->text(), QString("保存商事"));
    QCOMPARE(f->cmbランク->text(), QString("A"));
    QCOMPARE(f->cmb税区分->text(), taxClass);
    QCOMPARE(f->txt件名->text(), QString("件名テスト"));
    QVERIFY(f->Chkクイック->isChecked());
    QCOMPARE(f->txt日付->date(), QDate(2024, 3, 15));
    // The new customer was registered under the next code.
    QCOMPARE(f->txt顧客コード->text(), vktest::Scalar("select code from 顧客マスタ where 顧客名 = '保存商事'").toString());
    // The lines were stored with the code the new customer received in the same save, so
    // registering the customer has to come before the lines are written.
    QCOMPARE(rows[0].value(6).toString(), f->txt顧客コード->text());
    QCOMPARE(boxValue(f->txt合計).toDouble(), total);
    QCOMPARE(boxValue(f->txt税計).isNull(), !tax.isValid());
    QCOMPARE(boxValue(f->txt税計).toDouble(), tax.toDouble());
    // Saving what was read asks nothing and keeps the stored time.
    const QVariant stamp = rows[0].value(5);
    // Stored times have a resolution of one second. Waiting longer than that ensures a newly taken
    // time would differ from the stored one.
    QTest::qWait(1100);
    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(vktest::Scalar("select 日付 from 見積書 where 伝票番号 = '7' and 行番号 = 0 and 伝票区分 = 1"), stamp);
    QCOMPARE(storedNames("7").size(), 4);
}

// A full estimate: 100 lines and every header box, each field of each line
// a value of its own (lines 5, 15 ... 95 subtotals), saved through the
// registration panel and read back by its number. Every box and every cell
// comes back as it was, line 100 included; the stored totals are those the
// screen showed.
void TestStorage::fullEstimateRoundTrip()
{
    // Registering would rewrite the codes and the customer master, and the
    // settings' defaults must differ from what the boxes are given.
    QVERIFY(setSetting("顧客登録", 0));
    // With registration off, customer code 4321 and product codes 7001 to 7100 are stored as
    // given, although no master row exists for them.
    QVERIFY(setSetting("商品登録", 0));
    QVERIFY(setSetting("税区分", "外税"));
    QVERIFY(setSetting("税端数", "切り捨て"));
    QVERIFY(setSetting("顧客クイック", 0));
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QString number = f->txt伝票番号->text();

    const QDateTime when(QDate(2024, 7, 19), QTime(14, 35, 27));
    f->txt日付->setDate(when.date());
    f->dt時間->setTime(when.time());
    f->txt顧客コード->setText("4321");
    f->Chkクイック->setChecked(true);
    // The values differ from one another, so two boxes stored in each other's column cannot go
    // unnoticed.
    const QList<QPair<QWidget*, QString>> header = {
        {f->cmb顧客名, "見積顧客名"},     {f->cmb敬称, "敬称値"},           {f->txtふりがな, "みつもりこきゃく"},
        {f->cmb担当, "担当者値"},         {f->txt郵便番号, "1234567"},      {f->txt住所1, "住所一の値"},
        {f->txt住所2, "住所二の値"},      {f->cmb税区分, "内税"},           {f->cmb税端数, "切り上げ"},
        {f->txt電話番号, "03-1234-5678"}, {f->txtFAX, "03-8765-4321"},      {f->cmbランク, "ランク値"},
        {f->txt納期, "納期の値"},         {f->cmb支払条件, "支払条件の値"}, {f->cmb受渡場所, "受渡場所の値"},
        {f->cmb有効期限, "有効期限の値"}, {f->txt件名, "件名の値"}};
    // The two kinds of box share no common text function, so the type decides. What is not a combo
    // box is cast to ImText without a check, so the header list may hold nothing but these two
    // types.
    const auto textOf = [](QWidget* w) {
        if (auto* c = qobject_cast<vk::input::ComboBox*>(w))
            return c->text();
        return static_cast<vk::input::ImText*>(w)->text();
    };
    for (const auto& [box, value] : header) {
        if (auto* c = qobject_cast<vk::input::ComboBox*>(box))
            c->setText(value);
        else
            static_cast<vk::input::ImText*>(box)->setText(value);
        // Checked before saving, so that a box which alters or shortens its text fails here and is
        // not mistaken for a loss in storage.
        QCOMPARE(textOf(box), value);
    }

    QList<L> lines;
    for (int i = 1; i <= 100; ++i) {
        const bool subtotal = i % 10 == 5;
        const double qty = i + 0.5, price = 1000 + i, cost = 500 + i;
        lines.append({i, QString(subtotal ? "小計%1" : "品名%1").arg(i), qty, price, qty * price, cost,
                      qty * (price - cost), i % 3 == 0, subtotal, 7000 + i, QString("区分%1").arg(i),
                      QString("ふりがな%1").arg(i), QString("単位%1").arg(i), QString("備考%1").arg(i)});
    }
    QVERIFY(setLines(f, lines));
    // Taken before the save, because a successful save replaces the screen with an empty one.
    const QList<QVariant> totals = {boxValue(f->txt税計), boxValue(f->txt税抜計), boxValue(f->txt合計),
                                    boxValue(f->num粗利計)};
    QVERIFY(!totals[0].isNull() && !totals[1].isNull());
    save(f);
    QVERIFY2(env->rec->messages.isEmpty(), qPrintable(env->rec->messages.value(0).text));
    QVERIFY(f->txt伝票番号->text() != number);  // a fresh screen

    typeNumber(f, number);
    // Differences are collected and reported together at the end, so one run names each box and
    // cell that changed instead of stopping at the first.
    QStringList faults;
    const auto differ = [&](const QString& what, const QVariant& got, const QVariant& want) {
        faults << QString("%1: %2, saved %3").arg(what, got.toString(), want.toString());
    };
    for (const auto& [box, value] : header)
        if (textOf(box) != value)
            differ(box->objectName(), textOf(box), value);
    if (QDateTime(f->txt日付->date(), f->dt時間->time()) != when)
        differ("日付", QDateTime(f->txt日付->date(), f->dt時間->time()), when);
    if (f->txt顧客コード->text() != "4321")
        differ("顧客コード", f->txt顧客コード->text(), "4321");
    if (!f->Chkクイック->isChecked())
        differ("クイック読込", false, true);
    for (int row = 0; row < 100; ++row) {
        const L& l = lines[row];
        const QString at = QString("line %1 ").arg(row + 1);
        const QList<std::tuple<int, const char*, QVariant>> texts = {
            {M::c商品名, "商品名", l.name}, {M::c単位, "単位", l.unit},     {M::c備考, "備考", l.remark},
            {M::c商品区分, "商品区分", l.cls}, {M::cふりがな, "ふりがな", l.kana}};
        // The Null check is needed besides the text, since a Null cell also reads as an empty
        // string. The same holds for the numbers below, where Null would read as 0.
        for (const auto& [col, name, want] : texts)
            if (cell(f, row, col).toString() != want.toString() || cell(f, row, col).isNull())
                differ(at + name, cell(f, row, col), want);
        const QList<std::tuple<int, const char*, QVariant>> numbers = {
            {M::c行番号, "行番号", row + 1},   {M::c商品コード, "商品コード", l.code}, {M::c数量, "数量", l.qty},
            {M::c単価, "単価", l.price},       {M::c金額, "金額", l.amount},         {M::c仕入単価, "仕入単価", l.cost},
            {M::c粗利, "粗利", l.profit}};
        for (const auto& [col, name, want] : numbers)
            if (cell(f, row, col).isNull() || cell(f, row, col).toDouble() != want.toDouble())
                differ(at + name, cell(f, row, col), want);
        if (vk::isTrue(cell(f, row, M::c非課税)) != l.exempt)
            differ(at + "非課税", cell(f, row, M::c非課税), l.exempt);
        if (vk::isTrue(cell(f, row, M::c小計)) != l.subtotal)
            differ(at + "小計", cell(f, row, M::c小計), l.subtotal);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    // The totals are the stored header's own; the read gives them as saved.
    bool ok = false;
    // Reads through the store without the screen, so the totals compared are those in the file and
    // not ones the screen computed again after reading.
    const auto doc = store::EstimateStore(DataDB).read(number, &ok);
    QVERIFY(ok && doc);
    QCOMPARE(doc->lines.size(), 100);
    const store::EstimateHeader& h = doc->header;
    const QList<store::Money> stored = {h.消費税, h.税抜計, h.金額, h.粗利};
    const QStringList names = {"消費税", "税抜計", "金額", "粗利"};
    for (int i = 0; i < stored.size(); ++i) {
        // Money can be empty, so its presence is checked before it is dereferenced in the next
        // comparison.
        QVERIFY2(stored[i].has_value(), qPrintable(names[i] + " not stored"));
        QCOMPARE(stored[i]->toDouble(), totals[i].toDouble());
    }
    QCOMPARE(h.日付, when);
}

void TestStorage::failedSaveChangesNothing_data()
{
    // Each trigger makes a different step of the save fail: the header, the second line when the
    // first has already gone in, and the counter. Whatever was written before the failing step has
    // to be undone.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("header") << "create trigger t before insert on 見積書ヘッダ begin select raise(abort, 'no'); end";
    QTest::newRow("lines") << "create trigger t before insert on 見積書 when new.行番号 = 1 "
                              "begin select raise(abort, 'no'); end";
    QTest::newRow("counter") << "create trigger t before update on 自社情報 begin select raise(abort, 'no'); end";
}

// A first save succeeds and gives a stored estimate to protect. The second, made to fail, must
// leave the files and the screen as they were, so the user can try again without typing anything
// anew.
void TestStorage::failedSaveChangesNothing()
{
    QFETCH(QString, trigger);
    QVERIFY(setSetting("見積書番号max", 4));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLines(f, {{1, "元の品", 1, 100, 100}}));
    fillHeader(f, "元の客");
    save(f);
    // The counter was 4, so the estimate was stored as 5 and the fresh screen proposes 6.
    QCOMPARE(f->txt伝票番号->text(), QString("6"));
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 5);
    // Read it back, change it, and store it under a larger number.
    typeNumber(f, "5");
    QCOMPARE(lineNames(f, 1), QString("元の品"));
    QVERIFY(setLines(f, {{1, "新しい品", 2, 100, 200}, {2, "二行目", 1, 50, 50}}));
    f->cmb顧客名->setEditText("新しい客");
    f->txt顧客コード->setText("");
    QVERIFY(vktest::DataExec("update 自社情報 set 見積書番号max = 3"));  // this save would raise it
    // The trigger is created only now, as it would have stopped the first save too.
    QVERIFY(vktest::DataExec(trigger));
    // Counted before the failing save: it has a new customer and new product names, and rows added
    // to the masters must disappear with the rest.
    const int customers = vktest::Scalar("select count(*) from 顧客マスタ").toInt();
    const int products = vktest::Scalar("select count(*) from 商品マスタ").toInt();
    save(f);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().title, QString("データベースエラー"));
    QVERIFY(env->rec->last().text.contains("データベースの処理に失敗しました。"));
    // Stored estimate, masters and counter as they were.
    QCOMPARE(storedNames("5"), QStringList({"元の品"}));
    QCOMPARE(vktest::Scalar("select 顧客名 from 見積書ヘッダ where 伝票番号 = '5'").toString(), QString("元の客"));
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ").toInt(), customers);
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ").toInt(), products);
    QCOMPARE(vktest::Scalar("select 見積書番号max from 自社情報").toInt(), 3);
    // The screen as it was.
    QCOMPARE(f->txt伝票番号->text(), QString("5"));
    QCOMPARE(lineNames(f, 2), QString("新しい品,二行目"));
    // A code handed out during the failed save must not stay on the line, since no product with
    // that code was kept. The customer code box below is checked for the same reason.
    QVERIFY(cell(f, 0, M::c商品コード).isNull() || cell(f, 0, M::c商品コード).toInt() == 0);
    QCOMPARE(f->cmb顧客名->text(), QString("新しい客"));
    QVERIFY(f->txt顧客コード->text().isEmpty());
}

void TestStorage::registration_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("expectCode");
    // The codes in the master are 3 and 57, so a new customer gets 58, the highest plus one. The
    // gap between them is not filled. A customer matched by name keeps 57 even though the screen
    // carried code 0.
    QTest::newRow("new customer") << true << "新規商事" << "" << 58;
    QTest::newRow("matched customer keeps its code") << true << "既存商事" << "0" << 57;
    QTest::newRow("settings off") << false << "新規商事" << "" << 0;
}

// Checks what a save adds to the customer and product masters and which codes end up in the stored
// estimate, with both registration settings on or both off.
void TestStorage::registration()
{
    QFETCH(bool, on);
    QFETCH(QString, customer);
    QFETCH(QString, code);
    QFETCH(int, expectCode);
    QVERIFY(setSetting("顧客登録", on ? 1 : 0));
    QVERIFY(setSetting("商品登録", on ? 1 : 0));
    QVERIFY(addCustomer(57, "既存商事", "きそん", false, "100", "元住所"));
    QVERIFY(addCustomer(3, "別の客", "べつ", false));
    QVERIFY(addProduct(5, "既存品", "個", 300, 100, 200));
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QString number = f->txt伝票番号->text();
    fillHeader(f, customer);
    f->txt顧客コード->setText(code);
    // The first two names differ by a trailing blank and stand for one product. The later line
    // decides its values: price 1200, and with purchase price 0 a gross profit of 0. The existing
    // product takes the line's price, giving 350 - 100 = 250.
    QVERIFY(setLines(f, {{1, "新製品", 1, 1000, 1000, 600},
                         {2, "新製品 ", 2, 1200, 2400, 0},  // the same new product; this line is visited last
                         {3, " 小 計", {}, {}, 3400, {}, {}, false, true},
                         {4, "既存品", 1, 350, 350, 100, {}, false, false, 0},
                         {5, "  "}}));
    save(f);
    QVERIFY(env->rec->messages.isEmpty());

    QCOMPARE(vktest::Scalar("select 顧客コード from 見積書ヘッダ where 伝票番号 = ?", {number}).toInt(), expectCode);
    // The customer code is stored on each line as well as in the header, so no row may differ from
    // it.
    QCOMPARE(vktest::Scalar("select count(*) from 見積書 where 伝票番号 = ? and 顧客コード <> ?", {number, expectCode})
                 .toInt(),
             0);
    // The matched customer keeps its code; no customer gets code 0.
    QCOMPARE(vktest::Scalar("select code from 顧客マスタ where 顧客名 = '既存商事'").toInt(), 57);
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ where code = 0").toInt(), 0);
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ where 顧客名 = '新規商事'").toInt(),
             on && customer == "新規商事" ? 1 : 0);
    // A matched customer is updated from the header: the address 元住所 gives way to the one typed on
    // the screen.
    if (on && customer == "既存商事")
        QCOMPARE(vktest::Scalar("select 住所1 from 顧客マスタ where code = 57").toString(), QString("東京都"));

    const int newCount = vktest::Scalar("select count(*) from 商品マスタ where 商品名 = '新製品'").toInt();
    QCOMPARE(newCount, on ? 1 : 0);
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ").toInt(), on ? 2 : 1);  // no subtotal, no blank name
    QCOMPARE(vktest::Scalar("select code from 商品マスタ where 商品名 = '既存品'").toInt(), 5);
    const auto codes = DataDB.rows("select 商品コード from 見積書 where 伝票番号 = ? and 伝票区分 = 1 order by 行番号",
                                   {number});
    // The subtotal is stored as a line but never registered as a product. The blank line is
    // neither, which leaves four rows.
    QCOMPARE(codes.size(), 4);
    if (on) {
        QCOMPARE(vktest::Scalar("select code from 商品マスタ where 商品名 = '新製品'").toInt(), 6);
        QCOMPARE(vktest::Scalar("select 単価 from 商品マスタ where code = 6").toDouble(), 1200.0);
        QCOMPARE(vktest::Scalar("select 粗利 from 商品マスタ where code = 6").toDouble(), 0.0);
        QCOMPARE(vktest::Scalar("select 粗利 from 商品マスタ where code = 5").toDouble(), 250.0);
        QCOMPARE(codes[0].value(0).toInt(), 6);
        QCOMPARE(codes[1].value(0).toInt(), 6);
        QCOMPARE(codes[3].value(0).toInt(), 5);
    } else {
        // With registration off the lines go in without a product code, and the line price of 350
        // does not reach the master, which keeps 300.
        for (const vk::Row& r : codes)
            QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(vktest::Scalar("select 単価 from 商品マスタ where code = 5").toDouble(), 300.0);
    }
}

void TestStorage::numberGuard_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes replaces") << true;
    QTest::newRow("no writes nothing") << false;
}

// The number proposed when the screen opened can be taken by the time of saving. The save then
// asks, and the answer decides whether the stored estimate is replaced as a whole or left alone.
void TestStorage::numberGuard()
{
    QFETCH(bool, yes);
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->txt伝票番号->text(), QString("1"));
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "画面の品", 1, 10, 10}}));
    // Meanwhile an estimate was stored under the proposed number.
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客名) values ('1', '他の客')"));
    QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 伝票区分, 行番号, 商品名) values ('1', 1, 0, '他の品')"));
    // The answer is queued before the save, because the recorder replies to the question in place
    // of the user.
    env->rec->answers = {yes ? vk::dlg::vbYes : vk::dlg::vbNo};
    save(f);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().title, QString("登録の確認"));
    QCOMPARE(env->rec->last().text, QString("登録済みの伝票番号 1 を登録します。よろしいですか"));
    // Replacing a stored estimate is not what Enter alone does.
    QCOMPARE(env->rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    QCOMPARE(storedNames("1"), QStringList({yes ? "画面の品" : "他の品"}));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ where 伝票番号 = '1'").toInt(), 1);
    QCOMPARE(vktest::Scalar("select 顧客名 from 見積書ヘッダ").toString(), QString(yes ? "客" : "他の客"));
    // Before the first save the counter is Null, which ifnull turns into 0. Answering No must not
    // use up the number.
    QCOMPARE(vktest::Scalar("select ifnull(見積書番号max, 0) from 自社情報").toInt(), yes ? 1 : 0);
    QCOMPARE(f->txt伝票番号->text(), QString(yes ? "2" : "1"));
    QCOMPARE(lineNames(f, 1), QString(yes ? "" : "画面の品"));
}

// Registering with printing must settle the question about the number before anything goes to the
// printer, or paper would exist for an estimate that was not stored.
void TestStorage::numberGuardAsksBeforePrinting()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "画面の品", 1, 10, 10}}));
    // A header without lines is enough for the number to count as taken.
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客名) values ('1', '他の客')"));
    // "登録+印刷": Yes to the register question, No to replacing number 1.
    env->rec->answers = {vk::dlg::vbYes, vk::dlg::vbNo};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    QCOMPARE(env->rec->messages.size(), 2);
    QVERIFY(env->rec->last().text.contains("伝票番号 1 "));
    QVERIFY(env->rec->modalKinds.isEmpty());  // nothing printed
    QCOMPARE(vktest::Scalar("select 顧客名 from 見積書ヘッダ").toString(), QString("他の客"));
    // Yes to both: printed first, then saved, asked only once about the number.
    env->rec->messages.clear();
    env->rec->answers = {vk::dlg::vbYes, vk::dlg::vbYes};
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    // Two messages for the whole run: the register question and the one about the number. The save
    // after printing does not repeat the second.
    QCOMPARE(env->rec->messages.size(), 2);
    QCOMPARE(env->rec->modalKinds, QStringList({"printer"}));
    QCOMPARE(vktest::Scalar("select 顧客名 from 見積書ヘッダ").toString(), QString("客"));
}

// Follows the number box through its cases: left unchanged, typed with foreign characters, changed
// to a stored number, and emptied.
void TestStorage::numberBox()
{
    QVERIFY(setSetting("見積書番号max", 30));
    QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客名, 顧客コード) values ('12', '十二', 9)"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->txt伝票番号->text(), QString("31"));
    QVERIFY(setLines(f, {{1, "打った品", 1, 10, 10}}));
    // Entering and leaving the box under the same number keeps the lines.
    typeNumber(f, "31");
    // Reading happens only when the number has changed. Otherwise passing through the box would
    // wipe lines that are not saved yet.
    QCOMPARE(lineNames(f, 1), QString("打った品"));
    // Only digits are taken, full-width ones as digits.
    f->txt伝票番号->setFocus();
    f->txt伝票番号->selectAll();
    // The letter is dropped and the full-width digit becomes an ordinary one, so 12 remains, the
    // number of the header stored above.
    typeText(f->txt伝票番号, "1x２");
    QCOMPARE(f->txt伝票番号->text(), QString("12"));
    // Leaving with another number reads it: a header without lines still
    // gives its customer code; a Null rank and Null conditions.
    f->cmbランク->setEditText("B");
    leaveTo(f->txt件名);
    QCOMPARE(lineNames(f, 1), QString(""));
    QCOMPARE(f->cmb顧客名->text(), QString("十二"));
    QCOMPARE(f->txt顧客コード->text(), QString("9"));
    QVERIFY(f->cmbランク->text().isEmpty());
    // Null conditions show the first entry of the list, or nothing when the list is empty, while a
    // Null rank leaves its box empty.
    QCOMPARE(f->cmb支払条件->text(), f->cmb支払条件->count() ? f->cmb支払条件->itemText(0) : QString());
    // An empty box gets the next number only when the setting asks for it.
    QVERIFY(setSetting("見積書番号", 0));
    typeNumber(f, "");
    QVERIFY(f->txt伝票番号->text().isEmpty());
    QVERIFY(setSetting("見積書番号", 1));
    typeNumber(f, "");
    // Reading and typing have not touched the counter, so the next number is still 30 + 1.
    QCOMPARE(f->txt伝票番号->text(), QString("31"));
}

// A number left in MitumoriOpenNo by another screen is opened at once, and the buttons beside the
// number step from there to the neighbouring ones.
void TestStorage::handOverAndNumberButtons()
{
    for (const char* n : {"4", "5"}) {
        QVERIFY(vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 顧客名) values (?, ?)", {n, QString("客") + n}));
        // The number is bound a second time as the last digit of the day, so estimate 5 is dated
        // 2023-06-05 10:20:30 and each of the two can be told apart by its date.
        QVERIFY(vktest::DataExec("insert into 見積書 (伝票番号, 伝票区分, 行番号, 商品名, 顧客コード, 日付) "
                                 "values (?, 1, 0, ?, 0, '2023-06-0' || ? || ' 10:20:30')",
                                 {n, QString("品") + n, n}));
    }
    MitumoriOpenNo = "5";
    Mitumori* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->txt伝票番号->text(), QString("5"));
    // The hand-over works once. Were the number kept, the next opening of the screen would load
    // this estimate again.
    QVERIFY(MitumoriOpenNo.isEmpty());
    QCOMPARE(lineNames(f, 1), QString("品5"));
    QCOMPARE(f->txt日付->date(), QDate(2023, 6, 5));
    QCOMPARE(f->dt時間->time(), QTime(10, 20, 30));
    QTest::mouseClick(f->cmdMonBef, Qt::LeftButton);
    QCOMPARE(f->txt伝票番号->text(), QString("4"));
    QCOMPARE(f->cmb顧客名->text(), QString("客4"));
    QCOMPARE(lineNames(f, 1), QString("品4"));
    QVERIFY(focused() == f->txt日付 || f->txt日付->isAncestorOf(focused()));
    QTest::mouseClick(f->cmdMonNext, Qt::LeftButton);
    QCOMPARE(lineNames(f, 1), QString("品5"));
    QTest::mouseClick(f->cmdMonNext, Qt::LeftButton);  // 6: nothing stored
    // Stepping does not skip numbers with nothing stored: 6 is shown with empty lines and an empty
    // customer name.
    QCOMPARE(f->txt伝票番号->text(), QString("6"));
    QCOMPARE(lineNames(f, 1), QString(""));
    QVERIFY(f->cmb顧客名->text().isEmpty());
}

// Calls the save directly, without the panel, to show that the save checks the customer code and
// the number on its own and stops before the first row is written.
void TestStorage::checkRefusesBeforeWriting()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "品", 1, 10, 10}}));
    // A customer code that is not a whole number stops the save.
    f->txt顧客コード->setText("1.5");
    f->Entry見積書(true);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("顧客コードが指定範囲外です。確認してください"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書").toInt(), 0);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
    QCOMPARE(lineNames(f, 1), QString("品"));
    // A number that is not digits (set by a program) is refused too.
    f->txt顧客コード->setText("");
    // Setting the text from code gets past the filter that takes only digits while typing. A quote
    // in the number must end in a refusal and not become part of a query.
    f->txt伝票番号->setText("1' or '1");
    f->Entry見積書(true);
    QCOMPARE(env->rec->messages.size(), 2);
    QCOMPARE(env->rec->last().text, QString("伝票番号が指定範囲外です。確認してください"));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書").toInt(), 0);
}

void TestStorage::checkTakesTheLinesToStore_data()
{
    // The check asks for the lines the save would store (a name that is not
    // only blanks, anywhere in the grid), read from the work table itself.
    QTest::addColumn<QVariant>("line1");
    QTest::addColumn<QVariant>("line2");
    QTest::addColumn<bool>("staleFirstRow");  // line 1 emptied behind the grid's back
    QTest::addColumn<QStringList>("stored");  // empty: refused, nothing stored
    QTest::newRow("first line only blanks") << QVariant("   ") << QVariant() << false << QStringList();
    QTest::newRow("first line empty, second named") << QVariant() << QVariant("二行目の品") << false
                                                    << QStringList({"二行目の品"});
    QTest::newRow("grid shows a name the table lost") << QVariant("品") << QVariant() << true << QStringList();
}

// Whether there is anything to store is decided by the work table. A blank first line does not
// block a named second one, and a name that only the grid still shows does not count.
void TestStorage::checkTakesTheLinesToStore()
{
    QFETCH(QVariant, line1);
    QFETCH(QVariant, line2);
    QFETCH(bool, staleFirstRow);
    QFETCH(QStringList, stored);
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QString number = f->txt伝票番号->text();
    fillHeader(f, "客");
    // A line without a name holds no quantity, price or amount (such a line
    // is refused: unnamedPricedLineIsRefused).
    const auto line = [](int n, const QVariant& name, double amount) {
        return name.isNull() ? L{n, name, {}, {}, {}} : L{n, name, 1, amount, amount};
    };
    QVERIFY(setLines(f, {line(1, line1, 10), line(2, line2, 20)}));
    // Changed after setLines() has refreshed the grid, so the grid goes on showing a name that the
    // table no longer has.
    if (staleFirstRow)
        QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = null where 行番号 = 1"));
    save(f);
    const int headers = vktest::Scalar("select count(*) from 見積書ヘッダ").toInt();
    QCOMPARE(storedNames(number), stored);
    QCOMPARE(headers, stored.isEmpty() ? 0 : 1);  // never a header without its lines
    if (stored.isEmpty()) {
        QCOMPARE(env->rec->messages.size(), 1);
        QCOMPARE(env->rec->last().text, QString("登録商品データがありません。"));
        QCOMPARE(f->txt伝票番号->text(), number);  // the estimate stays on the screen
    } else {
        QVERIFY(env->rec->messages.isEmpty());
        QCOMPARE(vktest::Scalar("select 行番号 from 見積書 where 伝票区分 = 1").toInt(), 0);
    }
    // Saving directly (without the panel's check) is refused alike.
    if (stored.isEmpty()) {
        // The second message can come only from this call, which shows that the refusal does not
        // depend on the panel.
        f->Entry見積書(true);
        QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
        QCOMPARE(env->rec->messages.size(), 2);
        QCOMPARE(env->rec->last().text, QString("登録商品データがありません。"));
    }
}

// The product list is a copy of the master in the work file. A marker row put into the copy tells
// whether it was made again: copying removes it, leaving the list alone keeps it.
void TestStorage::productListCopiedOnlyWhenChanged()
{
    QVERIFY(addProduct(5, "既存品", "個", 300, 100, 200));
    QVERIFY(setSetting("商品登録", 0));
    Mitumori* f = openScreen();
    QVERIFY(f);
    // Opening the screen makes the first copy, so the marker has to be added after it.
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品 where 商品名 = '既存品'").toInt(), 1);
    // A row the copy would not hold: it stays while the master does not change.
    QVERIFY(vktest::WorkExec("insert into w見積商品 (商品名) values ('目印')"));
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "新製品", 1, 100, 100}}));
    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品 where 商品名 = '目印'").toInt(), 1);
    // A save that registers a new product: the list is copied again.
    QVERIFY(setSetting("商品登録", 1));
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "新製品", 1, 100, 100}}));
    save(f);
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品 where 商品名 = '目印'").toInt(), 0);
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品 where 商品名 = '新製品'").toInt(), 1);
    // The drop-down shows the new copy at once: the product that was there and the one just
    // registered.
    QCOMPARE(f->DD商品名->rowCount(), 2);
    // Saving the same product again with the same values copies nothing.
    QVERIFY(vktest::WorkExec("insert into w見積商品 (商品名) values ('目印')"));
    fillHeader(f, "客");
    // Code 6 is the one the product received in the save before, the highest plus one. With its
    // values unchanged the master has nothing new to copy.
    QVERIFY(setLines(f, {{1, "新製品", 1, 100, 100, {}, {}, false, false, 6}}));
    save(f);
    QCOMPARE(vktest::WorkScalar("select count(*) from w見積商品 where 商品名 = '目印'").toInt(), 1);
}

// ---- what the screen shows, prints and stores ------------------------------------

namespace {

// The registration panel's ﾌﾟﾚﾋﾞｭｰ; the page model of the preview shown
// (empty when none was).
vk::rpt::Document previewPages(Mitumori* f, vk::dlg::Recorder* rec)
{
    // The preview is modal, so its pages can be fetched only while it is open. The handler has to
    // be in place before the button is pressed, and it copies the document out because the dialog
    // does not outlast the call.
    vk::rpt::Document doc;
    rec->modalHandlers = {{"preview", [&doc](QDialog* d) {
                               if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(d))
                                   doc = pv->document();
                               return 0;
                           }}};
    pressPreview(f);
    // The handler refers to the local document, so it must be removed before this function
    // returns.
    rec->modalHandlers.clear();
    return doc;
}

// Joins the columns of a customer into one string, so that rows taken before and after a save can
// be compared at once. Null and empty text are written differently, and a failed query gives a
// text of its own instead of an empty row.
QString customerRow(qint64 code)
{
    bool ok = false;
    const auto rows = DataDB.rows("select * from 顧客マスタ where code = ?", {code}, &ok);
    QStringList fields;
    for (const vk::Row& r : rows)
        for (int i = 0; i < r.size(); ++i)
            fields << (vk::isNullValue(r.value(i)) ? QString("<null>") : r.value(i).toString());
    return ok ? fields.join('|') : QString("<unreadable>");
}

}  // namespace

void TestStorage::customerPickedFromTheListKeepsTheCustomer_data()
{
    QTest::addColumn<bool>("fromGrid");  // a cell of the line grid being typed in holds the focus
    QTest::newRow("grid cell being edited") << true;
    QTest::newRow("another box") << false;
}

// Choosing from the list must fill the header without waiting for the name box to lose the focus,
// which it never had. If the other boxes stayed empty, the save would write those empty values
// over the customer's master row.
void TestStorage::customerPickedFromTheListKeepsTheCustomer()
{
    // A name chosen in the name box's list while another control holds the
    // focus (the box is never left) fills the header from the master at
    // once; a save then writes the customer back as it was.
    QFETCH(bool, fromGrid);
    QVERIFY(addCustomer(11, "青木", "あおき", true));
    QVERIFY(addCustomer(12, "井上", "いのうえ", true));
    QVERIFY(addCustomer(13, "上田", "うえだ", true));
    QVERIFY(addCustomer(14, "有限会社山田商店", "やまだしょうてん", true, "5300001", "大阪府大阪市北区梅田",
                        "06-1111-2222", "外税", "切り捨て", "御中"));
    // These two fields are set separately so that they too hold something a save could lose.
    QVERIFY(vktest::DataExec("update 顧客マスタ set 住所2 = '梅田ビル３F', FAX = '06-1111-2223' where code = 14"));
    const QString before = customerRow(14);
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLines(f, {{1, "品", 2, 500, 1000}}));
    QCOMPARE(esttest::items(f->cmb顧客名), QStringList({"青木", "井上", "上田", "有限会社山田商店"}));
    vk::grid::Grid* g = f->Grid明細;
    if (fromGrid) {
        g->setFocus();
        g->setCurrentCell(0, M::c単価);
        typeText(g->focusTarget(), "5");
        // Typing a digit has opened the cell's editor, so the grid is in the middle of an edit
        // when the list is used.
        QVERIFY(g->editActive());
    } else {
        f->txtFAX->setFocus();
    }
    QWidget* holder = focused();
    QVERIFY(holder && holder != f->cmb顧客名 && !f->cmb顧客名->isAncestorOf(holder));

    f->cmb顧客名->showPopup();
    QAbstractItemView* view = f->cmb顧客名->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Starting from the first entry, three steps down reach the fourth, the customer with code 14,
    // whatever entry the list opened on.
    view->setCurrentIndex(f->cmb顧客名->model()->index(0, 0));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(f->cmb顧客名->text(), QString("有限会社山田商店"));
    // Filled at once, whoever has the focus.
    QCOMPARE(f->txt顧客コード->text(), QString("14"));
    QCOMPARE(f->txtふりがな->text(), QString("やまだしょうてん"));
    QCOMPARE(f->txt郵便番号->text(), QString("5300001"));
    QCOMPARE(f->txt住所1->text(), QString("大阪府大阪市北区梅田"));
    QCOMPARE(f->txt住所2->text(), QString("梅田ビル３F"));
    QCOMPARE(f->txt電話番号->text(), QString("06-1111-2222"));
    QCOMPARE(f->txtFAX->text(), QString("06-1111-2223"));
    QCOMPARE(f->cmb敬称->text(), QString("御中"));

    // Esc in the cell, then F5 on the control that held the focus.
    if (fromGrid)
        QTest::keyClick(g->focusTarget(), Qt::Key_Escape);
    env->rec->messages.clear();
    // F5 goes to the control that had the focus before the list opened and brings up the
    // registration panel, with the name box still never entered or left.
    QTest::keyClick(fromGrid ? g->focusTarget() : holder, Qt::Key_F5);
    QVERIFY(f->Cn登録->isVisible());
    QTest::mouseClick(f->cmd登録サブ[1], Qt::LeftButton);
    QVERIFY2(env->rec->messages.isEmpty(), qPrintable(env->rec->messages.value(0).text));
    QCOMPARE(vktest::Scalar("select 顧客コード from 見積書ヘッダ").toInt(), 14);
    QCOMPARE(vktest::Scalar("select 住所1 from 見積書ヘッダ").toString(), QString("大阪府大阪市北区梅田"));
    // The save writes the header's values into the master, so an unchanged row means that each of
    // them had been filled from it correctly.
    QCOMPARE(customerRow(14), before);
}

void TestStorage::unnamedPricedLineIsRefused_data()
{
    QTest::addColumn<bool>("nameDeleted");  // else never typed
    QTest::newRow("no name typed") << false;
    QTest::newRow("name deleted") << true;
}

// The refusal must come from every way out of the screen, so the save, the preview, the print and
// the combined button are tried in turn on the same lines.
void TestStorage::unnamedPricedLineIsRefused()
{
    // Line 1 A 1,000 x 1; line 2 without a name, 500 x 2. The screen counts
    // both, so neither a save nor a print may leave line 2 out: both are
    // refused with a message naming the line, until it has a name.
    QFETCH(bool, nameDeleted);
    QVERIFY(setSetting("税率", 5));
    QVERIFY(setSetting("税率2", 5));
    Mitumori* f = openScreen();
    QVERIFY(f);
    fillHeader(f, "客");
    f->cmb税区分->setText("外税");
    typeCell(f, 0, M::c商品名, "A");
    typeCell(f, 0, M::c数量, "1");
    typeCell(f, 0, M::c単価, "1000");
    if (nameDeleted)
        typeCell(f, 1, M::c商品名, "B");
    typeCell(f, 1, M::c数量, "2");
    typeCell(f, 1, M::c単価, "500");
    vk::grid::Grid* g = f->Grid明細;
    if (nameDeleted) {
        g->setFocus();
        g->setCurrentCell(1, M::c商品名);
        QVERIFY(g->startEdit());
        g->editor()->selectAll();
        QTest::keyClick(g->editor(), Qt::Key_Backspace);
        QTest::keyClick(g->editor(), Qt::Key_Return);
        // Deleting the name in the editor leaves Null in the cell and not an empty text, so both
        // variants reach the check in the same state.
        QVERIFY(cell(f, 1, M::c商品名).isNull());
    }
    // 1 x 1000 + 2 x 500 = 2000, with 5 percent tax 100, together 2100. The unnamed line is
    // counted like the other.
    QCOMPARE(boxValue(f->txt税抜計).toInt(), 2000);
    QCOMPARE(boxValue(f->txt税計).toInt(), 100);
    QCOMPARE(boxValue(f->txt合計).toInt(), 2100);
    const QString refusal = "2行目の商品名が指定されていません。確認してください";

    g->setCurrentCell(0, M::c数量);
    save(f);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, refusal);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書").toInt(), 0);
    QCOMPARE(g->currentRow(), 1);  // the line named is the current one
    QCOMPARE(g->col(), int(M::c商品名));
    // Nothing is printed either: preview, print, register and print.
    const vk::rpt::Document pages = previewPages(f, env->rec.get());
    QCOMPARE(pages.pageCount(), 0);
    pressPrint(f);
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[0], Qt::LeftButton);
    QVERIFY(env->rec->modalKinds.isEmpty());
    // One message from the save and one each from the preview, the print and the combined button.
    // The last is refused before it asks whether to register.
    QCOMPARE(env->rec->messages.size(), 4);
    for (const auto& m : env->rec->messages)
        QCOMPARE(m.text, refusal);
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 0);

    // Named, it is printed and stored with the totals the screen shows.
    typeCell(f, 1, M::c商品名, "C");
    // Clears what the refusals left behind, so that the messages checked after the save are its
    // own.
    env->rec->clear();
    const vk::rpt::Document named = previewPages(f, env->rec.get());
    QVERIFY(named.pageCount() > 0);
    QCOMPARE(PrnMitumori.合計, QString("2,100"));
    const QString number = f->txt伝票番号->text();
    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(storedNames(number), QStringList({"A", "C"}));
    // Screen, paper and file agree on 2100. Leaving out the second line would have given 1050.
    QCOMPARE(vktest::Scalar("select 金額 from 見積書ヘッダ").toInt(), 2100);
    QCOMPARE(vktest::Scalar("select 消費税 from 見積書ヘッダ").toInt(), 100);
}

// The setting says which of quantity and price show two decimals; the other is taken as a whole
// number. Halves are rounded up, so 1.5 becomes 2 and 1000.5 becomes 1001.
void TestStorage::decimalsRoundedAtEntry_data()
{
    // A quantity or price typed with more decimals than the setting 小数使用
    // shows is taken rounded to what it shows: the amount is made of the
    // numbers on the screen and on paper, and they are the numbers stored.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<double>("qtyTaken");
    QTest::addColumn<double>("priceTaken");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QStringList>("shown");  // 数量, 単価, 金額 on the screen
    QTest::addColumn<QStringList>("printed");  // 数量, 単価, 金額 on paper
    QTest::newRow("しない 1.5 x 1,000") << "しない" << "1.5" << "1000" << 2.0 << 1000.0 << 2000.0
                                        << QStringList({"2", "1,000", "2,000"})
                                        << QStringList({"2", "1,000", "2,000"});
    // A quantity of 0.333 is taken as 0, so the amount is 0 as well. The screen shows both as
    // empty, whereas the paper leaves the quantity empty but prints the amount as 0.
    QTest::newRow("しない 0.333 x 3,000") << "しない" << "0.333" << "3000" << 0.0 << 3000.0 << 0.0
                                          << QStringList({"", "3,000", ""}) << QStringList({"", "3,000", "0"});
    QTest::newRow("しない 1 x 1,000.5") << "しない" << "1" << "1000.5" << 1.0 << 1001.0 << 1001.0
                                        << QStringList({"1", "1,001", "1,001"})
                                        << QStringList({"1", "1,001", "1,001"});
    QTest::newRow("数量＋単価 1.555 x 1,000") << "数量＋単価" << "1.555" << "1000" << 1.56 << 1000.0 << 1560.0
                                             << QStringList({"1.56", "1,000.00", "1,560"})
                                             << QStringList({"1.56", "1,000.00", "1,560"});
    QTest::newRow("数量＋単価 1.5 x 1,000") << "数量＋単価" << "1.5" << "1000" << 1.5 << 1000.0 << 1500.0
                                           << QStringList({"1.50", "1,000.00", "1,500"})
                                           << QStringList({"1.50", "1,000.00", "1,500"});
    // The amount is made of the rounded numbers and then rounded itself: 1.56 x 1001 = 1561.56
    // gives 1562. The numbers as typed would have given 1556.
    QTest::newRow("数量 1.555 x 1,000.5") << "数量" << "1.555" << "1000.5" << 1.56 << 1001.0 << 1562.0
                                         << QStringList({"1.56", "1,001", "1,562"})
                                         << QStringList({"1.56", "1,001", "1,562"});
    // Here the quantity is the whole number: 2 x 1000.56 = 2001.12, shown as 2001.
    QTest::newRow("単価 1.5 x 1,000.555") << "単価" << "1.5" << "1000.555" << 2.0 << 1000.56 << 2001.0
                                         << QStringList({"2", "1,000.56", "2,001"})
                                         << QStringList({"2", "1,000.56", "2,001"});
}

// Types the numbers into the cells, because the rounding belongs to entry and setLines() would go
// past it. The same three numbers are then compared in the cells, as grid text, on the page and in
// the file.
void TestStorage::decimalsRoundedAtEntry()
{
    QFETCH(QString, setting);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(double, qtyTaken);
    QFETCH(double, priceTaken);
    QFETCH(double, amount);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, printed);
    QVERIFY(setSetting("小数使用", setting));
    // Sets the rounding of line amounts explicitly, as the expected 1562 would be 1561 if amounts
    // were cut off.
    QVERIFY(setSetting("行金額端数", "四捨五入"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    const QString number = f->txt伝票番号->text();
    fillHeader(f, "客");
    typeCell(f, 0, M::c商品名, "品");
    typeCell(f, 0, M::c数量, qty);
    typeCell(f, 0, M::c単価, price);
    vk::grid::Grid* g = f->Grid明細;
    QCOMPARE(cell(f, 0, M::c数量).toDouble(), qtyTaken);
    QCOMPARE(cell(f, 0, M::c単価).toDouble(), priceTaken);
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), amount);
    // The grid's text is asked for by column alone, so row 0 is made the current row first.
    g->setCurrentCell(0, M::c商品名);
    QCOMPARE(QStringList({g->text(M::c数量), g->text(M::c単価), g->text(M::c金額)}), shown);

    const vk::rpt::Document pages = previewPages(f, env->rec.get());
    QVERIFY(pages.pageCount() > 0);
    QCOMPARE(QStringList({pages.text(0, "txt数量"), pages.text(0, "txt単価"), pages.text(0, "txt金額")}), printed);

    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    const auto rows = DataDB.rows("select 数量, 単価, 金額 from 見積書 where 伝票番号 = ? and 伝票区分 = 1", {number});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toDouble(), qtyTaken);
    QCOMPARE(rows[0].value(1).toDouble(), priceTaken);
    QCOMPARE(rows[0].value(2).toDouble(), amount);
}

// Typing goes through the number box and its conversion. The estimate must then be stored under
// plain 42, or searching for 42 later would not find it.
void TestStorage::fullWidthNumberIsSavedAsTyped()
{
    // Full-width digits typed through the input method are the digits.
    Mitumori* f = openScreen();
    QVERIFY(f);
    typeNumber(f, "４２");
    QCOMPARE(f->txt伝票番号->text(), QString("42"));
    fillHeader(f, "客");
    QVERIFY(setLines(f, {{1, "品", 1, 10, 10}}));
    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(storedNames("42"), QStringList({"品"}));
    QCOMPARE(vktest::Scalar("select count(*) from 見積書ヘッダ").toInt(), 1);
}

// Line ends inside and at the end of the pasted name are removed on pasting, so neither the
// estimate nor the customer master receives them. Otherwise the same customer could be entered
// under two names that look alike.
void TestStorage::pastedLineEndNeverStored()
{
    // A customer name copied with its line end from a mail and pasted.
    Mitumori* f = openScreen();
    QVERIFY(f);
    // The name starts out empty, so the text compared after pasting comes from the clipboard
    // alone.
    fillHeader(f, "");
    f->cmb顧客名->setFocus();
    QApplication::clipboard()->setText("有限会社\n山田商店\r\n");
    QTest::keySequence(f->cmb顧客名->lineEdit(), QKeySequence::Paste);
    QCOMPARE(f->cmb顧客名->text(), QString("有限会社山田商店"));
    leaveTo(f->txtふりがな);
    QVERIFY(setLines(f, {{1, "品", 1, 10, 10}}));
    save(f);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(vktest::Scalar("select 顧客名 from 見積書ヘッダ").toString(), QString("有限会社山田商店"));
    // The save registers the customer too, and the master must hold the joined name exactly once.
    QCOMPARE(vktest::Scalar("select count(*) from 顧客マスタ where 顧客名 = '有限会社山田商店'").toInt(), 1);
}

QTEST_MAIN(TestStorage)
#include "tst_storage.moc"
