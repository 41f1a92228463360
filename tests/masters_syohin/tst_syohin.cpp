// The product screen's grid on real files: opening, the class filter and
// count, register (question, empty names, new codes, one transaction),
// gross profit, the cell rules, delete of marked rows, keys, the product
// lookup and the print choice.
#include "common/SyohinFixture.h"
#include "support/ScreenTest.h"
#include "platform/com/ClassFactory.h"
#include "platform/report/Preview.h"

#include <QProgressBar>

using namespace syohintest;
using S = syohin;

// A product lookup that answers as configured and records its inputs.
class FakeItemFind : public QObject {
    Q_OBJECT
public:
    static inline QVariant code;
    static inline bool single = true;
    static inline QVariantMap inputs;
    Q_INVOKABLE void show()
    {
        for (const char* p : {"pcFrmStyle", "pc単数選択", "pc小数モード", "pcDataFileName", "pcアプリモード"})
            inputs[QString::fromUtf8(p)] = property(p);
    }
    Q_INVOKABLE void SetRetVal()
    {
        setProperty("pc単数選択", single);
        if (single)
            setProperty("pc商品コード", code);
    }
};

namespace {

// Five products of three classes (one with a quote in its class), codes up
// to 57, and the two code lists.
bool AddFive()
{
    return addProduct(40, "鉛筆", "文具", "本", 120, 80, 40, false, "えんぴつ") &&
           addProduct(57, "缶詰", "食品", "缶", 300, 0, 0, true, "かんづめ") &&
           addProduct(3, "ノート", "文具", "冊", 200, 150, 50) &&
           addProduct(12, "茶葉", "食品", "袋", 1500, 900, 600) &&
           addProduct(7, "マグ", "O'Neil", "個", 800, QVariant(), 0) && setCode("商品区分", "01", "食品") &&
           setCode("商品区分", "02", "文具") && setCode("商品区分", "03", "O'Neil") &&
           setCode("商品区分", "04", QVariant()) && setCode("単位", "05", "缶");
}

QStringList items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

}  // namespace

class TestSyohin : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromMenuListingAll();
    void classFilterAndCount_data();
    void classFilterAndCount();
    void registerAsksFirst_data();
    void registerAsksFirst();
    void registerWritesNamedRowsUnderFreeCodes();
    void newRowCodeAboveHiddenProducts();
    void failedRegisterWritesNothing();
    void grossProfit_data();
    void grossProfit();
    void unitPriceBound_data();
    void unitPriceBound();
    void refusedPriceStopsEveryCommand_data();
    void refusedPriceStopsEveryCommand();
    void marksByClickNotByTyping();
    void enterInNameMovesToUnit();
    void newUnitAndClassAreRegistered();
    void deleteMarked_data();
    void deleteMarked();
    void emptyGridKeysOnlyMoveTheFocus();
    void lookup_data();
    void lookup();
    void lookupWithoutLibraryDoesNothing();
    void printChoice();
    void menuEscAndClose();
};

void TestSyohin::init()
{
    EnvTest::init();
    PrnKubunTitle.clear();
    FakeItemFind::code = QVariant();
    FakeItemFind::single = true;
    FakeItemFind::inputs.clear();
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", [] { return new FakeItemFind; });
}

void TestSyohin::cleanup()
{
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", {});
    EnvTest::cleanup();
}

