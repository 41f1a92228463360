// The product screen's detail panel on real files: opening empty or on a
// grid row, the first and the second save, saves that keep unregistered grid
// edits, the refused empty name, the price leave step, the lists' leave and
// Enter steps, and the keys while the panel is open.
#include "common/SyohinFixture.h"
#include "support/ScreenTest.h"

#include <QCheckBox>

using namespace syohintest;
using S = syohin;

namespace {

bool AddThree()
{
    return addProduct(3, "ノート", "文具", "冊", 200, 150, 50, false, "のーと") &&
           addProduct(57, "缶詰", "食品", "缶", 300, 0, 0, true, "かんづめ") &&
           addProduct(40, "鉛筆", "文具", "本", 120, 80, 40) && setCode("商品区分", "01", "食品") &&
           setCode("商品区分", "02", "文具");
}

// Fills the panel's boxes as a person would, field by field with Enter.
void fillPanel(S* f, const QString& name, const QString& cls, const QString& unit, const QString& price,
               const QString& cost)
{
    f->txt品名->setFocus();
    f->txt品名->selectAll();
    typeText(f->txt品名, name);
    QTest::keyClick(f->txt品名, Qt::Key_Return);
    QVERIFY(within(f->cmb商品区分));
    f->cmb商品区分->lineEdit()->selectAll();
    typeText(f->cmb商品区分->lineEdit(), cls);
    QTest::keyClick(f->cmb商品区分->lineEdit(), Qt::Key_Return);
    QVERIFY(within(f->cmb単位));
    f->cmb単位->lineEdit()->selectAll();
    typeText(f->cmb単位->lineEdit(), unit);
    QTest::keyClick(f->cmb単位->lineEdit(), Qt::Key_Return);
    QVERIFY(within(f->num単価));
    f->num単価->selectAll();
    typeText(f->num単価, price);
    QTest::keyClick(f->num単価, Qt::Key_Return);
    QVERIFY(within(f->num仕入単価));
    f->num仕入単価->selectAll();
    typeText(f->num仕入単価, cost);
    QTest::keyClick(f->num仕入単価, Qt::Key_Return);
}

}  // namespace

class TestSyohinDetail : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void init();
    void opensEmptyOrOnTheRow_data();
    void opensEmptyOrOnTheRow();
    void firstAndSecondSave();
    void saveKeepsUnregisteredGridEdits();
    void saveOnGridRows_data();
    void saveOnGridRows();
    void saveOutsideTheFilter();
    void emptyNameIsRefused();
    void priceLeaveStep_data();
    void priceLeaveStep();
    void priceTypedThenSaved_data();
    void priceTypedThenSaved();
    void refusedPriceStopsEveryCommand_data();
    void refusedPriceStopsEveryCommand();
    void listsRegisterOnLeave();
    void keysWhileOpen();
};

void TestSyohinDetail::init()
{
    EnvTest::init();
    PrnKubunTitle.clear();
}

void TestSyohinDetail::opensEmptyOrOnTheRow_data()
{
    QTest::addColumn<int>("row");  // -1: 新規
    QTest::addColumn<QString>("name");
    QTest::newRow("新規") << -1 << "";
    QTest::newRow("詳細 on a product, unregistered edit included") << 0 << "ノート(改)";
    QTest::newRow("詳細 on the add-new line") << 3 << "";
}

void TestSyohinDetail::opensEmptyOrOnTheRow()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    QVERIFY(!f->Cn商品詳細->isVisible());
    typeCell(f->Grid商品マスタ, 0, S::c商品名, "ノート(改)");
    // Something left from an earlier use is emptied first.
    f->cmd新規->click();
    f->num仕入単価->setValue(5);
    f->chk非課税->setChecked(true);
    f->cmd詳細閉じる->click();
    QVERIFY(!f->Cn商品詳細->isVisible());
    if (row < 0) {
        f->cmd新規->click();
    } else {
        f->Grid商品マスタ->setCurrentCell(row, S::c単価);
        keyOn(f, Qt::Key_F8);
    }
    QVERIFY(f->Cn商品詳細->isVisible());
    QVERIFY(within(f->txt品名));
    QCOMPARE(f->txt品名->text(), name);
    if (name.isEmpty()) {
        QVERIFY(f->numCode->isEmpty());
        QVERIFY(f->num仕入単価->isEmpty());
        QVERIFY(!f->chk非課税->isChecked());
        QCOMPARE(f->cmb単位->text(), QString());
        return;
    }
    QCOMPARE(f->numCode->value().toInt(), 3);
    QVERIFY(!f->numCode->isVisible());
    QCOMPARE(f->cmb商品区分->text(), QString("文具"));
    QCOMPARE(f->cmb単位->text(), QString("冊"));
    QCOMPARE(f->num単価->value().toDouble(), 200.0);
    QCOMPARE(f->num仕入単価->value().toDouble(), 150.0);
    QCOMPARE(f->num粗利->value().toDouble(), 50.0);
    QCOMPARE(f->txtふりがな->text(), QString("のーと"));
    QVERIFY(!f->chk非課税->isChecked());
    // The class list is the code list's.
    QCOMPARE(f->cmb商品区分->count(), 2);
}

