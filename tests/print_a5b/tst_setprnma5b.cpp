// The layout settings of A5 Type B on a real data file, driven through its
// controls, and the colours the next print takes from them.
#include "core/App.h"
#include "platform/input/Input.h"
#include "platform/report/Format.h"
#include "platform/sys/Sys.h"
#include "print/SetPrn.h"
#include "print/a5b/RptA5B.h"
#include "support/PrintTest.h"
#include "support/PrintFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;
using namespace prntest;

namespace {

// The band colour and its text colour of the next print, as the launcher
// would run it.
std::pair<QColor, QColor> printedBand()
{
    PrnFormIdx = Read印刷フォーム(QStringLiteral("MA5B"));
    const vk::rpt::Document d = Rpt見積書A5B().run();
    const vk::rpt::Item* it = d.find(0, "lbl商品名");
    return it ? std::pair{it->fill, it->color} : std::pair{QColor(), QColor()};
}

}  // namespace

class TestSetPrnMA5B : public vktest::SetPrnTest {
    Q_OBJECT

    static QVariant formField(const char* field) { return SetPrnTest::formField(QStringLiteral("MA5B"), field); }
    static SetPrn* open() { return openDialog(QStringLiteral("SetPrnMA5B")); }

private slots:
    void init()
    {
        SetPrnTest::init();
        FillRecord();
        QVERIFY(AddPlainLines(1));
    }

    void defaultsAndTheirPrint();
    void nullColoursShowAndPrint();
    void titleColourPickAndCancel();
    void t1StoredButNotPrinted();
    void wrongColourRefused();
    void form();
};

// Without a row the print takes the layout's own green; the dialog shows
// its own defaults, and registering them makes the next print use them.
void TestSetPrnMA5B::defaultsAndTheirPrint()
{
    QCOMPARE(printedBand(), std::pair(vk::rpt::WinColor(0x769755), QColor(Qt::white)));
    SetPrn* d = open();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("見積書　A5"));
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0x475034LL);
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), QColor(52, 80, 71));
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 0xFFFFFFLL);
    QCOMPARE(d->Picタイトル文字色->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(d->Picタイトル文字色->isVisible());
    QCOMPARE(d->Picタイトル文字色->toolTip(), QStringLiteral("ここをダブルクリックして色を指定"));
    // Ｔ1 shows without its label; the stamp titles stay hidden.
    QVERIFY(d->numT1->isVisible() && !d->lblT1->isVisible());
    QVERIFY(!d->txt印鑑1->isVisible());
    registerYes(d);
    QCOMPARE(rec_->last().text, QStringLiteral("A5白紙 Type B 伝票設定 を登録します。よろしいですか"));
    QCOMPARE(formField("白紙罫線色").toLongLong(), 0x475034LL);
    QCOMPARE(formField("タイトル文字色").toLongLong(), 0xFFFFFFLL);
    QCOMPARE(printedBand(), std::pair(vk::rpt::WinColor(0x475034), QColor(Qt::white)));
}

// A row whose colours are Null: the dialog shows its defaults, the print
// takes the cache's (black band, white text).
void TestSetPrnMA5B::nullColoursShowAndPrint()
{
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA5B', '見積')"));
    SetPrn* d = open();
    d->num白紙罫線色->setValue(5);
    d->numタイトル文字色->setValue(6);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0x475034LL);
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 0xFFFFFFLL);
    QCOMPARE(printedBand(), std::pair(QColor(Qt::black), QColor(Qt::white)));
}

// A chosen title colour is stored and read back; a cancelled choice changes
// nothing, on either swatch.
void TestSetPrnMA5B::titleColourPickAndCancel()
{
    SetPrn* d = open();
    rec_->onColour = [](QColor& c) {
        c = QColor(200, 10, 20);
        return true;
    };
    dblClick(d->Pic罫線色);
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 200 + 10 * 256 + 20 * 65536LL);
    rec_->onColour = [](QColor& c) {
        c = QColor(1, 2, 3);
        return false;  // cancel
    };
    dblClick(d->Picタイトル文字色);
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 0xFFFFFFLL);
    QCOMPARE(d->Picタイトル文字色->palette().color(QPalette::Window), QColor(Qt::white));
    rec_->onColour = [](QColor& c) {
        c = QColor(250, 240, 0);
        return true;
    };
    dblClick(d->Picタイトル文字色);
    registerYes(d);
    QCOMPARE(formField("タイトル文字色").toLongLong(), 250 + 240 * 256LL);
    QCOMPARE(printedBand(), std::pair(QColor(200, 10, 20), QColor(250, 240, 0)));
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 0xFFFFFFLL);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 250 + 240 * 256LL);
    QCOMPARE(d->Picタイトル文字色->palette().color(QPalette::Window), QColor(250, 240, 0));
}

