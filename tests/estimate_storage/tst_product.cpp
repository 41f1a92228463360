// Product entry through a stand-in product lookup, and the product detail
// panel, on the estimate screen over real files.
#include "../estimate/EstimateTest.h"
#include "support/ScreenTest.h"
#include "platform/com/ClassFactory.h"

#include <QPushButton>

using namespace esttest;
using M = Mitumori;

// A product lookup that answers as configured and records its inputs.
class FakeItemFind : public QObject {
    Q_OBJECT
public:
    // The screen creates this object itself through the class factory, so a test never holds a
    // pointer to it. The static members carry the configured answer in and the recorded inputs
    // out, and because they outlive the object, init() has to reset them.
    static inline bool single = true;
    static inline QVariantMap answer;  // output properties
    static inline QVariantMap inputs;
    static inline int shown = 0;
    Q_INVOKABLE void show()
    {
        // The inputs are dynamic properties, since the class declares none. One the screen did not
        // set is recorded as an invalid QVariant, which toBool() reads as false.
        ++shown;
        for (const char* p : {"pcFrmStyle", "pc単数選択", "pc小数モード", "pcDataFileName"})
            inputs[QString::fromUtf8(p)] = property(p);
    }
    Q_INVOKABLE void SetRetVal()
    {
        // The choice mode is overwritten here, after show() has recorded the value the screen
        // passed in. A test can therefore see that the screen asked for a single choice and still
        // answer with several products. The entries of answer are set last and win over it.
        setProperty("pc単数選択", single);
        for (auto it = answer.cbegin(); it != answer.cend(); ++it)
            setProperty(it.key().toUtf8().constData(), it.value());
    }
};

namespace {

bool setLine(Mitumori* f, int line, const QVariant& name, const QVariant& qty, const QVariant& price,
             const QVariant& amount, bool subtotal = false, const QVariant& code = {}, const QVariant& cost = {},
             const QVariant& remark = {})
{
    // The gross profit of 77 is a marker that fits none of the prices used. If it is still there
    // after an action, the line was not recomputed.
    const bool ok = vktest::WorkExec("update w見積明細 set 商品名 = ?, 数量 = ?, 単価 = ?, 金額 = ?, 小計 = ?, 商品コード = ?, "
                                     "仕入単価 = ?, 備考 = ?, 粗利 = 77 where 行番号 = ?",
                                     {name, qty, price, amount, subtotal ? 1 : 0, code, cost, remark, line});
    f->Grid明細->refresh();
    f->Calc明細();
    return ok;
}

// The values of master product 10 as init() stores it, handed back the way the lookup returns a
// single choice.
QVariantMap productX()
{
    return {{"pc商品コード", "10"}, {"pc商品名", "部品X"},   {"pc商品区分", "部材"}, {"pc単位", "箱"},
            {"pc単価", 1500},       {"pc仕入単価", 1000},    {"pc粗利", 500},       {"pc非課税", false},
            {"pcふりがな", "ぶひんえっくす"}};
}

}  // namespace

class TestProduct : public vktest::EnvTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void singleChoice_data();
    void singleChoice();
    void multipleChoice();
    void withoutLibraryNothingHappens();
    void panelOpens_data();
    void panelOpens();
    void panelRegisters_data();
    void panelRegisters();
    void panelRefusesEmptyName();
    void panelProfitRule();
};

// The base set-up runs first, since the settings and products go into the files it provides.
// Amounts are cut off and both tax rates are 10, which the expected totals rely on. Product 12 is
// the tax-exempt one, and 12 is the highest code, so the next product registered gets 13.
void TestProduct::init()
{
    EnvTest::init();
    QVERIFY(setSetting("税計算", 1));
    QVERIFY(setSetting("税率", 10));
    QVERIFY(setSetting("税率2", 10));
    QVERIFY(setSetting("行金額端数", "切り捨て"));
    QVERIFY(addProduct(10, "部品X", "箱", 1500, 1000, 500, false, "部材", "ぶひんえっくす"));
    QVERIFY(addProduct(11, "部品Y", "本", 200, 0, 200));
    QVERIFY(addProduct(12, "部品Z", "個", 30, 10, 20, true));
    FakeItemFind::single = true;
    FakeItemFind::answer.clear();
    FakeItemFind::inputs.clear();
    FakeItemFind::shown = 0;
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", [] { return new FakeItemFind; });
}

