// What the estimate layouts share, one table over all of them: the margins
// the stored offsets give (within the sheet), and the tax block of the
// first page by the tax setting and the estimate's tax class.
#include "core/ModVok.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace prntest;
using vk::rpt::Document;
using vk::rpt::Item;
using vk::rpt::Page;

namespace {

// A place on the first page that an item must print at, in twips from the
// corner of the layout's margins.
struct Spot {
    enum Part {
        Box,        // the item's box: x, y, w, h
        Corner,     // the box's top left corner: x, y
        Top,        // the box's top (a rule: its first end): y
        Rule,       // a rule's two ends: (x, y) and (w, h)
        RuleStart,  // a rule's first end: x, y
        FirstLine,  // a label's first line starts at x, at its natural width or condensed to w
    };
    const char* item;
    Part part;
    double x = 0, y = 0, w = 0, h = 0;
};

// The corner of the margins of an A4 layout without offsets.
QPointF MarginCorner(const QString& key)
{
    return QPointF(1100, key == "MA4" ? 1200 : 800);
}

// Why an item is not at its spot; empty when it is.
QString SpotFault(const Page& p, const QPointF& o, const Spot& s)
{
    const Item* it = p.find(QString::fromUtf8(s.item));
    if (!it)
        return QString::fromUtf8(s.item) + ": not printed";
    const auto at = [&](double x, double y) { return o + QPointF(x, y); };
    const auto fault = [&](const QString& what, const QString& got) {
        return QString::fromUtf8(s.item) + ": " + what + " " + got;
    };
    const auto pt = [](const QPointF& q) { return QStringLiteral("(%1, %2)").arg(q.x()).arg(q.y()); };
    switch (s.part) {
    case Spot::Box:
        if (it->rect != QRectF(at(s.x, s.y), QSizeF(s.w, s.h)))
            return fault("box", pt(it->rect.topLeft() - o) +
                                    QStringLiteral(" %1 x %2").arg(it->rect.width()).arg(it->rect.height()));
        break;
    case Spot::Corner:
        if (it->rect.topLeft() != at(s.x, s.y))
            return fault("corner", pt(it->rect.topLeft() - o));
        break;
    case Spot::Top: {
        const double top = it->kind == Item::Kind::Line ? it->p1.y() : it->rect.top();
        if (top != o.y() + s.y)
            return fault("top", QString::number(top - o.y()));
        break;
    }
    case Spot::Rule:
        if (it->p1 != at(s.x, s.y) || it->p2 != at(s.w, s.h))
            return fault("ends", pt(it->p1 - o) + " " + pt(it->p2 - o));
        break;
    case Spot::RuleStart:
        if (it->p1 != at(s.x, s.y))
            return fault("start", pt(it->p1 - o));
        break;
    case Spot::FirstLine: {
        if (it->lines.size() != 1)
            return fault("lines", QString::number(it->lines.size()));
        const auto& l = it->lines[0];
        if (l.rect.left() != o.x() + s.x || !(l.scaleX == 1 || qAbs(l.rect.width() - s.w) < 0.5))
            return fault("line", QStringLiteral("from %1, %2 twips wide at %3").arg(l.rect.left() - o.x())
                                     .arg(l.rect.width()).arg(l.scaleX));
        break;
    }
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Spot)

class TestLayouts : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void margins_data();
    void margins();
    void taxBlock_data();
    void taxBlock();
};

// ---- margins ---------------------------------------------------------------------------

void TestLayouts::margins_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("stored");  // a layout row with the offsets
    QTest::addColumn<int>("tm");       // tenths of a millimetre
    QTest::addColumn<int>("lm");
    QTest::addColumn<double>("top");   // the margins they give, twips
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<QList<int>>("rows");  // the rows of each page for 100 lines