// What is typed into the visible Ｔ1 is stored and read back; the print on
// this layout does not use it.
void TestSetPrnMA5B::t1StoredButNotPrinted()
{
    SetPrn* d = open();
    registerYes(d);
    PrnFormIdx = Read印刷フォーム(QStringLiteral("MA5B"));
    const QRectF before = Rpt見積書A5B().run().find(0, "lblタイトル")->rect;
    d->numT1->setValue(500);
    registerYes(d);
    QCOMPARE(formField("T1").toInt(), 500);
    d->numT1->setValue(0);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->numT1->value().toInt(), 500);
    PrnFormIdx = Read印刷フォーム(QStringLiteral("MA5B"));
    QCOMPARE(Rpt見積書A5B().run().find(0, "lblタイトル")->rect, before);
}

void TestSetPrnMA5B::wrongColourRefused()
{
    SetPrn* d = open();
    d->numタイトル文字色->setValue(0x1000000);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    QCOMPARE(rec_->last().title, QStringLiteral("入力注意"));
    QCOMPARE(rec_->last().text, QStringLiteral("タイトル文字の色が指定範囲外です。確認してください"));
    QVERIFY(formField("型番").isNull());
    QVERIFY(d->isVisible());
}

// The form as its layout has it (twips): the page picture of the A5 sheet
// lying wide with its coloured band, the title text colour under the rule
// colour, Ｔ1 beside the title, the font groups lower than on Type A.
void TestSetPrnMA5B::form()
{
    SetPrn* d = open();
    const auto px = [](int twips) { return vk::sys::twipsToPixels(twips, nullptr); };
    const auto pxRect = [&](int l, int t, int w, int h) { return QRect(px(l), px(t), px(w), px(h)); };
    QCOMPARE(d->size(), QSize(px(11235), px(7845)));
    QCOMPARE(d->Picture1->geometry(), pxRect(180, 180, 5235, 3675));
    QCOMPARE(d->numT1->geometry().topLeft(), QPoint(px(3360), px(240)));
    QCOMPARE(d->Pic罫線色->geometry(), pxRect(3060, 2025, 1335, 315));
    QCOMPARE(d->Picタイトル文字色->geometry(), pxRect(3060, 2400, 1335, 315));
    QCOMPARE(d->txt自社名サイズ->geometry().topLeft(), QPoint(px(1260), px(3180)));
    QCOMPARE(d->txt顧客情報フォント->geometry().topLeft(), QPoint(px(1845), px(4260)));
    QCOMPARE(d->Chk自社情報印刷->geometry().topLeft(), QPoint(px(4980), px(5880)));
    QCOMPARE(d->cmdHint->geometry(), pxRect(7140, 6675, 795, 855));
    QCOMPARE(d->cmd閉じる->geometry().left(), px(7140 + 4 * 780));

    const QImage img = d->Picture1->pixmap().toImage();
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS")) {
        img.save(qEnvironmentVariable("VOK_KEEP_SHOTS") + "MA5B-picture.png");
        d->grab().save(qEnvironmentVariable("VOK_KEEP_SHOTS") + "SetPrnMA5B.png");
    }
    QCOMPARE(img.size(), QSize(355, 243));
    // The heading band in the layout's green, within the margins of 900 and 700.
    const double scale = std::max(11905.5 / img.width(), 8418.9 / img.height());  // twips a pixel
    const QPoint band(int((900 + 300) / scale), int((700 + 2800 + 60) / scale));
    QCOMPARE(img.pixelColor(band), vk::rpt::WinColor(0x769755));
}

QTEST_MAIN(TestSetPrnMA5B)
#include "tst_setprnma5b.moc"