void TestProduct::cleanup()
{
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", {});
    EnvTest::cleanup();
}

void TestProduct::singleChoice_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QVariant>("qty");
    QTest::addColumn<bool>("subtotal");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QVariant>("profit");
    QTest::newRow("empty line") << true << QVariant() << false << QVariant() << QVariant();
    // Choosing the product keeps the quantity: 3 x 1500 = 4500, and the gross profit is 3 x (1500
    // - 1000) = 1500. Without a quantity, as in the row above, both become Null instead of 0.
    QTest::newRow("line with a quantity") << true << QVariant(3) << false << QVariant(4500.0) << QVariant(1500.0);
    QTest::newRow("subtotal line becomes a product line") << true << QVariant() << true << QVariant() << QVariant();
    // The line stays as it was, its amount typed over quantity times price too.
    QTest::newRow("closed without a choice") << false << QVariant(2) << false << QVariant(999.0) << QVariant(77.0);
    QTest::newRow("no choice on a subtotal line") << false << QVariant() << true << QVariant(999.0) << QVariant(77.0);
}

void TestProduct::singleChoice()
{
    QFETCH(bool, choose);
    QFETCH(QVariant, qty);
    QFETCH(bool, subtotal);
    QFETCH(QVariant, amount);
    QFETCH(QVariant, profit);
    QVERIFY(setSetting("小数使用", "単価"));
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 1, "先の品", 1, 100, 100));
    // The amount of 999 differs on purpose from quantity times price (2 x 120 = 240). A
    // recalculation after a cancelled lookup would replace it and be noticed.
    QVERIFY(setLine(f, 2, subtotal ? " 小 計" : "元の品", qty, subtotal ? QVariant() : QVariant(120), 999, subtotal,
                    {}, 100, "備考"));
    f->Grid明細->setCurrentCell(1, M::c数量);
    // Closing the lookup without a choice is played by an answer whose product code is Null.
    FakeItemFind::answer = choose ? productX() : QVariantMap{{"pc商品コード", QVariant()}};
    f->Grid明細->setFocus();
    QTest::keyClick(focused(), Qt::Key_F3);
    QCOMPARE(FakeItemFind::shown, 1);
    QCOMPARE(FakeItemFind::inputs["pc単数選択"].toBool(), true);
    QCOMPARE(FakeItemFind::inputs["pc小数モード"].toBool(), true);
    QCOMPARE(FakeItemFind::inputs["pcDataFileName"].toString(), DataFile);
    QCOMPARE(f->Grid明細->currentRow(), 1);
    if (choose) {
        QCOMPARE(cell(f, 1, M::c商品コード).toInt(), 10);
        QCOMPARE(cell(f, 1, M::c商品名).toString(), QString("部品X"));
        QCOMPARE(cell(f, 1, M::c単位).toString(), QString("箱"));
        QCOMPARE(cell(f, 1, M::c商品区分).toString(), QString("部材"));
        QCOMPARE(cell(f, 1, M::cふりがな).toString(), QString("ぶひんえっくす"));
        QCOMPARE(cell(f, 1, M::c仕入単価).toDouble(), 1000.0);
        QVERIFY(!vk::isTrue(cell(f, 1, M::c小計)));
    } else {
        QCOMPARE(cell(f, 1, M::c商品名).toString(), QString(subtotal ? " 小 計" : "元の品"));
        QCOMPARE(vk::isTrue(cell(f, 1, M::c小計)), subtotal);
    }
    QCOMPARE(cell(f, 1, M::c数量).isNull(), qty.isNull());  // the quantity stays
    QCOMPARE(cell(f, 1, M::c数量).toDouble(), qty.toDouble());
    QCOMPARE(cell(f, 1, M::c備考).toString(), QString("備考"));
    QCOMPARE(cell(f, 1, M::c金額).isNull(), amount.isNull());
    QCOMPARE(cell(f, 1, M::c金額).toDouble(), amount.toDouble());
    QCOMPARE(cell(f, 1, M::c粗利).isNull(), profit.isNull());
    QCOMPARE(cell(f, 1, M::c粗利).toDouble(), profit.toDouble());
    // The totals follow the lines (subtotal lines never count).
    const double lines = 100 + (subtotal && !choose ? 0 : amount.toDouble());
    // With quantity 3 the total is 100 + 4500 = 4600. A cancelled lookup on the ordinary line
    // leaves 100 + 999 = 1099, and on the subtotal line just 100.
    QCOMPARE(boxValue(f->txt税抜計).toDouble(), lines);
}