void TestSyohin::opensFromMenuListingAll()
{
    QVERIFY(AddFive());
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名) values (99, '前回の行')"));
    S* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("商品情報"));
    // Every product by name, with the stored values; the old rows are gone.
    QCOMPARE(listedNames(), QStringList({"ノート", "マグ", "缶詰", "茶葉", "鉛筆"}));
    QCOMPARE(workValue("缶詰", "code").toInt(), 57);
    QCOMPARE(workValue("缶詰", "非課税").toInt(), 1);
    QCOMPARE(workValue("茶葉", "粗利").toDouble(), 600.0);
    QCOMPARE(workValue("茶葉", "チェック").toInt(), 0);
    QCOMPARE(f->lbl登録数->text(), QString("5"));
    QVERIFY(!f->Pbar->isVisible());
    QVERIFY(!f->Cn商品詳細->isVisible());
    QVERIFY(!f->SelEnt->isVisible());
    // The class lists in code order (free entries left out); the filter is empty.
    QCOMPARE(items(f->cmb商品区分選択), QStringList({"食品", "文具", "O'Neil"}));
    QCOMPARE(f->cmb商品区分選択->text(), QString());
    QCOMPARE(vktest::WorkScalar("select count(*) from w商品マスタ商品区分").toInt(), 3);
    QVERIFY(items(f->cmb単位).contains("缶"));

    // The grid: headings, widths, formats, the hidden code, two parts.
    vk::grid::Grid* g = f->Grid商品マスタ;
    QCOMPARE(g->column(S::c商品名).caption, QString("品　　　　名"));
    QCOMPARE(g->column(S::c商品名).widthTwips, 5130);
    QCOMPARE(g->column(S::c単価).numberFormat, QString("#,###"));
    QCOMPARE(g->column(S::c粗利).caption, QString("粗利"));
    QCOMPARE(g->column(S::c非課税).widthTwips, 930);
    QVERIFY(!g->column(S::cCode).visible);
    QVERIFY(g->column(S::cチェック).checkBox && g->column(S::c非課税).checkBox);
    QCOMPARE(g->frozenColumns(), QList<int>({S::cチェック, S::c商品名}));
    QCOMPARE(g->col(), int(S::c商品名));
    // A zero price shows as an empty cell; thousands are grouped.
    QCOMPARE(g->text(S::c単価), QString("200"));
    g->setCurrentRow(3);
    QCOMPARE(g->text(S::c単価), QString("1,500"));
    g->setCurrentRow(2);
    QCOMPARE(g->text(S::c仕入単価), QString());
    // An add-new row follows the last product.
    QCOMPARE(g->rowCount(), 6);

    // Shown again: brought forward, not loaded again.
    child<QPushButton>(vk::Forms::get("FrmMainMenu"), "cmd商品情報")->click();
    QCOMPARE(loadedCount("syohin"), 1);
}

void TestSyohin::classFilterAndCount_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("count");
    QTest::newRow("all") << "" << QStringList{"ノート", "マグ", "缶詰", "茶葉", "鉛筆"} << "5";
    QTest::newRow("one class") << "文具" << QStringList{"ノート", "鉛筆"} << "2 / 5";
    QTest::newRow("quote in the class") << "O'Neil" << QStringList{"マグ"} << "1 / 5";
    QTest::newRow("class without products") << "雑貨" << QStringList{} << "0 / 5";
}

void TestSyohin::classFilterAndCount()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QFETCH(QString, count);
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    f->cmb商品区分選択->setText(filter);
    f->cmd読込->click();
    QCOMPARE(listedNames(), names);
    QCOMPARE(f->lbl登録数->text(), count);
    QCOMPARE(f->Grid商品マスタ->rowCount(), names.size() + 1);
    QVERIFY(!f->Pbar->isVisible());
    QVERIFY(env->rec->messages.isEmpty());
}

void TestSyohin::registerAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the grid") << int(vk::dlg::vbNo);
    QTest::newRow("Yes writes and reads again") << int(vk::dlg::vbYes);
}

void TestSyohin::registerAsksFirst()
{
    QFETCH(int, answer);
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    // An edit of a listed product and a new product typed on the add-new row.
    typeCell(g, 0, S::c商品名, "ノートA");
    typeCell(g, 5, S::c商品名, "ボールペン");
    typeCell(g, 5, S::c単価, "150");
    QCOMPARE(workValue("ボールペン", "code").toInt(), 58);
    env->rec->answers = {answer};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(env->rec->messages.size(), 1);
    const auto& q = env->rec->messages.first();
    QCOMPARE(q.text, QString("商品マスタ を登録します。よろしいですか"));
    QCOMPARE(q.title, QString("登録の確認"));
    QCOMPARE(q.defaultAnswer(), int(vk::dlg::vbYes));
    if (answer == vk::dlg::vbNo) {
        // Nothing written, nothing read again: the edits stay in the grid.
        QCOMPARE(storedValue(3, "商品名").toString(), QString("ノート"));
        QCOMPARE(productCount(), 5);
        QCOMPARE(listedNames(), QStringList({"ノートA", "マグ", "缶詰", "茶葉", "鉛筆", "ボールペン"}));
        return;
    }
    QCOMPARE(storedValue(3, "商品名").toString(), QString("ノートA"));
    QCOMPARE(storedValue(58, "商品名").toString(), QString("ボールペン"));
    QCOMPARE(storedValue(58, "単価").toDouble(), 150.0);
    QCOMPARE(productCount(), 6);
    // Read again in name order; the progress bar is gone.
    QCOMPARE(listedNames(), QStringList({"ノートA", "ボールペン", "マグ", "缶詰", "茶葉", "鉛筆"}));
    QVERIFY(!f->Pbar->isVisible());
}