void TestSyohinDetail::firstAndSecondSave()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    f->cmd新規->click();
    fillPanel(f, "消しゴム", "文具", "個", "80", "30");
    QCOMPARE(f->num粗利->value().toDouble(), 50.0);
    f->chk非課税->setChecked(true);
    f->cmd詳細登録->click();
    QVERIFY(env->rec->messages.isEmpty());  // asks nothing, says nothing
    QCOMPARE(storedValue(58, "商品名").toString(), QString("消しゴム"));
    QCOMPARE(storedValue(58, "粗利").toDouble(), 50.0);
    QCOMPARE(storedValue(58, "非課税").toInt(), 1);
    // The panel now holds the product's code; it stays open.
    QCOMPARE(f->numCode->value().toInt(), 58);
    QVERIFY(f->Cn商品詳細->isVisible());
    // The grid lists it and stands on it.
    QCOMPARE(workValue("消しゴム", "code").toInt(), 58);
    QCOMPARE(f->Grid商品マスタ->value(S::cCode).toInt(), 58);
    QCOMPARE(f->Grid商品マスタ->col(), int(S::c商品名));
    QCOMPARE(f->lbl登録数->text(), QString("4"));

    // The second save changes that product; nothing is added.
    f->num単価->setFocus();
    f->num単価->selectAll();
    typeText(f->num単価, "100");
    QTest::keyClick(f->num単価, Qt::Key_Tab);
    QCOMPARE(f->num粗利->value().toDouble(), 70.0);
    f->cmd詳細登録->click();
    QCOMPARE(productCount(), 4);
    QCOMPARE(storedValue(58, "単価").toDouble(), 100.0);
    QCOMPARE(storedValue(58, "粗利").toDouble(), 70.0);
    QCOMPARE(vktest::WorkScalar("select count(*) from w商品マスタ where code = 58").toInt(), 1);
    QCOMPARE(workValue("消しゴム", "単価").toDouble(), 100.0);
    // The unit entered is now in the code list.
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname = '個'").toInt(), 1);
}

void TestSyohinDetail::saveKeepsUnregisteredGridEdits()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    // Unregistered grid work: an edited product and a new row with its code.
    typeCell(g, 0, S::c単価, "999");
    typeCell(g, 3, S::c商品名, "定規");
    QCOMPARE(workValue("定規", "code").toInt(), 58);
    // A new product from the panel takes a code above the grid's new row.
    f->cmd新規->click();
    fillPanel(f, "分度器", "文具", "個", "150", "");
    f->cmd詳細登録->click();
    QCOMPARE(storedValue(59, "商品名").toString(), QString("分度器"));
    QVERIFY(storedValue(58, "商品名").isNull());
    // The grid keeps what was typed; the register then writes both rows
    // and the panel's product under their own codes.
    QCOMPARE(workValue("ノート", "単価").toDouble(), 999.0);
    QCOMPARE(workValue("定規", "code").toInt(), 58);
    QCOMPARE(listedNames(), QStringList({"ノート", "缶詰", "鉛筆", "定規", "分度器"}));
    f->cmd詳細閉じる->click();
    QVERIFY(within(g));
    f->cmd登録->click();
    QCOMPARE(storedValue(3, "単価").toDouble(), 999.0);
    QCOMPARE(storedValue(58, "商品名").toString(), QString("定規"));
    QCOMPARE(storedValue(59, "商品名").toString(), QString("分度器"));
    QCOMPARE(productCount(), 5);
}

