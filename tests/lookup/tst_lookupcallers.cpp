// The product and customer lookups from every screen that calls them, with
// the libraries loaded from the build's lookup folder: the estimate screen
// (F3 and its product button, F4 and its customer button), the estimate
// list, the customer screen, the maintenance screen's named-customer delete
// and the product screen. Each dialog is modal to the calling screen, which
// is active again afterwards and takes back what was chosen; a dialog closed
// without a choice changes nothing; without the libraries nothing happens.
#include "lookup/LookupTest.h"

#include "core_screens/ScreenTest.h"
#include "estimate/EstimateTest.h"
#include "estimate/MitumoriList.h"
#include "masters/Hosyu.h"
#include "masters/Kokyaku.h"
#include "masters/syohin/SyohinScreen.h"

#include <QTemporaryDir>

using namespace lookuptest;
using M = Mitumori;

namespace {

// Adds one customer straight to the data file and gives back whether the insert worked, so each
// caller wraps it in QVERIFY. The address and the title are the same for each customer; only the
// postal code can be set apart, and it tells which customer a screen took back.
bool addCustomer(qint64 code, const char* name, const char* kana, const char* postal = "1000001")
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 郵便番号, 住所1, 敬称) values (?, ?, ?, ?, ?, ?)",
                            {code, u(name), u(kana), postal, u("東京都"), u("様")});
}

// Adds one taxable product. The profit is not passed in but worked out from the two prices, so the
// three always agree: ボルト at 25 with a cost of 15 gets 10.
bool addProduct(qint64 code, const char* name, const char* kana, double price, double cost)
{
    return vktest::DataExec("insert into 商品マスタ (code, 商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, 非課税, ふりがな) "
                            "values (?, ?, '部品', '個', ?, ?, ?, 0, ?)",
                            {code, u(name), price, cost, price - cost, u(kana)});
}

// A screen of the program, shown and active.
template <class T>
T* Show(const char* name)
{
    // The cast gives null when the form shown under this name is of another class than T.
    auto* f = qobject_cast<T*>(vk::Forms::show(QString::fromUtf8(name)));
    // A screen that did not become active also comes back as null, so the caller's single QVERIFY
    // covers both failures. Without an active screen the later key presses would have no sure
    // target.
    return f && screentest::activate(f) ? f : nullptr;
}

// Drives the lookup dialog of a kind that the screen's action opens: the
// dialog must be modal to the screen; what drive does closes it.
struct Opened {
    // Compared with 1 after the action, which tells an action that opened nothing (0) from one
    // that opened the dialog twice.
    int times = 0;
    // Filled in through the pointer handed to OnDialog; null until a dialog was seen.
    QWidget* parent = nullptr;
};

// Call this before the key or click that opens the dialog: the dialog is modal, so that call
// returns only once the dialog has closed, and by then drive must already have run. The handler
// keeps a reference to seen, which therefore has to live until the dialog is gone; drive itself is
// copied.
void Expect(vk::dlg::Recorder& rec, const QString& kind, Opened& seen, std::function<void(QDialog*)> drive)
{
    OnDialog(
        rec, kind,
        [&seen, drive](QDialog* d) {
            // Counted before drive runs, so a dialog is counted even when a check inside drive
            // fails.
            ++seen.times;
            drive(d);
        },
        &seen.parent);
}

// In the product dialog: the products found for a name, then F10 on the first.
void ChooseProduct(QDialog* d, const QString& name)
{
    // The focus comes first because the key helpers are given no widget: the name has to land in
    // this box for F5 to search by it.
    ctl<QLineEdit>(d, "txt商品名")->setFocus();
    keys(name);
    key(Qt::Key_F5);
    key(Qt::Key_F10);
}

