// The layout settings dialogs of A4 Types C, D and E on a real data file:
// what the three members show, that each keeps to its own row, the colour
// range, and the page picture.
#include "core/ModVok.h"
#include "platform/input/Input.h"
#include "print/PrintRecord.h"
#include "print/SetPrn.h"
#include "print/a4cde/RptA401C.h"
#include "print/a4cde/RptA401E.h"
#include "support/PrintTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;

namespace {

// Compares the whole text and passes over a match that is hidden. Qt counts a widget as visible
// once its ancestors are shown too, so the form has to be open before this can return true.
bool hasVisibleLabel(QWidget* form, const QString& text)
{
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->text() == text && l->isVisible())
            return true;
    }
    return false;
}

// Hands out the address of the list's own element, not a copy, so the pointer is good as long as
// that element is. An unknown key gives null, which picture() checks first.
const SetPrnParams* memberOf(const QString& key)
{
    for (const SetPrnParams& p : SetPrnMembers()) {
        if (p.key == key)
            return &p;
    }
    return nullptr;
}

}  // namespace

// The dialog tests seed 印刷フォーム where needed, open a form with openDialog(), put the scripted
// replies in rec_, act on the widgets and read the stored row back with formField(). The replies
// have to be in place before the click or double-click that asks for them. picture() opens no
// dialog and works from the member list and the report layout.
class TestSetPrnCde : public vktest::SetPrnTest {
    Q_OBJECT
private slots:
    void init();

    void members_data();
    void members();
    void registerKeepsToItsOwnRow();
    void coloursOutOfRangeAreRefused_data();
    void coloursOutOfRangeAreRefused();
    void picture_data();
    void picture();
};

// Qt Test calls this slot before each test function and each data row. It hides the base class's
// init(), so that one has to be called by name or its set-up would not run.
void TestSetPrnCde::init()
{
    SetPrnTest::init();
    // HintFormName is a global that outlives a row; emptied here, it cannot match the form name in
    // members() unless the hint button set it.
    HintFormName.clear();
}

// ---- what each member shows ----------------------------------------------------------

void TestSetPrnCde::members_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ruleLabel");
    // C and E label the rule colour as serving the title's background too; D's label names the
    // rules alone, so the text needs a column.
    QTest::newRow("C") << "SetPrnMA4C" << "見積書　A4 Type C" << "罫線、タイトルバックの色";
    QTest::newRow("D") << "SetPrnMA4D" << "見積書　A4 Type D" << "罫線の色";
    QTest::newRow("E") << "SetPrnMA4E" << "見積書　A4 Type E" << "罫線、タイトルバックの色";
}

void TestSetPrnCde::members()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, ruleLabel);
    SetPrn* d = openDialog(form);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), caption);
    // The three members show every control of the row, Ｔ1 with its label.
    for (QWidget* w : QList<QWidget*>{d->txtタイトル1, d->Opt左, d->Opt中央, d->Opt右, d->numTM, d->numLM, d->numT1,
                                      d->lblT1, d->txt自社名フォント, d->txt自社名サイズ, d->chk自社名太字,
                                      d->txt自社情報フォント, d->txt自社情報サイズ, d->Chk自社情報印刷,
                                      d->txt顧客名フォント, d->txt顧客名サイズ, d->chk顧客名太字, d->txt顧客情報フォント,
                                      d->txt顧客情報サイズ, d->Pic罫線色, d->Picタイトル文字色, d->txt印鑑1, d->txt印鑑2,
                                      d->txt印鑑3, d->txt印鑑4, d->Picture1})
        QVERIFY2(w && w->isVisible(), w ? qPrintable(w->objectName()) : "missing");
    // The variable's value is put straight in front of the form name, so a folder needs its
    // closing slash: "shots/" gives shots/SetPrnMA4C.png.
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS"))
        d->grab().save(qEnvironmentVariable("VOK_KEEP_SHOTS") + form + ".png");
    QCOMPARE(d->lblT1->text(), QStringLiteral("Ｔ1"));
    QVERIFY(hasVisibleLabel(d, ruleLabel));
    QVERIFY(hasVisibleLabel(d, QStringLiteral("タイトル文字の色")));
    QVERIFY(hasVisibleLabel(d, QStringLiteral("印鑑欄")));
    QCOMPARE(d->Picタイトル文字色->toolTip(), QStringLiteral("ここをダブルクリックして色を指定"));

    // The title-colour swatch opens the colour dialog on its own colour; a
    // cancel changes nothing.
    QColor seen;
    // Writes a colour into its argument and still returns false, the cancel. A dialog that took
    // the argument without looking at the result would turn the swatch to 1, 2, 3 and fail below.
    rec_->onColour = [&](QColor& c) {
        seen = c;
        c = QColor(1, 2, 3);
        return false;
    };
    dblClick(d->Picタイトル文字色);
    // seen starts as an invalid QColor, which is not equal to white, so this also proves that the
    // double-click reached the colour dialog.
    QCOMPARE(seen, QColor(255, 255, 255));
    QCOMPARE(d->numタイトル文字色->value().toLongLong(), 0xFFFFFFLL);
    QCOMPARE(d->Picタイトル文字色->palette().color(QPalette::Window), QColor(255, 255, 255));

    // The hint names this form and its caption.
    QTest::mouseClick(d->cmdHint, Qt::LeftButton);
    QCOMPARE(HintFormName, form);
    QCOMPARE(HintCtlName, QStringLiteral("cmdHint"));
    QCOMPARE(HintFormTitle, caption);
}

