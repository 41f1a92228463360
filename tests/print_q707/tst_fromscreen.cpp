// A5 Type B and the stationery Q-707 from the estimate screen: the paper
// chosen in the registration panel's paper box, the preview and print
// buttons, the report the preview shows.
#include "core/App.h"
#include "estimate/EstimateTest.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "print/PrintRecord.h"

using namespace esttest;
using namespace vk::rpt;

class TestFromScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init()
    {
        env = std::make_unique<Env>();
        QVERIFY(env->ok);
    }
    void cleanup() { env.reset(); }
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
    Mitumori* f = openScreen();
    QVERIFY(f);
    f->cmb顧客名->setEditText("山田商店");
    f->cmb見積書用紙->setText(paper);
    for (int i = 1; i <= 20; ++i)
        QVERIFY(putLine(f, i, QStringLiteral("品%1").arg(i), i * 100));

    Document shown;
    env->rec->modalHandlers.push_back({"preview", [&](QDialog* dlg) {
                                           if (auto* pv = dynamic_cast<PreviewDialog*>(dlg))
                                               shown = pv->document();
                                           return 0;
                                       }});
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[2], Qt::LeftButton);  // ﾌﾟﾚﾋﾞｭｰ
    QCOMPARE(env->rec->modalKinds, QStringList{"preview"});
    QCOMPARE(shown.pageCount(), pages);
    QCOMPARE(shown.paper, sheet);
    QVERIFY(shown.text(0, "txt顧客名").startsWith(QStringLiteral("山田商店")));
    QCOMPARE(shown.text(0, "txt商品名"), QStringLiteral("品1"));
    QCOMPARE(shown.pages.last().findAll("txt商品名").last()->text, lastName);
    QCOMPARE(shown.text(pages - 1, pageTotal), QString::number(pages));

    // Print goes through the printer dialog with the same layout.
    QTest::mouseClick(f->cmd登録, Qt::LeftButton);
    QTest::mouseClick(f->cmd登録サブ[3], Qt::LeftButton);  // 印刷
    QCOMPARE(env->rec->modalKinds, QStringList({"preview", "printer"}));
}

QTEST_MAIN(TestFromScreen)
#include "tst_fromscreen.moc"
