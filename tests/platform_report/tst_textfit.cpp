// The report kit's rule for texts: every text prints whole and inside its
// box. Lines are the text's own (CR LF), laid at one em and tighter when the
// box is too low for them, a line wider than its box is condensed to the
// box's width; asserted through the page model of real runs.
#include "common/TestReport.h"
#include "support/ReportChecks.h"

#include <QFont>
#include <QtTest>

using namespace vk::rpt;
using rpttest::DesignSmall;
using rpttest::TestReport;
using rpttest::WorkFile;

namespace {

// One text box in the page header of an A4 sheet, at (1000, 500) from the
// margins' corner; the run's item for it.
Item layOut(const QString& text, double size, double width, double height, Align align,
            bool bold = false)
{
    TestReport r;
    r.PageSettings.paperSize = PaperA4;
    r.PageSettings.topMargin = r.PageSettings.leftMargin = 1000;
    r.PageHeader.height = 4000;
    TextBox* t = r.PageHeader.addTextBox("txt", 1000, 500, width, height);
    t->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), size, bold};
    t->alignment = align;
    t->text = text;
    const Document d = r.run();
    const Item* it = d.find(0, "txt");
    return it ? *it : Item();
}

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linesInTheirBox_data();
    void linesInTheirBox();
    void alignmentOfCondensedAndNaturalLines_data();
    void alignmentOfCondensedAndNaturalLines();
    void columnRuleBoundsText_data();
    void columnRuleBoundsText();
    void neighbourBoxesShareTheirStrip_data();
    void neighbourBoxesShareTheirStrip();
    void everyTextOfARun();
};

void TestTextFit::initTestCase()
{
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), "IPAPMincho");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
}

void TestTextFit::linesInTheirBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("em");             // twips
    QTest::addColumn<QList<double>>("tops");    // of the lines, twips from the page's top
    QTest::addColumn<bool>("condensed");

    // The box stands at 1500 twips from the page's top. Lines are one em
    // apart (12 points: 240 twips); a box too low for that gets them closer,
    // down to 0.92 em; lower still, the size shrinks so that the lines at
    // 0.92 em fill the box: 600 / (1 + 2 x 0.92) = 211.27 twips, lines
    // 194.37 apart, the last one ending on the box's bottom at 2100.
    const QString block = QString::fromUtf8("〒123-4567\r\n東京都千代田区1-1\r\n山田ビル3F\r\n");
    QTest::newRow("three 12 pt lines in 720 twips: one em")
        << block << 12.0 << 5882.0 << 720.0 << 240.0 << QList<double>{1500, 1740, 1980} << false;
    QTest::newRow("three 12 pt lines in 690 twips: tighter")
        << block << 12.0 << 5882.0 << 690.0 << 240.0 << QList<double>{1500, 1725, 1950} << false;
    QTest::newRow("three 12 pt lines in 681.6 twips: at the tightest pitch")
        << block << 12.0 << 5882.0 << 681.6 << 240.0 << QList<double>{1500, 1720.8, 1941.6} << false;
    QTest::newRow("three 12 pt lines in 600 twips: smaller")
        << block << 12.0 << 5882.0 << 600.0 << 211.27 << QList<double>{1500, 1694.37, 1888.73} << false;
    QTest::newRow("one 18 pt line in 284 twips") << QString("\\110,000") << 18.0 << 2622.0 << 284.0 << 284.0
                                                 << QList<double>{1500} << false;
    QTest::newRow("fax on the telephone's line")
        << QString::fromUtf8("〒765-4321\r\n大阪府\r\nTEL 06-1111-2222 FAX 06-1111-3333\r\n") << 11.0 << 3000.0
        << 1350.0 << 220.0 << QList<double>{1500, 1720, 1940} << true;
    QTest::newRow("words are never wrapped") << QString("aaa bbb ccc ddd eee fff ggg hhh iii jjj") << 12.0 << 1500.0
                                             << 1000.0 << 240.0 << QList<double>{1500} << true;
    QTest::newRow("50-byte name at 10 pt") << QString(25, QChar(0x5546)) << 10.0 << 4410.0 << 270.0 << 200.0
                                          << QList<double>{1500} << true;
    QTest::newRow("blank line inside keeps its room") << QString::fromUtf8("上\r\n\r\n下") << 10.0 << 1000.0 << 1000.0
                                                      << 200.0 << QList<double>{1500, 1700, 1900} << false;
    QTest::newRow("short text as it is") << QString::fromUtf8("御中") << 16.0 << 720.0 << 360.0 << 320.0
                                         << QList<double>{1500} << false;
}

