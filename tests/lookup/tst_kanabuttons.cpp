// The 50 kana buttons of the product and customer lookups: their captions,
// the reading forms of each and what each button lists, and where the
// buttons lie in the two dialogs' placements.
#include "lookup/common/KanaButtons.h"
#include "platform/sys/Format.h"

#include <QWidget>
#include <QtTest>

// Works on the kana functions directly and on a bare QWidget, with no data file and no lookup
// dialog.
class TestKanaButtons : public QObject {
    Q_OBJECT
private slots:
    void everyButton();
    void mendedButtons_data();
    void mendedButtons();
    void placements_data();
    void placements();
};

void TestKanaButtons::everyButton()
{
    // Caption, katakana, half-width katakana ("-" none) of the buttons in order.
    const QStringList table = QString::fromUtf8(
        "あアｱ いイｲ うウｳ えエｴ おオｵ かカｶ きキｷ くクｸ けケｹ こコｺ さサｻ しシｼ すスｽ せセｾ そソｿ "
        "たタﾀ ちチﾁ つツﾂ てテﾃ とトﾄ なナﾅ にニﾆ ぬヌﾇ ねネﾈ のノﾉ はハﾊ ひヒﾋ ふフﾌ へヘﾍ ほホﾎ "
        "まマﾏ みミﾐ むムﾑ めメﾒ もモﾓ やヤﾔ ゐヰ- ゆユﾕ ゑヱ- よヨﾖ らラﾗ りリﾘ るルﾙ れレﾚ ろロﾛ "
        "わワﾜ をヲｦ んンﾝ").split(' ');
    // 48 entries for 50 buttons: the last two, 48 and 49, are the blank ones and are checked
    // separately below. The size check catches an entry lost or split by a wrong space in the
    // text.
    QCOMPARE(table.size(), 48);
    // Each entry is cut by position. Entry 5, "かカｶ", means button 5 has the caption か, the
    // katakana カ and the half-width ｶ. A "-" stands for an empty half-width form.
    for (int i = 0; i < table.size(); ++i) {
        const QString& row = table.at(i);
        QCOMPARE(lookup::KanaCaption(i), row.left(1));
        const auto forms = lookup::GetKanaStr(row.left(1));
        QVERIFY2(forms, qPrintable(row));
        QCOMPARE(forms->katakana, row.mid(1, 1));
        QCOMPARE(forms->halfWidth, row.mid(2, 1) == "-" ? QString() : row.mid(2, 1));
    }
    QCOMPARE(lookup::KanaCaption(48), QString::fromUtf8("　"));
    QCOMPARE(lookup::KanaCaption(49), QString());
    // An index past the last button gives an empty text, the same as button 49, so the caption
    // alone does not tell the two apart.
    QCOMPARE(lookup::KanaCaption(50), QString());
    // Texts that are no button's kana have no forms.
    for (const char* t : {"", "　", "が", "カ", "あい"})
        QVERIFY2(!lookup::GetKanaStr(QString::fromUtf8(t)), t);
}

void TestKanaButtons::mendedButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("か") << "か" << QStringList{"か", "カ", "ｶ"};
    QTest::newRow("を") << "を" << QStringList{"を", "ヲ", "ｦ"};
    // ゐ and ゑ have no half-width form: ｲ and ｴ are い and え.
    QTest::newRow("ゐ") << "ゐ" << QStringList{"ゐ", "ヰ"};
    QTest::newRow("ゑ") << "ゑ" << QStringList{"ゑ", "ヱ"};
    // The blank buttons: the records without a reading.
    QTest::newRow("full-width space") << "　" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

// An empty list of prefixes is how a blank button is told from a kana button: there is nothing to
// match at the start of a reading.
void TestKanaButtons::mendedButtons()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, prefixes);
    QCOMPARE(lookup::KanaPrefixes(caption), prefixes);
}

void TestKanaButtons::placements_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("twips");
    const int one = int(lookup::KanaPlacement::OneBlock), two = int(lookup::KanaPlacement::TwoBlocks);
    QTest::newRow("one block: あ") << one << 0 << QRect(60, 60, 435, 435);
    // Five buttons to a row, 420 twips apart. Index 9 is column 4 of row 1, so x is 60 + 4 * 420
    // and y is 60 + 420. From index 25 on, the one-block placement adds 60 twips to y.
    QTest::newRow("one block: こ") << one << 9 << QRect(60 + 4 * 420, 60 + 420, 435, 435);
    QTest::newRow("one block: は, after the gap") << one << 25 << QRect(60, 60 + 5 * 420 + 60, 435, 435);
    QTest::newRow("one block: the last") << one << 49 << QRect(60 + 4 * 420, 60 + 9 * 420 + 60, 435, 435);
    QTest::newRow("two blocks: の") << two << 24 << QRect(60 + 4 * 480, 60 + 4 * 420, 495, 435);
    // In two blocks the rows start again at index 25, and the second block lies 2580 twips to the
    // right. Index 49 is therefore column 4 of row 4 there, not of row 9.
    QTest::newRow("two blocks: は") << two << 25 << QRect(60 + 2580, 60, 495, 435);
    QTest::newRow("two blocks: the last") << two << 49 << QRect(60 + 4 * 480 + 2580, 60 + 4 * 420, 495, 435);
}

void TestKanaButtons::placements()
{
    QFETCH(int, placement);
    QFETCH(int, index);
    QFETCH(QRect, twips);
    QWidget parent;
    QStringList clicked;
    const auto buttons = lookup::MakeKanaButtons(&parent, lookup::KanaPlacement(placement),
                                                 [&](const QString& caption) { clicked << caption; });
    QCOMPARE(buttons.size(), lookup::kKanaButtonCount);
    auto px = [&](int t) { return vk::sys::twipsToPixels(t, &parent); };
    // Position and size are converted to pixels one value at a time, as the expected rectangle
    // does here; rounding the far edge instead could differ by a pixel.
    QCOMPARE(buttons.at(index)->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    QCOMPARE(buttons.at(index)->objectName(), QString("cmd50"));
    // All 50 buttons have the same object name, so the Index property is what tells them apart.
    QCOMPARE(buttons.at(index)->property("Index").toInt(), index);
    QCOMPARE(buttons.at(index)->text(), lookup::KanaCaption(index));
    // A click hands over the caption.
    QTest::mouseClick(buttons.at(index), Qt::LeftButton);
    QCOMPARE(clicked, QStringList{lookup::KanaCaption(index)});
    // No two buttons overlap.
    const auto inner = [&](int i) { return buttons.at(i)->geometry().adjusted(1, 1, -1, -1); };
    for (int i = 0; i < buttons.size(); ++i)
        for (int j = i + 1; j < buttons.size(); ++j)
            QVERIFY2(!inner(i).intersects(inner(j)), qPrintable(QString("%1 %2").arg(i).arg(j)));
}

QTEST_MAIN(TestKanaButtons)
#include "tst_kanabuttons.moc"