// Several products chosen at once fill consecutive lines from the current one down, overwriting
// what is there, including a subtotal line. The lookup returns codes alone, so names and prices
// have to come from the master.
void TestProduct::multipleChoice()
{
    QVERIFY(setSetting("小数使用", "数量+単価"));  // an ASCII plus is not the setting's text
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 5, "上書きされる品", 2, 5, 10));
    QVERIFY(setLine(f, 6, " 小 計", {}, {}, 10, true));
    f->Grid明細->setCurrentCell(4, M::c商品名);
    FakeItemFind::single = false;
    // The empty entry between the two commas is passed over without leaving a blank line, so four
    // marks give three products, in rows 4, 5 and 6.
    FakeItemFind::answer = {{"pcMarkCnt", 4}, {"pcCodes", "10,,11,12,"}};
    QTest::mouseClick(f->cmd商品, Qt::LeftButton);
    QCOMPARE(FakeItemFind::inputs["pc小数モード"].toBool(), false);
    QCOMPARE(lineNames(f, 8), QString(",,,,部品X,部品Y,部品Z,"));
    // The cursor ends on the row after the last product placed.
    QCOMPARE(f->Grid明細->currentRow(), 7);
    QCOMPARE(cell(f, 4, M::c金額).toDouble(), 3000.0);  // its quantity stays
    QCOMPARE(cell(f, 4, M::c数量).toDouble(), 2.0);
    QCOMPARE(cell(f, 4, M::c粗利).toDouble(), 1000.0);
    QVERIFY(!vk::isTrue(cell(f, 5, M::c小計)));
    QCOMPARE(cell(f, 5, M::c単価).toDouble(), 200.0);
    // Product 11 brings its price of 200, but the old subtotal line had no quantity, so the amount
    // stays Null and adds nothing to the total.
    QVERIFY(cell(f, 5, M::c金額).isNull());
    QVERIFY(vk::isTrue(cell(f, 6, M::c非課税)));
    QCOMPARE(boxValue(f->txt税抜計).toDouble(), 3000.0);

    // Near the end no line is added: codes left over are dropped.
    f->Grid明細->setCurrentCell(98, M::c商品名);
    // From row 98 there is room for two of the three codes: 12 goes to row 98, 11 to row 99, and
    // 10 is dropped.
    FakeItemFind::answer = {{"pcMarkCnt", 3}, {"pcCodes", "12,11,10,"}};
    QTest::mouseClick(f->cmd商品, Qt::LeftButton);
    QCOMPARE(f->Grid明細->rowCount(), 100);
    QCOMPARE(cell(f, 98, M::c商品名).toString(), QString("部品Z"));
    QCOMPARE(cell(f, 99, M::c商品名).toString(), QString("部品Y"));

    // Nothing marked: nothing placed.
    f->Grid明細->setCurrentCell(20, M::c商品名);
    FakeItemFind::answer = {{"pcMarkCnt", 0}, {"pcCodes", ""}};
    QTest::mouseClick(f->cmd商品, Qt::LeftButton);
    QVERIFY(cell(f, 20, M::c商品名).isNull());
}

// With no class registered under the lookup's name the button leaves the line and its amount alone
// and shows no message.
void TestProduct::withoutLibraryNothingHappens()
{
    vk::com::RegisterClass("PrjItemFind.ClsItemFind", {});
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 1, "品", 2, 100, 200));
    f->Grid明細->setCurrentCell(0, M::c商品名);
    QTest::mouseClick(f->cmd商品, Qt::LeftButton);
    QCOMPARE(lineNames(f, 2), QString("品,"));
    QCOMPARE(cell(f, 0, M::c金額).toDouble(), 200.0);
    QVERIFY(env->rec->messages.isEmpty());
}