void TestSyohin::registerWritesNamedRowsUnderFreeCodes()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    // Rows the grid holds besides the listed ones: a price without a name,
    // a name of blanks, a listed product whose name was emptied, and two
    // named rows that have no code yet.
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名, 単価) values (0, null, 500)"));
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名, 単価) values (0, '   ', 600)"));
    QVERIFY(vktest::WorkExec("update w商品マスタ set 商品名 = '' where code = 12"));
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名, 単価) values (0, '新A', 10)"));
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名, 単価) values (null, '新B', 20)"));
    f->Grid商品マスタ->refresh();
    f->cmd登録->click();
    QCOMPARE(env->rec->messages.size(), 1);
    // No product 0, no product without a name; the emptied one keeps its
    // name; each new row adds a product of its own.
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ where code = 0").toInt(), 0);
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ where trim(coalesce(商品名, '')) = ''").toInt(), 0);
    QCOMPARE(storedValue(12, "商品名").toString(), QString("茶葉"));
    QCOMPARE(storedValue(58, "商品名").toString(), QString("新A"));
    QCOMPARE(storedValue(59, "商品名").toString(), QString("新B"));
    QCOMPARE(productCount(), 7);
}

void TestSyohin::newRowCodeAboveHiddenProducts()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    // Products up to 57 stored, the filtered list shows codes up to 40.
    f->cmb商品区分選択->setText("文具");
    f->cmd読込->click();
    QCOMPARE(listedNames(), QStringList({"ノート", "鉛筆"}));
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 2, S::c商品名, "消しゴム");
    QCOMPARE(workValue("消しゴム", "code").toInt(), 58);
    // A second new row takes the next code; an edited row keeps its own.
    typeCell(g, 3, S::c商品名, "定規");
    QCOMPARE(workValue("定規", "code").toInt(), 59);
    typeCell(g, 0, S::c商品名, "ノート大");
    QCOMPARE(workValue("ノート大", "code").toInt(), 3);
    f->cmd登録->click();
    QCOMPARE(storedValue(58, "商品名").toString(), QString("消しゴム"));
    QCOMPARE(storedValue(57, "商品名").toString(), QString("缶詰"));  // the hidden product is untouched
    QCOMPARE(productCount(), 7);
    QCOMPARE(listedNames(), QStringList({"ノート大", "鉛筆"}));  // the filter still applies
}

void TestSyohin::failedRegisterWritesNothing()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 0, S::c商品名, "ノート改");
    typeCell(g, 5, S::c商品名, "だめな品");
    QVERIFY(vktest::DataExec("create trigger refuse before insert on 商品マスタ when new.商品名 = 'だめな品' "
                             "begin select raise(abort, 'refused'); end"));
    env->rec->answers = {vk::dlg::vbYes};
    f->cmd登録->click();
    QCOMPARE(env->rec->messages.size(), 2);
    QCOMPARE(env->rec->messages.last().title, QString("データベースエラー"));
    QVERIFY(env->rec->messages.last().text.startsWith("商品マスタを登録できませんでした。"));
    // All or nothing: the edit written before the failing row is rolled back,
    // and the grid keeps both rows for another try.
    QCOMPARE(storedValue(3, "商品名").toString(), QString("ノート"));
    QCOMPARE(productCount(), 5);
    QCOMPARE(listedNames(), QStringList({"ノート改", "マグ", "缶詰", "茶葉", "鉛筆", "だめな品"}));
    QVERIFY(!f->Pbar->isVisible());
}