    // A layout's bottom margin and its pages for 100 lines (the A4 Types A to
    // E fill their last page with blank rows).
    struct Sheet {
        const char* key;
        double bottom;
        QList<int> rows;
    };
    const Sheet sheets[] = {
        {"MA4", 500, {30, 45, 45}},
        {"MA4B", 500, {30, 45, 45}},
        {"MA4C", 500, {16, 23, 23, 23, 23}},
        {"MA4D", 480, {18, 27, 27, 27, 27}},
        {"MA4E", 500, {18, 26, 26, 26, 26}},
        {"MA5", 400, {10, 18, 18, 18, 18, 18}},
        {"MA4F", 500, {31, 40, 29}},
        {"MA4G", 800, {16, 21, 21, 21, 21}},
    };
    const auto row = [&](const char* key, const char* name, bool stored, int tm, int lm, double top, double left) {
        for (const Sheet& s : sheets)
            if (qstrcmp(s.key, key) == 0)
                QTest::addRow("%s %s", key, name) << QString::fromLatin1(key) << stored << tm << lm << top << left
                                                  << s.bottom << s.rows;
    };
    // An offset is tenths of a millimetre, 5.67 twips each, rounded half to
    // even (50 gives 283.5, so 284). The largest margins keep the whole
    // designed page on the sheet: A top 1457, left 1595; B top 1322, left
    // 1571; C top 882, left 1571; D top 800 (its 27-row pages fill the
    // sheet), left 1787; E top 860, left 1787; A5 top 773, left 1460; F top
    // 1057, left 1625; G top 1157, left 1625. Offsets that leave a margin of
    // 0 or more stay as given; a margin below 0 becomes 0.
    row("MA4", "no row", false, 0, 0, 1200, 1100);
    row("MA4", "small offsets", true, 20, 50, 1313, 1384);
    row("MA4", "too low", true, 100, -99999, 1457, 0);
    row("MA4", "huge", true, 99999, 99999, 1457, 1595);
    row("MA4B", "no row", false, 0, 0, 800, 1100);
    row("MA4B", "small offsets", true, 50, 30, 1084, 1270);
    row("MA4B", "negative inside", true, -100, -100, 233, 533);
    row("MA4B", "negative beyond", true, -200, -300, 0, 0);
    row("MA4B", "huge", true, 99999, 99999, 1322, 1571);
    row("MA4C", "no row", false, 0, 0, 800, 1100);
    row("MA4C", "small offsets", true, 10, 30, 857, 1270);
    row("MA4C", "at the limit", true, 99999, 99999, 882, 1571);
    row("MA4C", "negative inside", true, -100, -100, 233, 533);
    row("MA4C", "negative beyond", true, -200, -300, 0, 0);
    row("MA4D", "no row", false, 0, 0, 800, 1100);
    row("MA4D", "top offset", true, 10, 30, 800, 1270);
    row("MA4D", "at the limit", true, 99999, 99999, 800, 1787);
    row("MA4D", "negative inside", true, -100, -100, 233, 533);
    row("MA4E", "no row", false, 0, 0, 800, 1100);
    row("MA4E", "small offsets", true, 10, 30, 857, 1270);
    row("MA4E", "at the limit", true, 99999, 99999, 860, 1787);
    row("MA4E", "negative beyond", true, -99999, -99999, 0, 0);
    row("MA5", "no row", false, 0, 0, 700, 900);
    row("MA5", "small offsets", true, 10, 30, 757, 1070);
    row("MA5", "just inside the clamp", true, 12, 98, 768, 1456);
    row("MA5", "just past the clamp", true, 13, 99, 773, 1460);
    row("MA5", "at the limit", true, 99999, 99999, 773, 1460);
    row("MA5", "negative inside", true, -100, -100, 133, 333);
    row("MA5", "negative beyond", true, -200, -300, 0, 0);
    row("MA4F", "no row", false, 0, 0, 800, 1100);
    row("MA4F", "small offsets", true, 10, 30, 857, 1270);
    row("MA4F", "at the limit", true, 99999, 99999, 1057, 1625);
    row("MA4F", "negative inside", true, -100, -100, 233, 533);
    row("MA4F", "negative beyond", true, -99999, -99999, 0, 0);
    row("MA4G", "no row", false, 0, 0, 800, 1100);
    row("MA4G", "at the limit", true, 99999, 99999, 1157, 1625);
    row("MA4G", "negative to the edge", true, -141, -194, 1, 0);
}

