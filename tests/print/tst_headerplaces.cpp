// Where every text of the first page's header stands on each of the ten
// estimate layouts: one row per control, "txt顧客名 of MA5 at left 283,
// top 1063", in twips from the corner of the layout's margins (no stored
// layout row, so no offsets), after the first-page header has placed it
// (tax lines on). And no header text prints without a row of its own.
#include "core/ModVok.h"
#include "support/PrintFixture.h"
#include "support/PrintTest.h"

#include <QtTest>

using namespace prntest;
using vk::rpt::Document;
using vk::rpt::Item;

namespace {

struct Place {
    const char* name;
    double left, top;
};

struct LayoutPlaces {
    const char* key;
    QPointF corner;  // the left and top margins without offsets
    QList<Place> places;
};

// The four stamp titles of a layout, at one top.
QList<Place> Stamps(const double (&left)[4], double top)
{
    return {{"txt印鑑1", left[0], top}, {"txt印鑑2", left[1], top}, {"txt印鑑3", left[2], top},
            {"txt印鑑4", left[3], top}};
}

// The header texts of the first page as each layout is drawn, where the
// first-page header leaves them: the title at its place without a stored
// row, the totals arranged for the tax lines.
const QList<LayoutPlaces>& Layouts()
{
    static const QList<LayoutPlaces> layouts = [] {
        QList<LayoutPlaces> l;

        // A4 Type A.
        l << LayoutPlaces{"MA4", {1100, 1200},
                          {{"lblタイトル", 8010, 0},
                           {"txt顧客情報", 283, 445},
                           {"txt顧客名", 283, 1200},
                           {"txt敬称", 5130, 1240},
                           {"Label2", 1630, 1720},
                           {"Lbl日付", 7020, 630},
                           {"txtCday", 7830, 630},
                           {"Lbl番号", 7020, 950},
                           {"txtNo", 7830, 950},
                           {"txt自社名", 6010, 1410},
                           {"txt自社情報", 6090, 1980},
                           {"Lbl件名", 354, 2060},
                           {"txt件名", 1635, 2055},
                           {"Lbl有効期限", 354, 2339},
                           {"txt有効期限", 1635, 2340},
                           {"Lbl支払条件", 354, 2622},
                           {"txt支払条件", 1635, 2625},
                           {"Lbl受渡場所", 354, 2880},
                           {"txt受渡場所", 1635, 2880},
                           {"Lbl納期", 354, 3160},
                           {"txt納期", 1635, 3165},
                           {"lbl税抜計", 354, 3430},
                           {"txt税抜計", 1772, 3400},
                           {"lbl税", 354, 3730},
                           {"txt税額", 1772, 3670},
                           {"lbl合計", 354, 4000},
                           {"txt合計金額", 1772, 3980},
                           {"lbl商品名", 1080, 4480},
                           {"lbl数量", 4770, 4480},
                           {"lbl単位", 5950, 4480},
                           {"lbl単価", 7020, 4480},
                           {"lbl金額", 8640, 4480}}};
        l.back().places << Stamps({6732, 7540, 8362, 9142}, 3440);

        // A4 Types B and C: one head, B's captions in boxes, C's column
        // heads at B's places.
        const QList<Place> bc{{"lblタイトル", 8200, 0},
                              {"txt顧客情報", 283, 500},
                              {"txt顧客名", 283, 1240},
                              {"txt敬称", 5130, 1240},
                              {"Lbl下記", 1630, 1720},
                              {"txtCday", 7830, 630},
                              {"txtNo", 7830, 950},
                              {"txt自社名", 6236, 1400},
                              {"txt自社情報", 6240, 1980},
                              {"Lbl件名", 90, 2060},
                              {"txt件名", 1560, 2055},
                              {"Lbl有効期限", 90, 2339},
                              {"txt有効期限", 1560, 2340},
                              {"Lbl支払条件", 90, 2622},
                              {"txt支払条件", 1560, 2625},
                              {"Lbl受渡場所", 90, 2880},
                              {"txt受渡場所", 1560, 2880},
                              {"Lbl納期", 90, 3160},
                              {"txt納期", 1560, 3160},
                              {"lbl税抜計", 90, 3430},
                              {"txt税抜計", 1772, 3400},
                              {"lbl税", 90, 3730},
                              {"txt税額", 1772, 3730},
                              {"lbl合計", 90, 4000},
                              {"txt合計金額", 1772, 3980},
                              {"Lbl商品名", 90, 4500},
                              {"Lbl数量", 4748, 4500},
                              {"Lbl単位", 5940, 4500},
                              {"Lbl単価", 6800, 4500},
                              {"Lbl金額", 8460, 4500}};
        const QList<Place> bcStamps = Stamps({6670, 7520, 8300, 9120}, 3410);
        l << LayoutPlaces{"MA4B", {1100, 800}, bc + bcStamps};
        l.back().places << Place{"Lbl日付", 7020, 600} << Place{"Lbl番号", 7020, 900};
        l << LayoutPlaces{"MA4C", {1100, 800}, bc + bcStamps};
        l.back().places << Place{"lbl日付", 7020, 600} << Place{"lbl番号", 7020, 900};

        // A4 Types D and E, landscape: one head, E's captions in boxes and
        // its column heads side by side over the whole table.
        const QList<Place> de{{"lblタイトル", 12685, 0},
                              {"txt顧客名", 195, 645},
                              {"txt敬称", 5953, 700},
                              {"txtCday", 7795, 550},
                              {"txtNo", 7795, 850},
                              {"txt自社名", 10275, 570},
                              {"txt自社情報", 10772, 1134},
                              {"txt件名", 1417, 1630},
                              {"txt有効期限", 1417, 1913},
                              {"txt支払条件", 1417, 2200},
                              {"txt受渡場所", 7155, 1913},
                              {"txt納期", 7155, 2200},
                              {"txt税抜計", 1380, 2622},
                              {"lbl税", 3400, 2622},
                              {"txt税額", 4200, 2622},
                              {"lbl合計", 5700, 2622},
                              {"txt合計金額", 7000, 2570}};
        l << LayoutPlaces{"MA4D", {1100, 800}, de};
        l.back().places << Place{"Label9", 7016, 550} << Place{"Label14", 7016, 850} << Place{"Label2", 1417, 1320}
                        << Place{"Label28", 142, 1630} << Place{"Label10", 142, 1913} << Place{"Label11", 142, 2200}
                        << Place{"Label12", 5882, 1913} << Place{"Label13", 5882, 2200}
                        << Place{"lbl税抜計", 360, 2625} << Place{"lbl商品名", 1800, 3180}
                        << Place{"lbl数量", 6480, 3180} << Place{"lbl単位", 7654, 3180}
                        << Place{"lbl単価", 8890, 3180} << Place{"lbl金額", 10450, 3180}
                        << Place{"lbl摘要", 12402, 3180};
        l << LayoutPlaces{"MA4E", {1100, 800}, de};
        l.back().places << Place{"Lbl日付", 7016, 550} << Place{"Lbl番号", 7016, 850}
                        << Place{"Lblメッセージ", 1417, 1320} << Place{"Lbl件名", 142, 1630}
                        << Place{"Lbl有効期限", 142, 1913} << Place{"Lbl支払条件", 142, 2200}
                        << Place{"Lbl受渡場所", 5882, 1900} << Place{"Lbl納期", 5882, 2200}
                        << Place{"lbl税抜計", 340, 2625} << Place{"lbl商品名", 90, 3180}
                        << Place{"lbl数量", 6460, 3180} << Place{"lbl単位", 7600, 3180}
                        << Place{"lbl単価", 8480, 3180} << Place{"lbl金額", 10120, 3180}
                        << Place{"lbl摘要", 11720, 3180};

        // The unit-price lists A4 Types F and G: one head.
        const QList<Place> fg{{"lblタイトル", 8010, 0},
                              {"txt顧客情報", 283, 445},
                              {"txt顧客名", 283, 1200},
                              {"txt敬称", 5130, 1240},
                              {"Label2", 1630, 1720},
                              {"Label9", 7020, 630},
                              {"txtCday", 7830, 630},
                              {"Label14", 7020, 950},
                              {"txtNo", 7830, 950},
                              {"txt自社名", 5960, 1380},
                              {"txt自社情報", 6060, 1980},
                              {"Label28", 320, 2055},
                              {"txt件名", 1065, 2055},
                              {"lbl商品名", 1300, 3047},
                              {"lbl単位", 5200, 3047},
                              {"lbl単価", 6200, 3047},
                              {"Lbl摘要", 8140, 3047}};
        l << LayoutPlaces{"MA4F", {1100, 800}, fg};
        l << LayoutPlaces{"MA4G", {1100, 800}, fg};

        // A5 Types A and B: one head; A's column heads in its heading
        // band, B's at their designed top.
        const QList<Place> a5{{"lblタイトル", 8360, 0},
                              {"txt顧客情報", 285, 495},
                              {"txt顧客名", 283, 1063},
                              {"txt敬称", 5102, 1063},
                              {"lbl下記", 1630, 1559},
                              {"lbl日付", 7160, 600},
                              {"txtCday", 7960, 630},
                              {"lbl番号", 7160, 900},
                              {"txtNo", 7960, 930},
                              {"txt自社名", 6030, 1275},
                              {"txt自社情報", 6090, 1845},
                              {"lbl税抜計", 90, 1850},
                              {"txt税抜計", 1200, 1850},
                              {"lbl税", 90, 2150},
                              {"txt税額", 1200, 2150},
                              {"lbl合計", 90, 2450},
                              {"txt合計金額", 1200, 2450}};
        const auto heads = [](double top) {
            return QList<Place>{{"lbl商品名", 90, top},
                                {"lbl数量", 5060, top},
                                {"lbl単位", 6160, top},
                                {"lbl単価", 7060, top},
                                {"lbl金額", 8660, top}};
        };
        l << LayoutPlaces{"MA5", {900, 700}, a5 + heads(2860)};
        l << LayoutPlaces{"MA5B", {900, 700}, a5 + heads(2800)};

        // The stationery Q-707: values only, into the printed boxes. The
        // company block moves up into the second name's line, which is
        // empty.
        l << LayoutPlaces{"Q707", {780, 440},
                          {{"lblタイトル", 425, 170},
                           {"txtcday", 7512, 680},
                           {"txtNo", 7512, 1063},
                           {"txt顧客情報", 425, 638},
                           {"txt顧客名", 425, 1417},
                           {"txt自社名", 6375, 1630},
                           {"txt自社名2", 6375, 2130},
                           {"txt自社情報", 6450, 2130},
                           {"txt件名", 1417, 2197},
                           {"txt有効期限", 1417, 2551},
                           {"txt支払条件", 1417, 2906},
                           {"txt受渡場所", 1417, 3210},
                           {"txt納期", 1417, 3580},
                           {"txt合計金額", 3189, 3969},
                           {"Label1", 9213, 71},
                           {"Field4", 9780, 71},
                           {"Field5", 10417, 71}}};
        l.back().places << Stamps({7299, 8079, 8929, 9780}, 3555);
        return l;
    }();
    return layouts;
}

// The first page of a layout's estimate of one line, without a stored
// layout row, with the tax lines.
Document FirstPageRun(const QString& key)
{
    JisyaRec.税計算 = true;
    if (!WorkDB.exec(QStringLiteral("delete from w見積明細印刷")) || !AddPlainLines(1))
        return {};
    const LayoutReportMaker make = LayoutReport(key);
    return make ? make()->run() : Document();
}

}  // namespace