// In the customer dialog: the customers of a kana button, then the one of
// this code.
void ChooseCustomer(QDialog* d, const QString& kana, qint64 code)
{
    // The か button lists two of the fixture's customers, かわ (code 2) and カワイ (code 3), so the
    // button alone does not settle which one is meant.
    click(kanaButton(d, kana));
    auto* g = ctl<vk::grid::Grid>(d, "Grid参照");
    // Looked up by the code in column 0 and not by position, so the order of the list does not
    // matter. A code that is not listed gives -1, and the check stops before a click on a row that
    // does not exist.
    const int row = int(column(g, 0).indexOf(QString::number(code)));
    QVERIFY(row >= 0);
    // This click makes the choice and closes the dialog; no F10 follows, unlike in the product
    // dialog.
    clickCell(g, row, 1, true);
}

// Waits, because the window system may hand the activation back some time after the dialog closed.
// False after five seconds without it.
bool BackTo(QWidget* screen)
{
    return QTest::qWaitFor([screen] { return QApplication::activeWindow() == screen; }, 5000);
}

}  // namespace

// QTest runs init and cleanup around each data row, so no row sees what an earlier one changed.
// The tests share one pattern: put a screen into a known state, register the answer with Expect,
// trigger the lookup, then check the count, the parent, the activation and the values taken back.
class TestLookupCallers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void estimateProducts_data();
    void estimateProducts();
    void estimateProductClosedChangesNothing();
    void estimateCustomer_data();
    void estimateCustomer();
    void estimateList_data();
    void estimateList();
    void customerScreen_data();
    void customerScreen();
    void maintenance_data();
    void maintenance();
    void productScreen_data();
    void productScreen();
    void withoutLibrariesNothingHappens();

private:
    std::unique_ptr<esttest::Env> env;
    // Declared after env, so it is also destroyed before it should cleanup not have run.
    std::unique_ptr<Libraries> libs;
};

// The environment has to stand before the inserts, which write to its data file. A failed check
// here makes QTest skip the test function, so the tests can rely on all the fixture rows.
void TestLookupCallers::init()
{
    env = std::make_unique<esttest::Env>();
    QVERIFY2(env->ok, qPrintable(env->data->error()));
    libs = std::make_unique<Libraries>();
    QVERIFY(addCustomer(1, "山田商事", "やまだ"));
    // Has a postal code of its own, so that estimateCustomer can tell this customer's data from
    // the default 1000001.
    QVERIFY(addCustomer(2, "川商事", "かわ", "1830002"));
    // Its reading is in katakana while customer 2 has hiragana; the tests choose both through the
    // same か button.
    QVERIFY(addCustomer(3, "カワイ楽器", "カワイ"));
    // The price is used in a worked amount: three of them make 75.
    QVERIFY(addProduct(12, "ボルト", "ぼると", 25, 15));
    QVERIFY(addProduct(34, "ナット", "なっと", 10, 4));
    QVERIFY(addProduct(56, "ワッシャー", "わっしゃー", 5, 1));
    // Fixes the rounding of line amounts, so that the expected sums do not hang on what the data
    // file holds.
    QVERIFY(esttest::setSetting("行金額端数", "切り捨て"));
}

// Takes things down in the reverse of init's order.
void TestLookupCallers::cleanup()
{
    libs.reset();
    env.reset();
}

// The key and the button are each tried with one product; marking several is tried by key only.
void TestLookupCallers::estimateProducts_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("multiple");
    QTest::newRow("F3, one product") << true << false;
    QTest::newRow("button, one product") << false << false;
    QTest::newRow("F3, marked products") << true << true;
}

