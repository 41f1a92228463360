// A5 Type B and the stationery Q-707 from the estimate screen: the paper
// chosen in the registration panel's paper box, the preview and print
// buttons, the report the preview shows.
#include "core/App.h"
#include "estimate/EstimateTest.h"
#include "platform/report/Report.h"
#include "print/PrintRecord.h"
#include "support/PrintFixture.h"
#include "support/ScreenTest.h"

using namespace esttest;
using namespace vk::rpt;

class TestFromScreen : public vktest::EstimateScreenTest {
    Q_OBJECT

private slots:
    void previewFromThePaperBox_data();
    void previewFromThePaperBox();
};

void TestFromScreen::previewFromThePaperBox_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("sheet");
    QTest::addColumn<int>("pages");        // for 20 lines
    QTest::addColumn<QString>("lastName");  // of the last page
    QTest::addColumn<QString>("pageTotal");  // the control holding it
    QTest::newRow("A5 Type B") << "A5 Type B" << QSizeF(11905.5, 8418.9) << 2 << "品20" << "tcp";
    // The stationery adds its two total rows after the lines.
    QTest::newRow("Q-707") << "Q-707" << PaperSizeTwips(PaperA4) << 1 << "　　　　　**** 税額計 ****" << "Field5";
}

void TestFromScreen::previewFromThePaperBox()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, sheet);
    QFETCH(int, pages);
    QFETCH(QString, lastName);
    QFETCH(QString, pageTotal);
    QVERIFY(setSetting("税計算", 1));
    Mitumori* f = openForPrint(paper, {}, 20);
    QVERIFY(f);

    const prntest::PrintCatch caught(*env->rec);
    const Document& shown = caught.shown;
    pressPreview(f);
    QCOMPARE(env->rec->modalKinds, QStringList{"preview"});
    QCOMPARE(shown.pageCount(), pages);
    QCOMPARE(shown.paper, sheet);
    QVERIFY(shown.text(0, "txt顧客名").startsWith(QStringLiteral("山田商店")));
    QCOMPARE(shown.text(0, "txt商品名"), QStringLiteral("品1"));
    QCOMPARE(shown.pages.last().findAll("txt商品名").last()->text, lastName);
    QCOMPARE(shown.text(pages - 1, pageTotal), QString::number(pages));

    // Print goes through the printer dialog with the same layout.
    pressPrint(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
}

QTEST_MAIN(TestFromScreen)
#include "tst_fromscreen.moc"
