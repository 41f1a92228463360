// A5 Type A and A4 Types F and G from the estimate screen: the paper chosen
// in the registration panel's paper box, the preview and print buttons, the
// report the preview shows. A gap in the lines and a subtotal line go
// through the print dispatch as they do for the other layouts.
#include "core/App.h"
#include "estimate/EstimateTest.h"
#include "platform/report/Report.h"
#include "print/PrintRecord.h"
#include "support/PrintFixture.h"
#include "support/ScreenTest.h"

using namespace esttest;
using namespace vk::rpt;

class TestA5fgScreen : public vktest::EstimateScreenTest {
    Q_OBJECT

private slots:
    void previewFromThePaperBox_data();
    void previewFromThePaperBox();
};

void TestA5fgScreen::previewFromThePaperBox_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("sheet");  // millimetres
    QTest::addColumn<int>("pages");     // for the 13 printed lines
    QTest::addColumn<QString>("title");
    QTest::newRow("A5 Type A") << "A5 Type A" << QSizeF(210, 148.5) << 2 << "見積書";
    QTest::newRow("A4 Type F") << "A4 Type F" << QSizeF(210, 297) << 1 << "お見積書";
    QTest::newRow("A4 Type G") << "A4 Type G" << QSizeF(210, 297) << 1 << "お見積書";
}

void TestA5fgScreen::previewFromThePaperBox()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, sheet);
    QFETCH(int, pages);
    QFETCH(QString, title);
    const bool a5 = paper == "A5 Type A";
    // Tax not computed, an estimate under "外税": A5's note that tax is not included prints.
    QVERIFY(setSetting("税計算", 0));
    Mitumori* f = openForPrint(paper, "外税");
    QVERIFY(f);
    // Fourteen lines; line 5 left empty (a gap), line 10 a subtotal line.
    for (int i = 1; i <= 14; ++i) {
        if (i == 5)
            continue;
        QVERIFY(putLine(f, i, i == 10 ? QStringLiteral("小計") : QStringLiteral("品%1").arg(i),
                        i == 10 ? 3600 : i * 100, false, i == 10));
    }

    const prntest::PrintCatch caught(*env->rec);
    const Document& shown = caught.shown;
    pressPreview(f);
    QCOMPARE(env->rec->modalKinds, QStringList{"preview"});
    QVERIFY2(prntest::SheetFault(caught.previewSheet, sheet).isEmpty(), qPrintable(prntest::SheetFault(caught.previewSheet, sheet)));
    QCOMPARE(shown.paperSize, a5 ? int(PaperCustom) : int(PaperA4));
    QCOMPARE(shown.pageCount(), pages);
    QCOMPARE(shown.text(0, "lblタイトル"), title);
    QCOMPARE(shown.text(0, "txt顧客名"), QStringLiteral("山田商店"));
    // Every line with a name, past the gap, in order.
    QStringList printed;
    for (const Page& p : shown.pages) {
        for (const Item* it : p.findAll("txt商品名"))
            printed << it->text;
    }
    QStringList expected;
    for (int i = 1; i <= 14; ++i) {
        if (i != 5)
            expected << (i == 10 ? QStringLiteral("小計") : QStringLiteral("品%1").arg(i));
    }
    QCOMPARE(printed, expected);
    QCOMPARE(shown.text(pages - 1, "tcp"), QString::number(pages));
    if (a5) {
        QVERIFY(shown.find(0, "Lbl税メッセージ"));
        const Item* sub = shown.pages[0].findAll("txt商品名")[8];
        QCOMPARE(sub->text, QStringLiteral("小計"));
        QVERIFY(sub->font.bold);
        // Page 1 holds lines 1-4, 6-11; the subtotal line stays out of its subtotal.
        QCOMPARE(shown.text(0, "txt小計"), QStringLiteral("5,100"));
    } else {
        QVERIFY(!shown.find(0, "Lbl税メッセージ"));
        QVERIFY(!shown.pages[0].findAll("txt商品名")[8]->font.bold);
    }

    // Print goes through the printer dialog with the same layout.
    pressPrint(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
}

QTEST_MAIN(TestA5fgScreen)
#include "tst_a5fgscreen.moc"