// One product replaces the current line; marked products fill that line and the ones below it. The
// quantity entered beforehand shows that a line keeps it and that its amount is worked out anew.
void TestLookupCallers::estimateProducts()
{
    QFETCH(bool, byKey);
    QFETCH(bool, multiple);
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    // 行番号 counts from 1 and the grid's rows from 0, so 行番号 2 is the grid's row 1 used below.
    QVERIFY(vktest::WorkExec("update w見積明細 set 数量 = 3 where 行番号 = 2"));
    // The quantity was written to the work table behind the grid's back; the grid has to read it
    // again.
    f->Grid明細->refresh();
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentCell(1, M::c数量);
    Opened seen;
    Expect(*env->rec, "ClsItemFind", seen, [&](QDialog* d) {
        if (!multiple) {
            ChooseProduct(d, u("ボルト"));
            return;
        }
        click(ctl<QPushButton>(d, "cmd選択モード"));
        // No name was typed, so the search is not narrowed and the products to be marked are both
        // in the list.
        key(Qt::Key_F5);
        auto* g = ctl<vk::grid::Grid>(d, "TDBGrid");
        // Code 34 is left unmarked, so that a lookup giving back the whole list would be noticed.
        // The codes stand in column 1 here, not in column 0 as in the customer dialog.
        for (qint64 code : {12, 56}) {
            const int row = int(column(g, 1).indexOf(QString::number(code)));
            QVERIFY(row >= 0);
            clickCell(g, row, 2, true);
        }
        // Clicking the rows only marked them; F10 hands over the marked ones together.
        key(Qt::Key_F10);
    });
    // The key goes to the widget holding the focus and not to the form, since the grid may have
    // given it to a child of its own.
    if (byKey)
        QTest::keyClick(esttest::focused(), Qt::Key_F3);
    else
        click(f->cmd商品);
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    if (!multiple) {
        QCOMPARE(esttest::cell(f, 1, M::c商品コード).toInt(), 12);
        QCOMPARE(esttest::cell(f, 1, M::c商品名).toString(), u("ボルト"));
        // 3 × 25 = 75.
        QCOMPARE(esttest::cell(f, 1, M::c金額).toDouble(), 75.0);  // its quantity stays
        QCOMPARE(esttest::cell(f, 1, M::cふりがな).toString(), u("ぼると"));
        // After a single product the cursor stays on the line it filled.
        QCOMPARE(f->Grid明細->currentRow(), 1);
    } else {
        // In the dialog's order (by name): ボルト, ワッシャー.
        QCOMPARE(esttest::lineNames(f, 4), u(",ボルト,ワッシャー,"));
        // The second product went to the next line, row 2, with its own price.
        QCOMPARE(esttest::cell(f, 2, M::c単価).toDouble(), 5.0);
        // Rows 1 and 2 were filled, and the cursor stands on the first line after them.
        QCOMPARE(f->Grid明細->currentRow(), 3);
    }
    // ワッシャー came without a quantity and adds nothing, so the sum is 75 in both cases.
    QCOMPARE(esttest::boxValue(f->txt税抜計).toDouble(), 75.0);  // the line with a quantity
}

// The amount does not match its line on purpose: 2 × 120 would be 240, not 999. A screen that
// worked the line out again after an empty lookup would therefore give itself away, even with the
// name unchanged.
void TestLookupCallers::estimateProductClosedChangesNothing()
{
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    // An amount typed over the quantity times the price.
    QVERIFY(vktest::WorkExec("update w見積明細 set 商品名 = '手入力', 数量 = 2, 単価 = 120, 金額 = 999, 粗利 = 77 "
                             "where 行番号 = 1"));
    f->Grid明細->refresh();
    // The refresh brings in the line, this the totals; without it the sum checked below would not
    // yet contain the 999.
    f->Calc明細();
    f->Grid明細->setFocus();
    f->Grid明細->setCurrentCell(0, M::c数量);
    for (Qt::Key how : {Qt::Key_Escape, Qt::Key_F10}) {  // closed; chosen on the blank row
        Opened seen;
        // F10 is pressed without any search before it, so there is no product under the cursor to
        // choose.
        Expect(*env->rec, "ClsItemFind", seen, [how](QDialog*) { key(how); });
        QTest::keyClick(esttest::focused(), Qt::Key_F3);
        QCOMPARE(seen.times, 1);
        QVERIFY(BackTo(f));
        QCOMPARE(esttest::cell(f, 0, M::c商品名).toString(), u("手入力"));
        QCOMPARE(esttest::cell(f, 0, M::c金額).toDouble(), 999.0);
        QCOMPARE(esttest::cell(f, 0, M::c粗利).toDouble(), 77.0);
        QCOMPARE(esttest::boxValue(f->txt税抜計).toDouble(), 999.0);
    }
}

void TestLookupCallers::estimateCustomer_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("choose");
    QTest::newRow("F4, chosen") << true << true;
    QTest::newRow("button, chosen") << false << true;
    QTest::newRow("F4, closed") << true << false;
}