// ---- each member keeps to its own row ------------------------------------------------------

void TestSetPrnCde::registerKeepsToItsOwnRow()
{
    // Rows for C and E are there beforehand and none for D, so registering D has to add a row: the
    // count of 3 at the end is these two and D's.
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1, T1) values ('MA4C', 'C旧', 7), "
                             "('MA4E', 'E旧', 9)"));
    SetPrn* d = openDialog("SetPrnMA4D");
    d->txtタイトル1->setText("D見積");
    d->Opt中央->setChecked(true);
    d->numTM->setValue(12);
    d->numLM->setValue(-3);
    d->numT1->setValue(5);
    d->txt自社名フォント->setText("ＭＳ ゴシック");
    d->txt自社名サイズ->setText("10.5");
    d->chk自社名太字->setChecked(true);
    // An emptied font name is expected back as null, while an emptied size, 顧客名サイズ below, is
    // expected back as 14.
    d->txt自社情報フォント->setText("");
    d->txt自社情報サイズ->setText("9");
    d->Chk自社情報印刷->setChecked(false);
    d->txt顧客名サイズ->setText("");
    d->chk顧客名太字->setChecked(true);
    d->txt顧客情報サイズ->setText("13");
    d->txt顧客情報フォント->setText("ＭＳ 明朝");
    // Returning true accepts the colour. It is stored with red in the lowest byte: 10 + 20 * 256 +
    // 30 * 65536 = 1971210.
    rec_->onColour = [](QColor& c) {
        c = QColor(10, 20, 30);
        return true;
    };
    dblClick(d->Pic罫線色);
    d->txt印鑑2->setText("検印");
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->last().text, QStringLiteral("A4 Type D 伝票設定 を登録します。よろしいですか"));

    const QList<QPair<const char*, QVariant>> expected = {
        {"タイトル1", "D見積"},  {"タイトル位置", "中央"}, {"TM", 12},           {"LM", -3},
        {"T1", 5},              {"自社名フォント", "ＭＳ ゴシック"}, {"自社名サイズ", 10.5}, {"自社名太字", 1},
        {"自社情報フォント", QVariant()}, {"自社情報サイズ", 9}, {"自社情報印刷", 0}, {"顧客名フォント", "ＭＳ Ｐ明朝"},
        {"顧客名サイズ", 14},     {"顧客名太字", 1},     {"顧客情報サイズ", 13}, {"顧客情報フォント", "ＭＳ 明朝"},
        {"白紙罫線色", 10 + 20 * 256 + 30 * 65536}, {"タイトル文字色", 0xFFFFFF}, {"印鑑タイトル1", ""},
        {"印鑑タイトル2", "検印"}};
    for (const auto& [field, value] : expected) {
        const QVariant stored = formField("MA4D", field);
        // Compared as text, so that 12 matches whatever number type the database returns. Null is
        // tested apart because as text it would equal an empty string.
        QVERIFY2(value.isNull() ? stored.isNull() : stored.toString() == value.toString(),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(field), stored.toString())));
    }
    // The cache slot of MA4D holds the new row; the other members' rows are untouched.
    const int slot = Read印刷フォーム("MA4D");
    QCOMPARE(PrnFormCache[slot].タイトル1, QStringLiteral("D見積"));
    QCOMPARE(PrnFormCache[slot].自社名サイズ, 10.5);
    QCOMPARE(formField("MA4C", "タイトル1").toString(), QStringLiteral("C旧"));
    QCOMPARE(formField("MA4C", "T1").toInt(), 7);
    QCOMPARE(formField("MA4E", "タイトル1").toString(), QStringLiteral("E旧"));
    // Null as it was seeded: D's 中央 did not reach this row. The dialog below shows that null as
    // right.
    QVERIFY(formField("MA4E", "タイトル位置").isNull());
    QCOMPARE(vktest::Scalar("select count(*) from 印刷フォーム").toInt(), 3);

    // E reads its own row: its Ｔ1 shows.
    SetPrn* e = openDialog("SetPrnMA4E");
    QCOMPARE(e->txtタイトル1->text(), QStringLiteral("E旧"));
    QCOMPARE(e->numT1->value().toInt(), 9);
    QVERIFY(e->Opt右->isChecked());
}

// ---- colours --------------------------------------------------------------------------