void TestTextFit::linesInTheirBox()
{
    QFETCH(QString, text);
    QFETCH(double, size);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, em);
    QFETCH(QList<double>, tops);
    QFETCH(bool, condensed);
    const Item it = layOut(text, size, width, height, Align::Left);
    QCOMPARE(it.rect, QRectF(2000, 1500, width, height));
    QVERIFY2(vktest::TextFitFault(it).isEmpty(), qPrintable(vktest::TextFitFault(it)));
    QCOMPARE(it.lines.size(), tops.size());
    QVERIFY2(qAbs(it.em - em) < 0.01, qPrintable(QString::number(it.em)));
    for (int i = 0; i < tops.size(); ++i) {
        QVERIFY2(qAbs(it.lines[i].rect.top() - tops[i]) < 0.01,
                 qPrintable(QStringLiteral("line %1 at %2").arg(i + 1).arg(it.lines[i].rect.top())));
        QVERIFY2(qAbs(it.lines[i].rect.height() - em) < 0.01, qPrintable(QString::number(it.lines[i].rect.height())));
    }
    // The last line ends inside the box, with the room of the lines above.
    QVERIFY(it.lines.last().rect.bottom() <= it.rect.bottom() + 0.01);
    bool anyCondensed = false;
    for (const auto& l : it.lines) {
        QCOMPARE(l.rect.left(), 2000.0);
        anyCondensed = anyCondensed || l.scaleX < 1;
    }
    QCOMPARE(anyCondensed, condensed);
}

void TestTextFit::alignmentOfCondensedAndNaturalLines_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("condensed");
    const QString longText = QString::fromUtf8("株式会社山田商店東京支店営業部");
    QTest::newRow("left") << int(Align::Left) << QString::fromUtf8("山田") << false;
    QTest::newRow("right") << int(Align::Right) << QString::fromUtf8("¥1,200") << false;
    QTest::newRow("centre") << int(Align::Center) << QString::fromUtf8("数　量") << false;
    QTest::newRow("right, condensed") << int(Align::Right) << longText << true;
    QTest::newRow("centre, condensed") << int(Align::Center) << longText << true;
}

void TestTextFit::alignmentOfCondensedAndNaturalLines()
{
    QFETCH(int, align);
    QFETCH(QString, text);
    QFETCH(bool, condensed);
    const Item it = layOut(text, 12, 1800, 300, Align(align));
    QVERIFY2(vktest::TextFitFault(it).isEmpty(), qPrintable(vktest::TextFitFault(it)));
    QCOMPARE(it.lines.size(), 1);
    const TextLine& l = it.lines[0];
    QCOMPARE(l.scaleX < 1, condensed);
    QVERIFY(l.rect.width() > 0);
    const double left = l.rect.left() - it.rect.left(), right = it.rect.right() - l.rect.right();
    if (condensed) {
        QCOMPARE(l.rect.width(), it.rect.width());
    } else {
        QVERIFY(l.rect.width() < it.rect.width() - 100);
        QCOMPARE(l.scaleX, 1.0);
    }
    switch (Align(align)) {
    case Align::Left: QCOMPARE(left, 0.0); break;
    case Align::Right: QVERIFY(qAbs(right) < 0.01); break;
    case Align::Center: QVERIFY(qAbs(left - right) < 0.01); break;
    }
    // The baseline sits inside the line, below the middle of its em.
    QVERIFY(l.baseline > l.rect.center().y() && l.baseline < l.rect.bottom());
}

