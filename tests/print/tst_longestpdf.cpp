// The longest texts the screens let into the print read back whole from the
// paper of every plain estimate layout: written as PDF and read back with
// poppler's pdftotext; the fax number on the telephone's line, the long
// product names cut at their 50th byte and no further.
#include "core/ModVok.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace prntest;

class TestLongestPdf : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void longestTexts_data();
    void longestTexts();
};

void TestLongestPdf::longestTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("remark");  // of the long line, where the layout prints remarks
    QTest::addColumn<QStringList>("whole");

    const LongestTexts t = Longest();
    const QString total = QStringLiteral("¥999,999,999,999"), net = QStringLiteral("909,090,909,090");
    const QString price = QStringLiteral("99,999,999.99"), qty = QStringLiteral("99,999.99");
    const QString remarkWide = QStringLiteral("納品時に現地で組立と動作確認を行います");
    const QString remarkNarrow = QStringLiteral("現地で組立と動作確認");
    for (const char* key : {"MA4", "MA4B"})
        QTest::newRow(key) << key << QString()
                           << QStringList{t.address1, t.address2, t.customer, t.subject, t.terms, t.ownAddress, total,
                                          price};
    QTest::newRow("MA4C") << "MA4C" << remarkWide
                          << QStringList{t.customer, t.subject, t.terms, t.place, t.ownAddress, total, price, net,
                                         t.address1, t.address2};
    for (const char* key : {"MA4D", "MA4E"})
        QTest::newRow(key) << key << remarkWide
                           << QStringList{t.customer, t.subject, t.terms, t.place, t.ownAddress, total, price, net,
                                          remarkWide};
    QTest::newRow("MA5") << "MA5" << remarkNarrow
                         << QStringList{t.customer, t.address1, t.address2, t.ownAddress, price, total, net, qty};
    for (const char* key : {"MA4F", "MA4G"})
        QTest::newRow(key) << key << remarkNarrow
                           << QStringList{t.customer, t.address1, t.address2, t.ownAddress, price, t.subject,
                                          remarkNarrow};
}

void TestLongestPdf::longestTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, remark);
    QFETCH(QStringList, whole);
    QVERIFY(FillLongestEstimate(remark.isEmpty() ? QVariant() : QVariant(remark)));
    const LayoutReportMaker make = LayoutReport(key);
    QVERIFY(make);
    // On the page: the first and third rows' names, each on one line, cut
    // at their 50th byte or, where that byte is the first of a character,
    // before it.
    const vk::rpt::Document d = make()->run();
    const QStringList printed{kLongNamePrinted, QStringLiteral("品2"), kStraddlePrinted};
    for (int row = 0; row < printed.size(); ++row) {
        const vk::rpt::Item* name = d.find(0, "txt商品名", row);
        QVERIFY(name && name->lines.size() == 1);
        QCOMPARE(name->lines[0].text, printed[row]);
    }
    const std::unique_ptr<vk::rpt::Report> r = make();
    CheckLongestPdf(*r, folder_->path("longest.pdf"), QStringLiteral("longest-") + key, whole);
}

QTEST_MAIN(TestLongestPdf)
#include "tst_longestpdf.moc"
