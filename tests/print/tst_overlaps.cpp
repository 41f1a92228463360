// Every estimate layout with the longest texts the screens let through: no
// text prints over another (a label over the amount beside it), with the tax
// block on and off.
#include "support/PrintFixture.h"
#include "support/PrintTest.h"
#include "support/ReportChecks.h"

#include <QtTest>

using namespace prntest;

class TestLayoutOverlaps : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void longestTextsKeepApart_data();
    void longestTextsKeepApart();
};

void TestLayoutOverlaps::longestTextsKeepApart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tax");
    for (const char* key : {"MA4", "MA4B", "MA4C", "MA4D", "MA4E", "MA4F", "MA4G", "MA5", "MA5B", "Q707"}) {
        QTest::addRow("%s, tax on", key) << QString::fromLatin1(key) << true;
        QTest::addRow("%s, tax off", key) << QString::fromLatin1(key) << false;
    }
}

void TestLayoutOverlaps::longestTextsKeepApart()
{
    QFETCH(QString, key);
    QFETCH(bool, tax);
    QVERIFY(FillLongestEstimate(QStringLiteral("納品時に現地で組立と動作確認を行います")));
    JisyaRec.税計算 = tax;
    PrnMitumori.税区分 = QStringLiteral("外税");
    const LayoutReportMaker make = LayoutReport(key);
    QVERIFY(make);
    const std::unique_ptr<vk::rpt::Report> r = make();
    const vk::rpt::Document d = r->run();
    QVERIFY(d.pageCount() > 0);
    for (int p = 0; p < d.pageCount(); ++p) {
        const QStringList over = vktest::TextOverlaps(d.pages[p]);
        QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("page %1:\n").arg(p + 1) + over.join('\n')));
    }
}

QTEST_MAIN(TestLayoutOverlaps)
#include "tst_overlaps.moc"