void TestSetPrnCde::coloursOutOfRangeAreRefused_data()
{
    QTest::addColumn<QString>("field");
    // 64 bits wide because the last row's 2147483648 is one more than a 32-bit int can hold.
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("subject");
    QTest::newRow("rule white") << "白紙罫線色" << qint64(0xFFFFFF) << true << "";
    QTest::newRow("rule black") << "白紙罫線色" << qint64(0) << true << "";
    // The accepted range is 0 to 0xFFFFFF with both ends in it. 0x1000000 is one past the top; cut
    // to 24 bits it would become 0, a valid black, so the check has to see the whole number.
    QTest::newRow("rule too large") << "白紙罫線色" << qint64(0x1000000) << false << "罫線、タイトルバックの色";
    QTest::newRow("rule negative") << "白紙罫線色" << qint64(-1) << false << "罫線、タイトルバックの色";
    QTest::newRow("title 2^31") << "タイトル文字色" << qint64(2147483648LL) << false << "タイトル文字の色";
}

void TestSetPrnCde::coloursOutOfRangeAreRefused()
{
    QFETCH(QString, field);
    QFETCH(qint64, stored);
    QFETCH(bool, accepted);
    QFETCH(QString, subject);
    // A value the colour boxes never give, stored by another program or an
    // older version, is shown as it is and refused on register.
    QVERIFY(vktest::DataExec(QString("insert into 印刷フォーム (型番, タイトル1, \"%1\") values ('MA4E', '旧', ?)").arg(field),
                             {stored}));
    SetPrn* d = openDialog("SetPrnMA4E");
    d->txtタイトル1->setText("新");
    // Yes is queued for the refused rows too, so it is the range check and not the answer that
    // keeps the row from being written.
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    if (accepted) {
        QCOMPARE(rec_->last().title, QStringLiteral("登録の確認"));
        QCOMPARE(formField("MA4E", "タイトル1").toString(), QStringLiteral("新"));
        QCOMPARE(formField("MA4E", field.toUtf8().constData()).toLongLong(), stored);
    } else {
        // The warning comes instead of the question; nothing is written.
        QCOMPARE(rec_->last().title, QStringLiteral("入力注意"));
        QCOMPARE(rec_->last().text, subject + QStringLiteral("が指定範囲外です。確認してください"));
        QCOMPARE(formField("MA4E", "タイトル1").toString(), QStringLiteral("旧"));
        QVERIFY(d->isVisible());
    }
}

// ---- the page picture ------------------------------------------------------------------

void TestSetPrnCde::picture_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QStringList>("framed");
    // Types A and B draw their pictures the same way.
    QTest::newRow("A") << "MA4" << false << QStringList{"自社名", "自社情報", "顧客名", "顧客情報"};
    QTest::newRow("B") << "MA4B" << false << QStringList{"自社名", "自社情報", "顧客名", "顧客情報"};
    QTest::newRow("C") << "MA4C" << false << QStringList{"自社名", "自社情報", "顧客名", "顧客情報"};
    QTest::newRow("D") << "MA4D" << true << QStringList{"自社名", "自社情報", "顧客名"};
    QTest::newRow("E") << "MA4E" << true << QStringList{"自社名", "自社情報", "顧客名"};
}

void TestSetPrnCde::picture()
{
    QFETCH(QString, key);
    QFETCH(bool, landscape);
    QFETCH(QStringList, framed);
    const SetPrnParams* p = memberOf(key);
    QVERIFY(p);
    QCOMPARE(p->pictureGroups, framed);
    const QImage img = LayoutPicture(*p).toImage();
    // 1.3 pixels a millimetre: the A4 sheet as it lies.
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS"))
        img.save(qEnvironmentVariable("VOK_KEEP_SHOTS") + key + "-picture.png");
    // 297 mm * 1.3 = 386.1 and 210 mm * 1.3 = 273, which gives 386 by 273 pixels for a landscape
    // sheet.
    QCOMPARE(img.size(), landscape ? QSize(386, 273) : QSize(273, 386));
    // Each group is framed in blue where the layout prints it (within the
    // margins it is designed for): the frame's left edge, half-way down.
    std::unique_ptr<vk::rpt::Report> report = LayoutReport(key)();
    const vk::rpt::PageSetup page = report->designedPage();
    // Twips per picture pixel: 1440 / 25.4 is 56.7 twips a millimetre, and divided by 1.3 about
    // 43.6. A position of 900 twips comes to 20.6, rounded to pixel 21.
    const double px = 1440.0 / 25.4 / 1.3;
    for (const QString& group : framed) {
        const vk::rpt::Control* c = report->control("txt" + group);
        QVERIFY(c);
        // Control positions count from the margins, so the margins are added to get the place on
        // the sheet before scaling.
        const QRect frame = QRectF((page.leftMargin + c->left) / px, (page.topMargin + c->top) / px, c->width / px,
                                   c->height / px)
                                .toRect();
        const QPoint edge(frame.left(), frame.center().y());
        const QColor at = img.pixelColor(edge);
        // The limits leave room for a blue that is not pure; white paper fails them on red and
        // green.
        QVERIFY2(at.blue() > 200 && at.red() < 80 && at.green() < 80,
                 qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(group).arg(edge.x()).arg(edge.y()).arg(at.name())));
    }
}

QTEST_MAIN(TestSetPrnCde)
#include "tst_setprncde.moc"