void TestSyohinDetail::saveOnGridRows_data()
{
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<int>("code");  // the product saved
    QTest::addColumn<int>("count");
    QTest::newRow("stored product: edited under its code") << "鉛筆" << 40 << 3;
    QTest::newRow("grid row with a code, never registered: added under it") << "定規" << 58 << 4;
    QTest::newRow("row with code 0: a new code") << "コード0" << 59 << 4;
}

void TestSyohinDetail::saveOnGridRows()
{
    QFETCH(QString, rowName);
    QFETCH(int, code);
    QFETCH(int, count);
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    vk::grid::Grid* g = f->Grid商品マスタ;
    typeCell(g, 3, S::c商品名, "定規");
    QVERIFY(vktest::WorkExec("insert into w商品マスタ (code, 商品名) values (0, 'コード0')"));
    g->refresh();
    g->setCurrentRow(listedNames().indexOf(rowName));
    f->cmd詳細->click();
    QCOMPARE(f->txt品名->text(), rowName);
    f->txt品名->setText(rowName + "X");
    f->cmd詳細登録->click();
    QCOMPARE(storedValue(code, "商品名").toString(), rowName + "X");
    QCOMPARE(productCount(), count);
    QCOMPARE(f->numCode->value().toInt(), code);
    QCOMPARE(g->value(S::c商品名).toString(), rowName + "X");
    QCOMPARE(vktest::WorkScalar("select count(*) from w商品マスタ where code = ?", {code}).toInt(), 1);
}

void TestSyohinDetail::saveOutsideTheFilter()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    f->cmb商品区分選択->setText("文具");
    f->cmd読込->click();
    QCOMPARE(f->lbl登録数->text(), QString("2 / 3"));
    f->cmd新規->click();
    fillPanel(f, "乾パン", "食品", "缶", "500", "");
    f->cmd詳細登録->click();
    QCOMPARE(storedValue(58, "商品名").toString(), QString("乾パン"));
    // Not of the listed class: not listed, the cursor after the last row.
    QCOMPARE(listedNames(), QStringList({"ノート", "鉛筆"}));
    QVERIFY(f->Grid商品マスタ->eof());
    QCOMPARE(f->lbl登録数->text(), QString("2 / 4"));
    // One of the listed class joins the list at its end.
    f->cmd新規->click();
    fillPanel(f, "下敷き", "文具", "枚", "90", "");
    f->cmd詳細登録->click();
    QCOMPARE(listedNames(), QStringList({"ノート", "鉛筆", "下敷き"}));
    QCOMPARE(f->Grid商品マスタ->currentRow(), 2);
}

void TestSyohinDetail::emptyNameIsRefused()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    f->cmd新規->click();
    f->txt品名->setText("   ");
    f->num単価->setValue(100);
    f->cmd詳細登録->click();
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("入力必須項目が空白です。"));
    QCOMPARE(productCount(), 3);
    QVERIFY(within(f->txt品名));
    QCOMPARE(f->num単価->value().toInt(), 100);  // nothing lost
}

void TestSyohinDetail::priceLeaveStep_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QVariant>("profit");  // Null: left as it was (12)
    QTest::newRow("1200 / 850") << "1200" << "850" << QVariant(350.0);
    QTest::newRow("1200 / 0") << "1200" << "0" << QVariant(0.0);
    QTest::newRow("1200 / empty: left") << "1200" << "" << QVariant();
    QTest::newRow("empty / 800: the price counts as 0") << "" << "800" << QVariant(-800.0);
}

void TestSyohinDetail::priceLeaveStep()
{
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(QVariant, profit);
    S* f = openScreen();
    QVERIFY(f);
    f->cmd新規->click();
    f->num粗利->setValue(12);
    fillPanel(f, "品", "", "", price, cost);
    QCOMPARE(f->num粗利->value().toDouble(), profit.isNull() ? 12.0 : profit.toDouble());
    // Saved as the box stands.
    f->cmd詳細登録->click();
    QCOMPARE(storedValue(1, "粗利").toDouble(), profit.isNull() ? 12.0 : profit.toDouble());
    QCOMPARE(storedValue(1, "仕入単価").isNull(), cost.isEmpty());
}

void TestSyohinDetail::priceTypedThenSaved_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F5") << true;
    QTest::newRow("click on 登録") << false;
}