void TestSyohin::grossProfit_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QVariant>("shown");   // 粗利 in the grid after the edits
    QTest::addColumn<QVariant>("stored");  // 粗利 written by the register
    // The row starts with 単価 1, no 仕入単価 and 粗利 77; 単価 is typed first.
    QTest::newRow("price and cost") << "1200" << "850" << QVariant(350.0) << QVariant(350.0);
    QTest::newRow("cost 0") << "1200" << "0" << QVariant(0.0) << QVariant(0.0);
    QTest::newRow("no cost: left alone, stored 0") << "1200" << "" << QVariant(77.0) << QVariant(0.0);
    QTest::newRow("no price counts as 0") << "" << "800" << QVariant(-800.0) << QVariant(-800.0);
    QTest::newRow("decimals exactly") << "100.1" << "0.3" << QVariant(99.8) << QVariant(99.8);
}

void TestSyohin::grossProfit()
{
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, stored);
    QVERIFY(addProduct(5, "品", {}, {}, 1, QVariant(), 77));
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    // Typed as a person would; a cell typed over and rubbed out is emptied.
    for (auto [col, text] : {std::pair{int(S::c単価), price}, std::pair{int(S::c仕入単価), cost}}) {
        if (!text.isEmpty()) {
            typeCell(g, 0, col, text);
            continue;
        }
        g->setFocus();
        g->setCurrentCell(0, col);
        typeText(g->focusTarget(), "9");
        QTest::keyClick(g->focusTarget(), Qt::Key_Backspace);
        QTest::keyClick(g->focusTarget(), Qt::Key_Tab);
    }
    QCOMPARE(workValue("品", "粗利").toDouble(), shown.toDouble());
    f->cmd登録->click();
    QCOMPARE(storedValue(5, "粗利").toDouble(), stored.toDouble());
    QCOMPARE(storedValue(5, "単価").isNull(), price.isEmpty());
}

void TestSyohin::unitPriceBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("kept");
    QTest::newRow("the bound itself") << "999999999.99" << 999999999.99;
    QTest::newRow("above") << "1000000000" << 0.0;
    QTest::newRow("below") << "-1000000000" << 0.0;
}

void TestSyohin::unitPriceBound()
{
    QFETCH(QString, typed);
    QFETCH(double, kept);
    QVERIFY(addProduct(5, "品", {}, {}, 1, 0, 0));
    S* f = openScreen();
    QVERIFY(f);
    typeCell(f->Grid商品マスタ, 0, S::c単価, typed);
    QCOMPARE(workValue("品", "単価").toDouble(), kept);
    // The purchase price has no such bound.
    typeCell(f->Grid商品マスタ, 0, S::c仕入単価, "1000000000");
    QCOMPARE(workValue("品", "仕入単価").toDouble(), 1e9);
}

void TestSyohin::refusedPriceStopsEveryCommand_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");  // as the warning names it
    QTest::newRow("単価 5OO") << int(S::c単価) << "5OO" << "単価";
    QTest::newRow("単価 full-width ５ＯＯ") << int(S::c単価) << "５ＯＯ" << "単価";
    QTest::newRow("仕入単価 abc") << int(S::c仕入単価) << "abc" << "仕入単価";
    QTest::newRow("仕入単価 full-width ａｂｃ") << int(S::c仕入単価) << "ａｂｃ" << "仕入単価";
}