void TestTextFit::columnRuleBoundsText_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<double>("ruleX");  // within the band
    QTest::addColumn<double>("left");   // the room the text keeps to, within the band
    QTest::addColumn<double>("right");
    // A detail row: an amount box 8385..9825 that the rule at 8460 runs
    // through; the text keeps 60 twips off the rule.
    QTest::newRow("right-aligned amount: the wide side right of the rule")
        << int(Align::Right) << 8460.0 << 8520.0 << 9825.0;
    QTest::newRow("left-aligned: the wide side all the same") << int(Align::Left) << 8460.0 << 8520.0 << 9825.0;
    QTest::newRow("centred, rule near the right edge") << int(Align::Center) << 9800.0 << 8385.0
                                                       << 9740.0;
    QTest::newRow("rule on the edge bounds nothing") << int(Align::Right) << 9825.0 << 8385.0 << 9825.0;
}

void TestTextFit::columnRuleBoundsText()
{
    QFETCH(int, align);
    QFETCH(double, ruleX);
    QFETCH(double, left);
    QFETCH(double, right);
    WorkFile wf(0);
    QVERIFY(wf.ok);
    QVERIFY(wf.db.exec("insert into w明細 values (?, ?, ?)", {1, QString::fromUtf8("品"), 999999999.0}));
    TestReport r;
    DesignSmall(r);
    r.PageSettings.paperWidth = 12000;
    TextBox* amount = r.textBox(QString::fromUtf8("txt金額"));
    amount->left = 8385;
    amount->width = 1440;
    amount->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 12};
    amount->alignment = Align(align);
    r.Detail.addLine("Line16", ruleX, 0, ruleX, 790);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    const Item* it = d.find(0, QString::fromUtf8("txt金額"));
    QVERIFY(it);
    QCOMPARE(it->rect, QRectF(500 + 8385, 1500, 1440, 300));  // the box as designed
    QCOMPARE(it->room, QRectF(500 + left, 1500, right - left, 300));
    QCOMPARE(it->lines.size(), 1);
    QCOMPARE(it->lines[0].text, QString("999,999,999"));
    QVERIFY2(vktest::TextFitFaults(d.pages[0]).isEmpty(), qPrintable(vktest::TextFitFaults(d.pages[0]).join('\n')));
}

void TestTextFit::neighbourBoxesShareTheirStrip_data()
{
    QTest::addColumn<double>("amountLeft");   // within the band; the label is 90..1436
    QTest::addColumn<double>("amountTop");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<double>("labelRight");   // the rooms the texts keep to, within the band
    QTest::addColumn<double>("amountRoomLeft");
    QTest::addColumn<bool>("labelFilled");
    // The total of a small sheet moved into its label's box: each takes half
    // of the strip they share.
    QTest::newRow("amount over the label's right side") << 1200.0 << 0.0 << QString::fromUtf8("合計金額") << 1318.0 << 1318.0
                                                        << false;
    QTest::newRow("apart: each its own box") << 1772.0 << 0.0 << QString::fromUtf8("合計金額") << 1436.0 << 1772.0 << false;
    QTest::newRow("on another line: each its own box") << 1200.0 << 400.0 << QString::fromUtf8("合計金額") << 1436.0
                                                       << 1200.0 << false;
    // Boxes one above the other that overlap by a few twips (the amount's
    // top 15 twips inside the label's box) print apart: each its own box.
    QTest::newRow("just below the label: each its own box") << 1200.0 << 340.0 << QString::fromUtf8("合計金額") << 1436.0
                                                            << 1200.0 << false;
    QTest::newRow("an empty label takes no room") << 1200.0 << 0.0 << QString() << 1436.0 << 1200.0 << false;
    // A label on its colour keeps its whole box; the amount keeps off it.
    QTest::newRow("filled label keeps its box") << 800.0 << 0.0 << QString::fromUtf8("合計金額") << 1436.0 << 1436.0
                                                << true;
    QTest::newRow("just below a filled label: its own box") << 800.0 << 340.0 << QString::fromUtf8("合計金額") << 1436.0
                                                            << 800.0 << true;
}