// A price typed and saved at once: the box's leave step sets the gross
// profit first, whichever way the save is asked for.
void TestSyohinDetail::priceTypedThenSaved()
{
    QFETCH(bool, byKey);
    QVERIFY(addProduct(3, "ノート", "文具", "冊", 1000, 600, 400));
    S* f = openScreen();
    QVERIFY(f);
    f->Grid商品マスタ->setCurrentCell(0, S::c商品名);
    QTest::mouseClick(f->cmd詳細, Qt::LeftButton);
    QCOMPARE(f->num粗利->value().toDouble(), 400.0);
    f->num単価->setFocus();
    f->num単価->selectAll();
    typeText(f->num単価, "1500");
    if (byKey)
        keyOn(f, Qt::Key_F5);
    else
        QTest::mouseClick(f->cmd詳細登録, Qt::LeftButton);
    QCOMPARE(storedValue(3, "単価").toDouble(), 1500.0);
    QCOMPARE(storedValue(3, "粗利").toDouble(), 900.0);
}

void TestSyohinDetail::refusedPriceStopsEveryCommand_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("単価 letters") << "num単価" << "15OO";
    QTest::newRow("仕入単価 three decimals") << "num仕入単価" << "600.555";
    QTest::newRow("粗利 too large") << "num粗利" << "9999999999";
}

// A price the panel's box refuses, then every function key and every
// command button shown: each stops at the box and says why; the product
// keeps its stored prices (never the old price stored under 登録).
void TestSyohinDetail::refusedPriceStopsEveryCommand()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QVERIFY(addProduct(3, "ノート", "文具", "冊", 1000, 600, 400));
    S* f = openScreen();
    QVERIFY(f);
    f->Grid商品マスタ->setCurrentCell(0, S::c商品名);
    QTest::mouseClick(f->cmd詳細, Qt::LeftButton);
    QVERIFY(f->Cn商品詳細->isVisible());
    f->txt品名->setFocus();
    typeText(f->txt品名, "大");  // a change the panel would store
    auto* b = f->findChild<vk::input::ImNumber*>(box);
    QVERIFY(b);
    env->rec->clear();
    const QString why = PressEveryCommand(f, b, typed, *env->rec);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(f->Cn商品詳細->isVisible());
    QCOMPARE(productCount(), 1);
    QCOMPARE(storedValue(3, "商品名").toString(), QString("ノート"));
    QCOMPARE(storedValue(3, "単価").toDouble(), 1000.0);
    QCOMPARE(storedValue(3, "仕入単価").toDouble(), 600.0);
    QCOMPARE(storedValue(3, "粗利").toDouble(), 400.0);
    QVERIFY(env->rec->modalKinds.isEmpty());
    QCOMPARE(vk::Forms::get("syohin"), static_cast<vk::Form*>(f));
}

void TestSyohinDetail::listsRegisterOnLeave()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    f->cmd新規->click();
    // An empty box registers nothing; a new text is registered on leaving.
    f->cmb商品区分->setFocus();
    QTest::keyClick(f->cmb商品区分->lineEdit(), Qt::Key_Return);
    QVERIFY(within(f->cmb単位));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '商品区分' and sname is not null").toInt(),
             2);
    typeText(f->cmb単位->lineEdit(), "ケース");
    QTest::keyClick(f->cmb単位->lineEdit(), Qt::Key_Return);
    QVERIFY(within(f->num単価));
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname = 'ケース'").toInt(), 1);
    // The panel's lists are not reloaded by it.
    QVERIFY(f->cmb単位->findText("ケース") < 0);
}

void TestSyohinDetail::keysWhileOpen()
{
    QVERIFY(AddThree());
    S* f = openScreen();
    QVERIFY(f);
    f->cmd新規->click();
    fillPanel(f, "ホチキス", "文具", "個", "700", "400");
    // F5 saves the panel (not the grid); F9 empties it.
    keyOn(f, Qt::Key_F5);
    QVERIFY(env->rec->messages.isEmpty());
    QCOMPARE(storedValue(58, "商品名").toString(), QString("ホチキス"));
    QVERIFY(f->Cn商品詳細->isVisible());
    f->txt品名->setFocus();
    keyOn(f, Qt::Key_F9);
    QCOMPARE(f->txt品名->text(), QString());
    QVERIFY(f->numCode->isEmpty());
    QVERIFY(f->Cn商品詳細->isVisible());
    // Closed: F5 is the grid's register again.
    f->cmd詳細閉じる->click();
    env->rec->answers = {vk::dlg::vbNo};
    keyOn(f, Qt::Key_F5);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("商品マスタ を登録します。よろしいですか"));
}

QTEST_MAIN(TestSyohinDetail)
#include "tst_syohindetail.moc"