void TestProduct::panelOpens_data()
{
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("expectCode");
    QTest::addColumn<QString>("expectName");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QVariant>("profit");
    // The master's values, also when the line's price was changed by hand.
    QTest::newRow("in the master") << QVariant(10) << QVariant("手で変えた") << QVariant(10) << "部品X"
                                   << QVariant(1500) << QVariant(500);
    QTest::newRow("code 0") << QVariant(0) << QVariant("手入力品") << QVariant(0) << "手入力品" << QVariant(999)
                            << QVariant(399);
    // A code the master does not hold falls back on the line itself, as code 0 does: price 999 and
    // gross profit 999 - 600 = 399.
    QTest::newRow("code gone from the master") << QVariant(17) << QVariant("消えた品") << QVariant(17) << "消えた品"
                                               << QVariant(999) << QVariant(399);
    QTest::newRow("empty line") << QVariant() << QVariant() << QVariant() << "" << QVariant() << QVariant();
}

void TestProduct::panelOpens()
{
    QFETCH(QVariant, code);
    QFETCH(QVariant, name);
    QFETCH(QVariant, expectCode);
    QFETCH(QString, expectName);
    QFETCH(QVariant, price);
    QFETCH(QVariant, profit);
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 3, name, 1, name.isNull() ? QVariant() : QVariant(999), {}, false, code,
                    name.isNull() ? QVariant() : QVariant(600)));
    f->Grid明細->setCurrentCell(2, M::c数量);
    QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
    QVERIFY(f->Cn商品詳細->isVisible());
    QVERIFY(focused() == f->txt品名);
    // An empty line must give an empty code box, not 0, since code 0 is a case of its own. toInt()
    // alone would return 0 for both.
    QCOMPARE(f->numCode->value().isNull(), expectCode.isNull());
    QCOMPARE(f->numCode->value().toInt(), expectCode.toInt());
    QCOMPARE(f->txt品名->text(), expectName);
    QCOMPARE(f->num単価->value().isNull(), price.isNull());
    QCOMPARE(f->num単価->value().toDouble(), price.toDouble());
    QCOMPARE(f->num粗利->value().toDouble(), profit.toDouble());
    // Closing keeps the line as it was.
    QTest::mouseClick(f->cmd詳細閉じる, Qt::LeftButton);
    QVERIFY(!f->Cn商品詳細->isVisible());
    QCOMPARE(cell(f, 2, M::c商品名).toString(), name.toString());
    QCOMPARE(cell(f, 2, M::c商品コード).isNull(), code.isNull());
}

void TestProduct::panelRegisters_data()
{
    QTest::addColumn<bool>("subtotal");
    QTest::newRow("product line") << false;
    QTest::newRow("subtotal line") << true;
}