// The name taken back is checked together with the postal code, which shows that the customer's
// record came over and not just the text of the name.
void TestLookupCallers::estimateCustomer()
{
    QFETCH(bool, byKey);
    QFETCH(bool, choose);
    Mitumori* f = esttest::openScreen();
    QVERIFY(f);
    f->cmb顧客名->setEditText(u("元の顧客"));
    // Puts the focus away from the name box, so that finding it there at the end proves the lookup
    // moved it.
    f->txt件名->setFocus();
    Opened seen;
    Expect(*env->rec, "ClsCustFind", seen, [&](QDialog* d) {
        if (choose)
            ChooseCustomer(d, u("か"), 2);
        else
            key(Qt::Key_Escape);
    });
    if (byKey)
        QTest::keyClick(esttest::focused(), Qt::Key_F4);
    else
        click(f->cmd顧客参照);
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    QCOMPARE(f->cmb顧客名->currentText(), choose ? u("川商事") : u("元の顧客"));
    // The box may show the code with a hyphen; only the digits are compared.
    if (choose)
        QCOMPARE(f->txt郵便番号->text().remove('-'), QString("1830002"));
    // The name box takes the focus, a customer chosen or not.
    QVERIFY(f->cmb顧客名->isAncestorOf(esttest::focused()) || esttest::focused() == f->cmb顧客名);
}

void TestLookupCallers::estimateList_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("closed") << false;
}

// F3 opens the customer lookup here, while on the estimate screen the same key opens the product
// lookup.
void TestLookupCallers::estimateList()
{
    QFETCH(bool, choose);
    auto* f = Show<MitumoriList>("MitumoriList");
    QVERIFY(f);
    f->cmb顧客名->setText(u("元の顧客"));
    Opened seen;
    Expect(*env->rec, "ClsCustFind", seen, [&](QDialog* d) {
        if (choose)
            ChooseCustomer(d, u("や"), 1);
        else
            click(ctl<QPushButton>(d, "cmd閉じる"));
    });
    screentest::keyOn(f, Qt::Key_F3);
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    QCOMPARE(f->cmb顧客名->text(), choose ? u("山田商事") : u("元の顧客"));
    // A chosen customer moves the focus on to the sort order; without a choice it is in the name
    // box. The cast gives the two arms of the condition one type.
    QWidget* expected = choose ? static_cast<QWidget*>(f->cmb表示順) : f->cmb顧客名;
    QVERIFY(expected == esttest::focused() || expected->isAncestorOf(esttest::focused()));
}

void TestLookupCallers::customerScreen_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("closed") << false;
}

// The lookup serves to find a record: choosing customer 3 makes that customer the current one in
// the screen's own list.
void TestLookupCallers::customerScreen()
{
    QFETCH(bool, choose);
    auto* f = Show<Kokyaku>("Kokyaku");
    QVERIFY(f);
    f->Grid顧客一覧->setCurrentRow(0);
    // Read from the list and not written down as a number, so the closed case holds whatever order
    // the list has.
    const QVariant before = f->Grid顧客一覧->value(QStringLiteral("code"));
    Opened seen;
    Expect(*env->rec, "ClsCustFind", seen, [&](QDialog* d) {
        if (choose)
            ChooseCustomer(d, u("か"), 3);
        else
            key(Qt::Key_Escape);
    });
    screentest::keyOn(f, Qt::Key_F3);
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    QCOMPARE(f->Grid顧客一覧->value(QStringLiteral("code")).toLongLong(), choose ? 3 : before.toLongLong());
}

void TestLookupCallers::maintenance_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("closed") << false;
}

// Only the name box is checked; the delete itself is not started. Closing goes through the
// window's own close here, where the other customer tests use Esc or the close button.
void TestLookupCallers::maintenance()
{
    QFETCH(bool, choose);
    auto* f = Show<Hosyu>("Hosyu");
    QVERIFY(f);
    f->txt顧客名->setText(u("元の顧客"));
    Opened seen;
    Expect(*env->rec, "ClsCustFind", seen, [&](QDialog* d) {
        if (choose)
            ChooseCustomer(d, u("か"), 3);
        else
            d->close();
    });
    f->cmd顧客参照->click();
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    QCOMPARE(f->txt顧客名->text(), choose ? u("カワイ楽器") : u("元の顧客"));
}