class TestHeaderPlaces : public vktest::ReportTest {
    Q_OBJECT
private slots:
    void firstPage_data();
    void firstPage();
    void everyTextHasItsRow();
};

void TestHeaderPlaces::firstPage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("left");  // twips from the left margin
    QTest::addColumn<double>("top");   // twips from the top margin
    for (const LayoutPlaces& l : Layouts())
        for (const Place& p : l.places)
            QTest::addRow("%s %s", l.key, p.name) << QString::fromLatin1(l.key) << QString::fromUtf8(p.name) << p.left
                                                 << p.top;
}

// The text prints on the first page with its box's top left corner where
// the layout draws it.
void TestHeaderPlaces::firstPage()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(double, left);
    QFETCH(double, top);
    QPointF corner;
    for (const LayoutPlaces& l : Layouts())
        if (key == QLatin1String(l.key))
            corner = l.corner;
    const Document d = FirstPageRun(key);
    QVERIFY(d.pageCount() > 0);
    const Item* it = Head(d.pages[0], name.toUtf8().constData());
    QVERIFY2(it, qPrintable(name + " is not printed in the page header"));
    QCOMPARE(it->kind, Item::Kind::Text);
    const QPointF at = it->rect.topLeft() - corner;
    QVERIFY2(at == QPointF(left, top),
             qPrintable(QStringLiteral("%1 of %2 prints at left %3, top %4; the layout draws it at left %5, top %6")
                            .arg(name, key).arg(at.x()).arg(at.y()).arg(left).arg(top)));
}

// Every text the first page's header prints has its row in the table.
void TestHeaderPlaces::everyTextHasItsRow()
{
    QStringList faults;
    for (const LayoutPlaces& l : Layouts()) {
        const QString key = QString::fromLatin1(l.key);
        const Document d = FirstPageRun(key);
        QVERIFY2(d.pageCount() > 0, qPrintable(key));
        QStringList pinned;
        for (const Place& p : l.places)
            pinned << QString::fromUtf8(p.name);
        for (const Item& it : d.pages[0].items)
            if (it.section == QLatin1String("PageHeader") && it.kind == Item::Kind::Text && !pinned.contains(it.name))
                faults << key + " " + it.name;
    }
    QVERIFY2(faults.isEmpty(), qPrintable("header texts without a place: " + faults.join(", ")));
}

QTEST_MAIN(TestHeaderPlaces)
#include "tst_headerplaces.moc"