// Letters in a price cell are refused where they are typed, with a warning;
// every command then stops at the cell and says so again, never asks,
// writes, prints or opens anything; the price is never stored as another.
void TestSyohin::refusedPriceStopsEveryCommand()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    const QString warning = column + "が数値ではありません。数値を指定してください";
    auto& rec = *env->rec;
    typeCell(g, 0, col, typed, Qt::Key_Return);  // ノート, 200 / 150
    QVERIFY(g->editActive());
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.last().text, warning);
    QCOMPARE(rec.last().icon(), int(vk::dlg::vbExclamation));
    const Qt::Key keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};
    int said = 1;
    for (Qt::Key k : keys) {
        QTest::keyClick(g->focusTarget(), k);
        QCOMPARE(rec.messages.size(), ++said);
        QCOMPARE(rec.last().text, warning);
        QVERIFY(g->editActive());
    }
    for (vk::input::CmdButton* b : {f->cmd登録, f->cmd削除, f->cmd印刷, f->cmd詳細, f->cmd新規, f->cmdクリア}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(rec.messages.size(), ++said);
        QCOMPARE(rec.last().text, warning);
    }
    // Nothing was asked, opened or shown but the warnings; the cell keeps
    // what was typed and the focus.
    QVERIFY(!f->Cn商品詳細->isVisible());
    QVERIFY(!f->SelEnt->isVisible());
    QVERIFY(!vk::Forms::get("FrmMainMenu")->isActiveWindow());
    QVERIFY(FakeItemFind::inputs.isEmpty());
    QCOMPARE(g->editText(), typed);
    QVERIFY(within(g));
    QCOMPARE(storedValue(3, "単価").toDouble(), 200.0);
    QCOMPARE(storedValue(3, "仕入単価").toDouble(), 150.0);
    // Mended, F5 registers the price typed.
    g->setEditText("180");
    env->rec->answers = {vk::dlg::vbYes};
    QTest::keyClick(g->focusTarget(), Qt::Key_F5);
    QCOMPARE(rec.last().text, QString("商品マスタ を登録します。よろしいですか"));
    QCOMPARE(storedValue(3, col == S::c単価 ? "単価" : "仕入単価").toDouble(), 180.0);
}

void TestSyohin::marksByClickNotByTyping()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    for (int col : {int(S::cチェック), int(S::c非課税)}) {
        const QString field = col == S::cチェック ? "チェック" : "非課税";
        g->setFocus();
        g->setCurrentCell(1, col);
        typeText(g->focusTarget(), "1");
        QTest::keyClick(g->focusTarget(), Qt::Key_Tab);
        QCOMPARE(workValue("マグ", field).toInt(), 0);
        clickCell(g, 1, col);
        QVERIFY(vk::isTrue(workValue("マグ", field)));
        clickCell(g, 1, col);
        QCOMPARE(workValue("マグ", field).toInt(), 0);
    }
    // A value other than True or False that reaches a check cell becomes False.
    QVERIFY(vktest::WorkExec("update w商品マスタ set チェック = 5 where 商品名 = 'マグ'"));
    g->refresh();
    g->setCurrentCell(1, S::c商品名);
    bool cancel = false;
    g->onBeforeColUpdate(S::cチェック, QVariant(), cancel);
    QVERIFY(cancel);
    QCOMPARE(workValue("マグ", "チェック").toInt(), 0);
}

void TestSyohin::enterInNameMovesToUnit()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 1, S::c商品名, "マグ大", Qt::Key_Return);
    QCOMPARE(g->col(), int(S::c単位));
    QCOMPARE(g->split(), 1);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(workValue("マグ大", "code").toInt(), 7);
    // Enter elsewhere goes on to the next column.
    QTest::keyClick(g->focusTarget(), Qt::Key_Return);
    QCOMPARE(g->col(), int(S::c単価));
}

void TestSyohin::newUnitAndClassAreRegistered()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    f->cmb商品区分選択->setText("文具");
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 0, S::c単位, "ダース");
    QCOMPARE(vktest::Scalar("select 表示順 from コードマスタ where kcode = '単位' and sname = 'ダース'").toInt(), 99);
    QVERIFY(items(f->cmb単位).contains("ダース"));
    QCOMPARE(vktest::WorkScalar("select count(*) from w商品マスタ単位 where sname = 'ダース'").toInt(), 1);
    // A new class fills the first free entry (04) and rebuilds the class
    // lists, which empties the filter box.
    typeCell(g, 0, S::c商品区分, "雑貨");
    QCOMPARE(vktest::Scalar("select code from コードマスタ where kcode = '商品区分' and sname = '雑貨'").toString(),
             QString("04"));
    QCOMPARE(items(f->cmb商品区分選択), QStringList({"食品", "文具", "O'Neil", "雑貨"}));
    QCOMPARE(f->cmb商品区分選択->text(), QString());
    // A known text registers nothing new.
    typeCell(g, 1, S::c商品区分, "食品");
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '商品区分' and sname = '食品'").toInt(), 1);
}

void TestSyohin::deleteMarked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("mark");
    QTest::newRow("Yes") << int(vk::dlg::vbYes) << true;
    QTest::newRow("No") << int(vk::dlg::vbNo) << true;
    QTest::newRow("nothing marked") << int(vk::dlg::vbYes) << false;
}