void TestLookupCallers::productScreen_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << true;
    QTest::newRow("closed") << false;
}

// The choice moves the grid to the chosen product's row and to the name column.
void TestLookupCallers::productScreen()
{
    QFETCH(bool, choose);
    auto* f = Show<syohin>("syohin");
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    g->setFocus();
    // Starts in the price column, so that both outcomes can be told apart: a choice goes to the
    // name column, closing leaves the cursor here.
    g->setCurrentCell(0, syohin::c単価);
    Opened seen;
    Expect(*env->rec, "ClsItemFind", seen, [&](QDialog* d) {
        if (choose)
            ChooseProduct(d, u("ワッシャー"));
        else
            key(Qt::Key_Escape);
    });
    click(f->cmd商品参照);
    QCOMPARE(seen.times, 1);
    QCOMPARE(seen.parent, f);
    QVERIFY(BackTo(f));
    if (choose) {
        QCOMPARE(g->value(syohin::cCode).toLongLong(), 56);
        // QCOMPARE wants both sides of one type, hence the cast of the column's enumerator.
        QCOMPARE(g->col(), int(syohin::c商品名));
    } else {
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->col(), int(syohin::c単価));
    }
}

// No answer is registered with Expect. Each screen is set to a known state, its lookup is
// triggered, and the state must be the same afterwards; the recorder is looked at once, at the
// end, for all the screens together.
void TestLookupCallers::withoutLibrariesNothingHappens()
{
    // Removed again when it goes out of scope, so it has to live as long as the lookups look into
    // it.
    QTemporaryDir empty;
    // Overrides the folder that init set up, and must come before the first lookup is tried.
    vk::com::SetLookupFolder(empty.path());
    Mitumori* est = esttest::openScreen();
    QVERIFY(est);
    est->cmb顧客名->setEditText(u("元の顧客"));
    est->Grid明細->setFocus();
    est->Grid明細->setCurrentCell(0, M::c商品名);
    QTest::keyClick(esttest::focused(), Qt::Key_F3);
    click(est->cmd商品);
    QTest::keyClick(esttest::focused(), Qt::Key_F4);
    click(est->cmd顧客参照);
    QCOMPARE(esttest::lineNames(est, 1), QString(""));
    QCOMPARE(est->cmb顧客名->currentText(), u("元の顧客"));

    auto* list = Show<MitumoriList>("MitumoriList");
    QVERIFY(list);
    list->cmb顧客名->setText(u("元の顧客"));
    screentest::keyOn(list, Qt::Key_F3);
    QCOMPARE(list->cmb顧客名->text(), u("元の顧客"));

    auto* hosyu = Show<Hosyu>("Hosyu");
    QVERIFY(hosyu);
    hosyu->txt顧客名->setText(u("元の顧客"));
    hosyu->cmd顧客参照->click();
    QCOMPARE(hosyu->txt顧客名->text(), u("元の顧客"));

    auto* prod = Show<syohin>("syohin");
    QVERIFY(prod);
    // Row 1 and not row 0, so that a grid falling back to its first row would be noticed.
    prod->Grid商品マスタ->setCurrentCell(1, syohin::c単価);
    click(prod->cmd商品参照);
    QCOMPARE(prod->Grid商品マスタ->currentRow(), 1);

    auto* cust = Show<Kokyaku>("Kokyaku");
    QVERIFY(cust);
    cust->Grid顧客一覧->setCurrentRow(1);
    screentest::keyOn(cust, Qt::Key_F3);
    QCOMPARE(cust->Grid顧客一覧->currentRow(), 1);

    // Doing nothing also means staying silent: neither a dialog nor a message may have come from
    // any of the calls above.
    QVERIFY(env->rec->modalKinds.isEmpty());
    QVERIFY(env->rec->messages.isEmpty());
}

QTEST_MAIN(TestLookupCallers)
#include "tst_lookupcallers.moc"