void TestTextFit::neighbourBoxesShareTheirStrip()
{
    QFETCH(double, amountLeft);
    QFETCH(double, amountTop);
    QFETCH(QString, labelText);
    QFETCH(double, labelRight);
    QFETCH(double, amountRoomLeft);
    QFETCH(bool, labelFilled);
    TestReport r;
    r.PageSettings.paperSize = PaperA4;
    r.PageSettings.topMargin = r.PageSettings.leftMargin = 1000;
    r.PageHeader.height = 1000;
    Label* label = r.PageHeader.addLabel("lbl合計", labelText, 90, 0, 1346, 355);
    label->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 14.5, true};
    label->alignment = Align::Center;
    if (labelFilled) {
        label->backStyle = BackStyle::Normal;
        label->backColor = 0x6B8E23;
    }
    TextBox* amount = r.PageHeader.addTextBox("txt合計金額", amountLeft, amountTop, 2622, 320);
    amount->font = {QString::fromUtf8("ＭＳ Ｐ明朝"), 16, true};
    amount->alignment = Align::Right;
    amount->text = QStringLiteral("\\999,999,999,999");
    const Document d = r.run();
    const Item* l = d.find(0, "lbl合計");
    const Item* a = d.find(0, "txt合計金額");
    QVERIFY(l && a);
    QCOMPARE(l->rect, QRectF(1090, 1000, 1346, 355));  // the boxes as designed
    QCOMPARE(a->rect, QRectF(1000 + amountLeft, 1000 + amountTop, 2622, 320));
    QCOMPARE(l->room, QRectF(1090, 1000, labelRight - 90, 355));
    QCOMPARE(a->room, QRectF(1000 + amountRoomLeft, 1000 + amountTop, amountLeft + 2622 - amountRoomLeft, 320));
    QVERIFY2(vktest::TextFitFaults(d.pages[0]).isEmpty(), qPrintable(vktest::TextFitFaults(d.pages[0]).join('\n')));
    QVERIFY2(vktest::TextOverlaps(d.pages[0]).isEmpty(), qPrintable(vktest::TextOverlaps(d.pages[0]).join('\n')));
}

void TestTextFit::everyTextOfARun()
{
    WorkFile wf(0);
    QVERIFY(wf.ok);
    QVERIFY(wf.db.exec("insert into w明細 values (?, ?, ?)",
                       {1, QString(80, QChar(0x540D)), 123456789012.0}));
    QVERIFY(wf.db.exec("insert into w明細 values (?, ?, ?)", {2, QString::fromUtf8("短い名前"), 5.0}));
    for (int i = 3; i <= 5; ++i)
        QVERIFY(wf.db.exec("insert into w明細 values (?, ?, ?)", {i, QString::fromUtf8("品"), 1.0}));
    TestReport r;
    DesignSmall(r);
    r.setDataSource(wf.db, QString::fromUtf8("w明細"));
    const Document d = r.run();
    QCOMPARE(d.pageCount(), 2);
    for (int p = 0; p < d.pageCount(); ++p)
        QVERIFY2(vktest::TextFitFaults(d.pages[p]).isEmpty(), qPrintable(vktest::TextFitFaults(d.pages[p]).join('\n')));
    // The long name and the long amount on one line each, condensed.
    const Item* name = d.find(0, QString::fromUtf8("txt名称"));
    QVERIFY(name && name->lines.size() == 1 && name->lines[0].scaleX < 1);
    const Item* amount = d.find(0, QString::fromUtf8("txt金額"));
    QVERIFY(amount && amount->lines.size() == 1 && amount->lines[0].text == "123,456,789,012");
    // The page count is known after the run and laid out like any text.
    const Item* count = d.find(1, "Field2");
    QVERIFY(count && count->lines.size() == 1);
    QCOMPARE(count->lines[0].text, QString("2"));
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