void TestSyohin::deleteMarked()
{
    QFETCH(int, answer);
    QFETCH(bool, mark);
    QVERIFY(AddFive());
    QVERIFY(addProduct(8, "茶葉", "食品", "袋", 1000));  // a second product of the same name
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 6, S::c商品名, "未登録");  // a new row, marked too
    int tea12 = -1;
    for (int r = 0; r < f->dat商品一覧->rows(); ++r)
        if (f->dat商品一覧->value(r, S::cCode).toInt() == 12)
            tea12 = r;
    QCOMPARE(f->dat商品一覧->value(tea12, S::c商品名).toString(), QString("茶葉"));
    if (mark) {
        clickCell(g, tea12, S::cチェック);
        clickCell(g, 6, S::cチェック);
    }
    env->rec->answers = {answer};
    g->setCurrentCell(2, S::c単価);
    keyOn(f, Qt::Key_F6);
    QCOMPARE(env->rec->messages.size(), mark ? 1 : 0);
    if (mark) {
        QCOMPARE(env->rec->last().text, QString("指定されたデータ を削除します。よろしいですか"));
        QCOMPARE(env->rec->last().defaultAnswer(), int(vk::dlg::vbNo));
    }
    if (mark && answer == vk::dlg::vbYes) {
        // Only the marked product of the two of that name.
        QVERIFY(storedValue(12, "商品名").isNull());
        QCOMPARE(storedValue(8, "商品名").toString(), QString("茶葉"));
        QCOMPARE(productCount(), 5);
        QCOMPARE(listedNames(), QStringList({"ノート", "マグ", "缶詰", "茶葉", "鉛筆"}));
        QCOMPARE(f->lbl登録数->text(), QString("5"));
    } else {
        QCOMPARE(productCount(), 6);
        QCOMPARE(listedNames().size(), 7);
        // A No leaves the marks set.
        QCOMPARE(vktest::WorkScalar("select count(*) from w商品マスタ where チェック <> 0").toInt(), mark ? 2 : 0);
    }
    QCOMPARE(g->col(), int(S::c商品名));
    QVERIFY(within(g));
}

void TestSyohin::emptyGridKeysOnlyMoveTheFocus()
{
    S* f = openScreen();
    QVERIFY(f);
    QCOMPARE(f->lbl登録数->text(), QString("0"));
    f->Grid商品マスタ->setFocus();
    keyOn(f, Qt::Key_F5);
    QVERIFY(within(f->cmd読込));
    f->Grid商品マスタ->setFocus();
    f->Grid商品マスタ->setCurrentRow(f->Grid商品マスタ->rowCount());  // no current row
    keyOn(f, Qt::Key_F6);
    QVERIFY(within(f->cmd読込));
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(productCount(), 0);
}

void TestSyohin::lookup_data()
{
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<int>("row");  // -1: after the last row; -2: the current cell stays
    QTest::newRow("found") << QVariant("12") << true << "" << "単価" << 3;
    QTest::newRow("closed without a choice") << QVariant() << true << "" << "しない" << -2;
    QTest::newRow("hidden by the filter") << QVariant("12") << true << "文具" << "数量＋単価" << -1;
    QTest::newRow("switched to multiple choice") << QVariant("12") << false << "" << "数量" << -1;
}

void TestSyohin::lookup()
{
    QFETCH(QVariant, code);
    QFETCH(bool, single);
    QFETCH(QString, filter);
    QFETCH(QString, decimals);
    QFETCH(int, row);
    QVERIFY(AddFive());
    QVERIFY(setSetting("小数使用", decimals));
    S* f = openScreen();
    QVERIFY(f);
    f->cmb商品区分選択->setText(filter);
    f->cmd読込->click();
    FakeItemFind::code = code;
    FakeItemFind::single = single;
    vk::grid::Grid* g = f->Grid商品マスタ;
    g->setCurrentCell(1, S::c単価);
    f->cmb商品区分選択->setFocus();
    keyOn(f, Qt::Key_F3);
    QCOMPARE(FakeItemFind::inputs.value("pcFrmStyle").toInt(), 0);
    QCOMPARE(FakeItemFind::inputs.value("pc単数選択").toBool(), true);
    QCOMPARE(FakeItemFind::inputs.value("pc小数モード").toBool(), decimals == "単価" || decimals == "数量＋単価");
    QCOMPARE(FakeItemFind::inputs.value("pcDataFileName").toString(), DataFile);
    QCOMPARE(FakeItemFind::inputs.value("pcアプリモード").toString(), QString("VOA"));
    if (row == -2) {
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->col(), int(S::c単価));
        QVERIFY(within(f->cmb商品区分選択));
        return;
    }
    QCOMPARE(g->currentRow(), row);
    if (row < 0)
        QVERIFY(g->eof());
    QCOMPARE(g->col(), int(S::c商品名));
    QVERIFY(within(g));
}