// The whole estimate still prints at the layout's rows a page, on the
// sheet, at the margins the offsets give: the page set-up (right 200
// twips), the rows' left rule 90 twips in from the left margin, the title
// at the top margin, every item on the sheet and the last row of a page
// above its footer.
void TestLayouts::margins()
{
    QFETCH(QString, key);
    QFETCH(bool, stored);
    QFETCH(int, tm);
    QFETCH(int, lm);
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(double, bottom);
    QFETCH(QList<int>, rows);
    if (stored)
        QVERIFY(StoreLayoutRow(key, {{"TM", tm}, {"LM", lm}}) > 0);
    QVERIFY(AddPlainLines(100));
    const LayoutReportMaker make = LayoutReport(key);
    QVERIFY(make);
    const std::unique_ptr<vk::rpt::Report> r = make();
    const Document d = r->run();
    QCOMPARE(r->PageSettings.topMargin, top);
    QCOMPARE(r->PageSettings.leftMargin, left);
    QCOMPARE(r->PageSettings.rightMargin, 200.0);
    QCOMPARE(r->PageSettings.bottomMargin, bottom);
    QCOMPARE(d.pageCount(), rows.size());
    for (int p = 0; p < d.pageCount(); ++p) {
        const Page& page = d.pages[p];
        QCOMPARE(page.findAll("Line2").size(), rows[p]);
        QCOMPARE(page.find("Line13")->p1.x(), left + 90);
        QCOMPARE(OffSheet(d, p), QString());
        const Item* pageNo = page.find("Field1");
        QVERIFY(pageNo);
        QVERIFY2(page.findAll("Line2").last()->p1.y() <= pageNo->rect.top(),
                 qPrintable(QStringLiteral("page %1: last row at %2, footer at %3")
                                .arg(p + 1).arg(page.findAll("Line2").last()->p1.y()).arg(pageNo->rect.top())));
    }
    QCOMPARE(d.find(0, "lblタイトル")->rect.top(), top);
}

// ---- the tax block ---------------------------------------------------------------------

void TestLayouts::taxBlock_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("taxOn");      // 税計算
    QTest::addColumn<QString>("taxClass");
    QTest::addColumn<QString>("total");   // as the print record holds it
    QTest::addColumn<bool>("note");       // the line that the total holds no tax
    QTest::addColumn<QList<Spot>>("spots");

    // The portrait layouts: the totals under each other, the rule under the
    // total; without tax lines the total moves up, and the header is lower.
    const auto a4 = [](bool typeA, bool taxOn, bool note) {
        QList<Spot> s;
        if (taxOn) {
            s << Spot{"txt税抜計", Spot::Box, 1772, 3400, 2622, 283}
              << Spot{"txt税額", Spot::Corner, 1772, typeA ? 3670.0 : 3730.0}
              << Spot{"txt合計金額", Spot::Box, 1772, 3980, 2622, 320}
              << Spot{"lbl税抜計", Spot::Top, 0, 3430} << Spot{"lbl税", Spot::Top, 0, 3730}
              << Spot{"lbl合計", Spot::Top, 0, 4000}
              << Spot{"Line合計", Spot::Rule, 283, 4310, typeA ? 4860.0 : 4500.0, 4310}
              << Spot{"Line13", Spot::Top, 0, typeA ? 4820.0 : 4880.0};
            // Type A's three labels, designed alike at one left edge, print
            // from it on their whole box: at their natural width, or
            // condensed to the box's width (never to a strip of it).
            if (typeA)
                for (const char* n : {"lbl税抜計", "lbl税", "lbl合計"})
                    s << Spot{n, Spot::FirstLine, 354, 0, 1347};
        } else {
            s << Spot{"txt合計金額", Spot::Top, 0, 3560} << Spot{"lbl合計", Spot::Top, 0, 3600}
              << Spot{"Line合計", Spot::Rule, typeA ? 283.0 : 90.0, 3910, typeA ? 4320.0 : 4500.0, 3910}
              << Spot{"Line13", Spot::Top, 0, typeA ? 4780.0 : 4816.0};
        }
        if (note)
            s << Spot{"Lbl税メッセージ", Spot::Corner, 709, 4080};
        return s;
    };
    for (const char* key : {"MA4", "MA4B"}) {
        const bool a = qstrcmp(key, "MA4") == 0;
        QTest::addRow("%s on 外税", key) << key << true << "外税" << "110,000" << false << a4(a, true, false);
        QTest::addRow("%s on, total 0", key) << key << true << "外税" << "" << false << a4(a, true, false);
        QTest::addRow("%s off 外税", key) << key << false << "外税" << "110,000" << true << a4(a, false, true);
        QTest::addRow("%s off 内税", key) << key << false << "内税" << "110,000" << false << a4(a, false, false);
        QTest::addRow("%s off 非課税", key) << key << false << "非課税" << "110,000" << false << a4(a, false, false);
        QTest::addRow("%s off no class", key) << key << false << "" << "110,000" << false << a4(a, false, false);
    }

    const QList<Spot> cOn{{"txt税抜計", Spot::Box, 1772, 3400, 2622, 283},
                          {"txt税額", Spot::Corner, 1772, 3730},
                          {"txt合計金額", Spot::Box, 1772, 3980, 2622, 320},
                          {"lbl合計", Spot::Top, 0, 4000},
                          {"Line合計", Spot::RuleStart, 283, 4310},
                          {"Line13", Spot::Top, 0, 4880}};
    const QList<Spot> cOff{{"txt合計金額", Spot::Top, 0, 3560},
                           {"lbl合計", Spot::Top, 0, 3600},
                           {"Line合計", Spot::Rule, 90, 3910, 4500, 3910},
                           {"Line13", Spot::Top, 0, 4820}};  // the header 60 twips lower
    QTest::newRow("MA4C on 外税") << "MA4C" << true << "外税" << "110,000" << false << cOn;
    QTest::newRow("MA4C off 外税") << "MA4C" << false << "外税" << "110,000" << true << cOff;
    QTest::newRow("MA4C off 内税") << "MA4C" << false << "内税" << "110,000" << false << cOff;
    QTest::newRow("MA4C off 非課税") << "MA4C" << false << "非課税" << "110,000" << false << cOff;

    // The landscape layouts keep their totals in their places on one row.
    const Spot total{"txt合計金額", Spot::Box, 7000, 2570, 1860, 320};
    const Spot note{"Lbl税メッセージ", Spot::Corner, 9850, 2622};
    for (const char* key : {"MA4D", "MA4E"}) {
        QTest::addRow("%s on 外税", key) << key << true << "外税" << "110,000" << false << QList<Spot>{total};
        QTest::addRow("%s off 外税", key) << key << false << "外税" << "110,000" << true << QList<Spot>{total, note};
        QTest::addRow("%s off 内税", key) << key << false << "内税" << "110,000" << false << QList<Spot>{total};
        QTest::addRow("%s off 非課税", key) << key << false << "非課税" << "110,000" << false << QList<Spot>{total};
    }
}