// Registers a line with code 0 from the panel as a new product, then checks the master, the line
// and the totals. The subtotal case shows that registering turns such a line into a product line.
void TestProduct::panelRegisters()
{
    QFETCH(bool, subtotal);
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 1, "別の品", 1, 100, 100));
    // The amount of 5 does not match 3 x 1000, so the 3000 expected later can come only from a
    // recalculation.
    QVERIFY(setLine(f, 2, "手入力品", 3, 1000, 5, subtotal, 0, 600));
    f->Grid明細->setCurrentCell(1, M::c商品名);
    QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
    QCOMPARE(f->num粗利->value().toDouble(), 400.0);
    f->cmb単位->setEditText("ケース");
    f->cmb商品区分->setEditText("新区分");
    f->chk非課税->setChecked(true);
    QTest::mouseClick(f->cmd詳細登録, Qt::LeftButton);
    QVERIFY(env->rec->messages.isEmpty());
    QVERIFY(!f->Cn商品詳細->isVisible());
    // The focus may sit on the grid itself or on a child widget inside it, and both count as being
    // back in the grid.
    QVERIFY(focused() == f->Grid明細 || f->Grid明細->isAncestorOf(focused()));
    // The next free code, in the master and in the line.
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ where code = 13 and 商品名 = '手入力品' and 単価 = 1000 "
                            "and 仕入単価 = 600 and 粗利 = 400 and 非課税 = 1 and 単位 = 'ケース'")
                 .toInt(),
             1);
    QCOMPARE(vktest::Scalar("select count(*) from コードマスタ where kcode = '単位' and sname = 'ケース'").toInt(), 1);
    QCOMPARE(cell(f, 1, M::c商品コード).toInt(), 13);
    QCOMPARE(cell(f, 1, M::c単位).toString(), QString("ケース"));
    QCOMPARE(cell(f, 1, M::c商品区分).toString(), QString("新区分"));
    QVERIFY(!vk::isTrue(cell(f, 1, M::c小計)));
    // Amount, gross profit and totals recomputed: 3 x 1000, 3000 - 3 x 600.
    QCOMPARE(cell(f, 1, M::c金額).toDouble(), 3000.0);
    QCOMPARE(cell(f, 1, M::c粗利).toDouble(), 1200.0);
    QCOMPARE(boxValue(f->txt税抜計).toDouble(), 3100.0);
    QCOMPARE(boxValue(f->txt税計).toDouble(), 10.0);  // only the first line is taxable now

    // Opening on it, clearing and registering again makes another product;
    // the master row of the old code stays.
    QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
    QCOMPARE(f->numCode->value().toInt(), 13);
    QTest::mouseClick(f->cmd詳細クリア, Qt::LeftButton);
    QVERIFY(f->txt品名->text().isEmpty());
    f->txt品名->setText("次の品");
    QTest::mouseClick(f->cmd詳細登録, Qt::LeftButton);
    // Clearing the panel drops code 13 along with the texts, so registering takes the next code,
    // 14, instead of rewriting product 13.
    QCOMPARE(cell(f, 1, M::c商品コード).toInt(), 14);
    QCOMPARE(vktest::Scalar("select 商品名 from 商品マスタ where code = 13").toString(), QString("手入力品"));
}

// A name of nothing but blanks counts as empty. The refusal gives one message, leaves the panel
// open and writes neither the master, which keeps its three products, nor the line.
void TestProduct::panelRefusesEmptyName()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->Grid明細->setCurrentCell(4, M::c商品名);
    QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
    f->txt品名->setText("   ");
    f->num単価->setValue(100);
    QTest::mouseClick(f->cmd詳細登録, Qt::LeftButton);
    QCOMPARE(env->rec->messages.size(), 1);
    QCOMPARE(env->rec->last().text, QString("入力必須項目が空白です。"));
    QCOMPARE(vktest::Scalar("select count(*) from 商品マスタ").toInt(), 3);
    QVERIFY(f->Cn商品詳細->isVisible());
    QVERIFY(cell(f, 4, M::c商品名).isNull());
}

// The gross profit follows two rules. On opening, a purchase price of 0 gives a gross profit of 0.
// On leaving a price box it is the plain difference, so the same line then shows 1000 - 0 = 1000.
void TestProduct::panelProfitRule()
{
    Mitumori* f = openScreen();
    QVERIFY(f);
    QVERIFY(setLine(f, 1, "原価なし", 1, 1000, 1000, false, 0, 0));
    f->Grid明細->setCurrentCell(0, M::c商品名);
    QTest::mouseClick(f->cmd商品詳細, Qt::LeftButton);
    QCOMPARE(f->num粗利->value().toDouble(), 0.0);
    // Leaving the price box: price minus purchase price, with no zero rule.
    f->num単価->setFocus();
    f->txt品名->setFocus();
    QCOMPARE(f->num粗利->value().toDouble(), 1000.0);
    // An empty purchase price leaves the gross profit alone.
    f->num仕入単価->setValue(QVariant());
    // 55 matches no difference of the prices, so finding it after the price box was left proves
    // that nothing was computed.
    f->num粗利->setValue(55);
    f->num単価->setFocus();
    f->txt品名->setFocus();
    QCOMPARE(f->num粗利->value().toDouble(), 55.0);
    f->num仕入単価->setValue(300);
    f->num仕入単価->setFocus();
    f->txt品名->setFocus();
    // Leaving the purchase price box computes as well: 1000 - 300 = 700.
    QCOMPARE(f->num粗利->value().toDouble(), 700.0);
}

QTEST_MAIN(TestProduct)
#include "tst_product.moc"
