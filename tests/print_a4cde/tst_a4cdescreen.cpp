// A4 Types C, D and E from the estimate screen: the paper chosen in the
// registration panel's paper box, the preview button, the report the
// preview shows.
#include "core/App.h"
#include "estimate/EstimateTest.h"
#include "print/PrintRecord.h"
#include "support/PrintFixture.h"
#include "support/ScreenTest.h"

using namespace esttest;
using namespace vk::rpt;

class TestA4CdeScreen : public vktest::EstimateScreenTest {
    Q_OBJECT

private slots:
    void previewFromThePaperBox_data();
    void previewFromThePaperBox();
};

void TestA4CdeScreen::previewFromThePaperBox_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pages");  // for 20 lines
    QTest::addColumn<QString>("title");
    QTest::newRow("C") << "A4 Type C" << false << 2 << "見積書";
    QTest::newRow("D") << "A4 Type D" << true << 2 << "お見積書";
    QTest::newRow("E") << "A4 Type E" << true << 2 << "お見積書";
}

void TestA4CdeScreen::previewFromThePaperBox()
{
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    QFETCH(QString, title);
    // Tax not computed, an estimate under "外税": the note that tax is not included prints.
    QVERIFY(setSetting("税計算", 0));
    Mitumori* f = openForPrint(paper, "外税", 20);
    QVERIFY(f);

    const prntest::PrintCatch caught(*env->rec);
    const Document& shown = caught.shown;
    pressPreview(f);
    QCOMPARE(env->rec->modalKinds, QStringList{"preview"});
    QCOMPARE(shown.pageCount(), pages);
    QCOMPARE(shown.orientation, landscape ? Orientation::Landscape : Orientation::Portrait);
    QCOMPARE(shown.text(0, "lblタイトル"), title);
    QCOMPARE(shown.text(0, "txt顧客名"), QStringLiteral("山田商店"));
    QCOMPARE(shown.text(0, "txt商品名"), QStringLiteral("品1"));
    QCOMPARE(shown.pages[1].findAll("txt商品名").first()->text, landscape ? QStringLiteral("品19") : QStringLiteral("品17"));
    QVERIFY(shown.find(0, "Lbl税メッセージ"));
    QCOMPARE(shown.text(1, "tcp"), QString::number(pages));

    // Print goes through the printer dialog with the same layout.
    pressPrint(f);
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
}

QTEST_MAIN(TestA4CdeScreen)
#include "tst_a4cdescreen.moc"