// The tax lines print with the tax setting on, the note that the total holds
// no tax with it off for an estimate 外税; each at its place.
void TestLayouts::taxBlock()
{
    QFETCH(QString, key);
    QFETCH(bool, taxOn);
    QFETCH(QString, taxClass);
    QFETCH(QString, total);
    QFETCH(bool, note);
    QFETCH(QList<Spot>, spots);
    JisyaRec.税計算 = taxOn;
    PrnMitumori.税区分 = taxClass;
    PrnMitumori.合計 = total;
    if (!taxOn) {  // the screen shows no tax amounts then
        PrnMitumori.税抜計.clear();
        PrnMitumori.消費税.clear();
    }
    QVERIFY(AddPlainLines(1));
    const LayoutReportMaker make = LayoutReport(key);
    QVERIFY(make);
    const Document d = make()->run();
    const Page& p = d.pages[0];

    QCOMPARE(p.find("txt合計金額")->text, total.isEmpty() ? QString() : QStringLiteral("¥") + total);
    QCOMPARE(p.find("lbl税") != nullptr, taxOn);
    QCOMPARE(p.find("lbl税抜計") != nullptr, taxOn);
    QCOMPARE(p.find("txt税抜計")->text, taxOn ? QStringLiteral("100,000") : QString());
    QCOMPARE(p.find("txt税額")->text, taxOn ? QStringLiteral("10,000") : QString());
    QCOMPARE(p.find("Lbl税メッセージ") != nullptr, note);
    if (note)
        QCOMPARE(p.find("Lbl税メッセージ")->text, QStringLiteral("但し消費税は含まれていません。"));
    const QPointF corner = MarginCorner(key);
    QStringList faults;
    for (const Spot& s : spots) {
        const QString f = SpotFault(p, corner, s);
        if (!f.isEmpty())
            faults << f;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