void TestSyohin::lookupWithoutLibraryDoesNothing()
{
    QVERIFY(AddFive());
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", {});
    vk::com::SetLookupFolder(env->data->dir());  // no library there
    S* f = openScreen();
    QVERIFY(f);
    f->Grid商品マスタ->setCurrentCell(2, S::c単価);
    f->cmd商品参照->click();
    QCOMPARE(f->Grid商品マスタ->currentRow(), 2);
    QCOMPARE(f->Grid商品マスタ->col(), int(S::c単価));
    vk::com::SetLookupFolder({});
}

void TestSyohin::printChoice()
{
    QVERIFY(AddFive());
    S* f = openScreen();
    QVERIFY(f);
    f->cmb商品区分選択->setText("食品");
    f->cmd読込->click();
    typeCell(f->Grid商品マスタ, 0, S::c商品名, "缶詰(未登録の名前)");
    vk::rpt::Document shown;
    env->rec->modalHandlers.push_back({"preview", [&](QDialog* d) {
                                           if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(d))
                                               shown = pv->document();
                                           return int(QDialog::Rejected);
                                       }});
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");
    env->rec->modalHandlers.push_back({"printer", vktest::PrintToPdf(out)});
    // F7 shows the choice; its cancel does nothing more.
    keyOn(f, Qt::Key_F7);
    QVERIFY(f->SelEnt->isVisible());
    QVERIFY(within(f->cmd印刷サブ[0]));
    f->cmd印刷サブ[2]->click();
    QVERIFY(!f->SelEnt->isVisible());
    QVERIFY(env->rec->modalKinds.isEmpty());

    f->cmd印刷->click();
    f->cmd印刷サブ[1]->click();
    QVERIFY(!f->SelEnt->isVisible());
    QCOMPARE(env->rec->modalKinds, QStringList({"preview"}));
    QCOMPARE(PrnKubunTitle, QString("食品"));
    QCOMPARE(shown.text(0, "txt商品区分"), QString("食品"));
    QStringList names;
    for (const auto* it : shown.pages[0].findAll("txt名称"))
        names << it->text;
    QCOMPARE(names, QStringList({"缶詰(未登録の名前)", "茶葉"}));  // the grid as it stands

    // The header names the class of the rows listed, also when the filter
    // box no longer shows it: the detail panel refills the class lists,
    // which empties the box, and the list stays as it was read.
    f->cmd詳細->click();
    f->cmd詳細閉じる->click();
    QCOMPARE(f->cmb商品区分選択->text(), QString());
    f->cmd印刷->click();
    f->cmd印刷サブ[0]->click();
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
    QCOMPARE(PrnKubunTitle, QString("食品"));
    // Read again without a class: every product, no class in the header.
    f->cmd読込->click();
    f->cmd印刷->click();
    f->cmd印刷サブ[1]->click();
    QCOMPARE(PrnKubunTitle, QString());
    QCOMPARE(shown.text(0, "txt商品区分"), QString());
    QVERIFY(QFileInfo(out).size() > 0);
    QVERIFY(env->rec->messages.isEmpty());
}

void TestSyohin::menuEscAndClose()
{
    S* f = openScreen();
    QVERIFY(f);
    keyOn(f, Qt::Key_F2);
    auto* menu = vk::Forms::get("FrmMainMenu");
    QVERIFY(menu->isVisible());
    QVERIFY(vk::Forms::get("syohin"));
    QVERIFY(!f->Grid商品マスタ->editActive());  // F2 does not reach the grid

    const QString fault = CheckEscAndClose([] { return openScreen(); }, "syohin");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestSyohin)
#include "tst_syohin.moc"
