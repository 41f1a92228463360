// The A4 Type A layout settings dialog on a real data file, driven through
// its controls and the dialog recorder; what it stores reaches the report.
#include "common/A4Fixture.h"
#include "core/App.h"
#include "platform/input/Input.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "print/a4/SetPrnMA4.h"
#include "support/PrintTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;
using namespace a4test;

namespace {

// Opens the settings form by name and works its buttons as a user would, then compares the places
// that must agree: the controls, the row in 印刷フォーム and the entry PrnFormCache[1]. Message boxes,
// the colour dialog and the preview are modal, so an answer or handler is put into rec_ before the
// step that raises them. The form loads a stored row when it opens, so a test inserts its row
// first and edits the controls afterwards. The last test follows a registered row into the printed
// document. A form of another class comes back null, which the callers check before use.
SetPrnMA4* open()
{
    return dynamic_cast<SetPrnMA4*>(vk::Forms::show(QStringLiteral("SetPrnMA4")));
}

// Every control as the defaults of クリア leave it.
void checkCleared(SetPrnMA4* d)
{
    // A failed check returns from this helper only, so the calling test runs on. It serves both a
    // fresh form without a stored row and one whose edits クリア has undone.
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("見積書"));
    // No position is chosen in this state, although registering it stores 右.
    QVERIFY(!d->Opt左->isChecked() && !d->Opt中央->isChecked() && !d->Opt右->isChecked());
    QCOMPARE(d->numTM->value().toInt(), 0);
    QCOMPARE(d->numLM->value().toInt(), 0);
    QCOMPARE(d->numT1->value().toInt(), 0);
    QCOMPARE(vktest::SetPrnTest::sizes(d), (QStringList{"16", "12", "16", "11"}));
    for (ImText* t : {d->txt自社名フォント, d->txt自社情報フォント, d->txt顧客名フォント, d->txt顧客情報フォント})
        QCOMPARE(t->text(), QStringLiteral("ＭＳ Ｐ明朝"));
    QVERIFY(!d->chk自社名太字->isChecked());
    QVERIFY(!d->chk顧客名太字->isChecked());
    QVERIFY(d->Chk自社情報印刷->isChecked());
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0LL);
    // The colour panel has to follow the number: 0 shows as black.
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), QColor(Qt::black));
    for (ImText* t : {d->txt印鑑1, d->txt印鑑2, d->txt印鑑3, d->txt印鑑4})
        QVERIFY(t->text().isEmpty());
}

}  // namespace

// Qt Test runs read once for each row of read_data. The tests need a table without an MA4 row at
// their start: the first expects cleared controls, and the others count, insert or register rows
// of their own.
class TestSetPrnMA4 : public vktest::SetPrnTest {
    Q_OBJECT

    static QVariant field(const char* name) { return formField(QStringLiteral("MA4"), name); }

private slots:

    void opensClearedAndRegistersDefaults();
    void read_data();
    void read();
    void clearAndCloseStoreNothing();
    void answerNoWritesNothingButReloadsCache();
    void registeredSettingsReachTheReport();
};

void TestSetPrnMA4::opensClearedAndRegistersDefaults()
{
    SetPrnMA4* d = open();
    QVERIFY(d);  // the A4 Type A member is this form
    QCOMPARE(d->objectName(), QStringLiteral("SetPrnMA4"));
    QCOMPARE(d->windowTitle(), QStringLiteral("見積書　A4 Type A"));
    // The pointer is null on this form, so using it without a test would crash.
    QVERIFY(!d->Picタイトル文字色);
    checkCleared(d);

    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    QCOMPARE(rec_->last().text, QStringLiteral("A4白紙 伝票設定 を登録します。よろしいですか"));
    QCOMPARE(rec_->last().title, QStringLiteral("登録の確認"));
    QCOMPARE(formRows(), 1);
    QCOMPARE(field("タイトル1").toString(), QStringLiteral("見積書"));
    // With none of the three options ticked, the save falls back to 右 instead of storing an empty
    // position.
    QCOMPARE(field("タイトル位置").toString(), QStringLiteral("右"));
    QCOMPARE((QList<double>{field("自社名サイズ").toDouble(), field("自社情報サイズ").toDouble(),
                            field("顧客名サイズ").toDouble(), field("顧客情報サイズ").toDouble()}),
             (QList<double>{16, 12, 16, 11}));
    for (const char* f : {"自社名フォント", "自社情報フォント", "顧客名フォント", "顧客情報フォント"})
        QCOMPARE(field(f).toString(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(field("自社情報印刷").toInt(), 1);
    QCOMPARE(field("白紙罫線色").toLongLong(), 0LL);  // black rules
    QVERIFY(field("タイトル文字色").isNull());        // this member has no title colour
    // The cache slot holds the new row at once.
    QCOMPARE(PrnFormCache[1].型番, QStringLiteral("MA4"));
    QCOMPARE(PrnFormCache[1].白紙罫線色, 0LL);
}

// Read over edited controls: what each stored value shows, and what a Null
// leaves alone.
void TestSetPrnMA4::read_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");
    // Null leaves the 0x00FF00 that read() typed in, while a stored 0 is a real colour and
    // replaces it.
    QTest::newRow("colour Null keeps") << "白紙罫線色" << QVariant() << "num白紙罫線色" << QVariant(0x00FF00);
    QTest::newRow("colour stored") << "白紙罫線色" << QVariant(0x123456) << "num白紙罫線色" << QVariant(0x123456);
    QTest::newRow("colour 0") << "白紙罫線色" << QVariant(0) << "num白紙罫線色" << QVariant(0);
    // Both bold boxes are ticked before the read: Null leaves the tick, 0 removes it.
    QTest::newRow("bold Null keeps") << "自社名太字" << QVariant() << "chk自社名太字" << QVariant(true);
    QTest::newRow("bold False") << "顧客名太字" << QVariant(0) << "chk顧客名太字" << QVariant(false);
    // Null does not mean keep here: read() unticks this box and the load ticks it again.
    QTest::newRow("print Null ticks") << "自社情報印刷" << QVariant() << "Chk自社情報印刷" << QVariant(true);
    QTest::newRow("position Null") << "タイトル位置" << QVariant() << "Opt右" << QVariant(true);
    QTest::newRow("position 中央") << "タイトル位置" << QVariant("中央") << "Opt中央" << QVariant(true);
    // Missing sizes fall back to other numbers than クリア uses: 顧客情報サイズ becomes 12 where a clear
    // gives 11, and 自社名サイズ becomes 14 where a clear gives 16.
    QTest::newRow("size 0") << "顧客情報サイズ" << QVariant(0) << "txt顧客情報サイズ" << QVariant("12");
    QTest::newRow("size Null") << "自社名サイズ" << QVariant() << "txt自社名サイズ" << QVariant("14");
    QTest::newRow("size 10.5") << "顧客名サイズ" << QVariant(10.5) << "txt顧客名サイズ" << QVariant("10.5");
    // A Null font empties the box, whereas a Null title brings the default title back.
    QTest::newRow("font Null") << "自社情報フォント" << QVariant() << "txt自社情報フォント" << QVariant("");
    QTest::newRow("title Null") << "タイトル1" << QVariant() << "txtタイトル1" << QVariant("見積書");
    QTest::newRow("stamp") << "印鑑タイトル2" << QVariant("承認") << "txt印鑑2" << QVariant("承認");
}

void TestSetPrnMA4::read()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    // Apart from the key, just the column under test is filled. Its name goes into the SQL text
    // because names cannot be bound; the value is bound, so an invalid QVariant arrives as Null.
    QVERIFY(vktest::DataExec(QStringLiteral("insert into 印刷フォーム (型番, \"%1\") values ('MA4', ?)").arg(column),
                             {stored}));
    SetPrnMA4* d = open();
    QVERIFY(d);
    // The user's edits before 読込.
    d->num白紙罫線色->setValue(0x00FF00);
    // The edits differ from what the rows expect, except where a Null must let the edit survive.
    // Otherwise a load that did nothing could pass.
    d->chk自社名太字->setChecked(true);
    d->chk顧客名太字->setChecked(true);
    d->Chk自社情報印刷->setChecked(false);
    d->Opt左->setChecked(true);
    for (ImText* t : {d->txt自社名サイズ, d->txt顧客名サイズ, d->txt顧客情報サイズ, d->txt自社情報フォント, d->txtタイトル1,
                      d->txt印鑑2})
        t->setText("x");
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);

    CheckShows(d, control, shown);
    QVERIFY(rec_->messages.isEmpty());
}

// Two ways to give up edits: クリア resets the controls and 閉じる drops the form. Neither may write a
// row or ask a question.
void TestSetPrnMA4::clearAndCloseStoreNothing()
{
    SetPrnMA4* d = open();
    QVERIFY(d);
    d->txtタイトル1->setText("御見積書");
    d->Opt中央->setChecked(true);
    d->numTM->setValue(30);
    d->txt自社名サイズ->setText("20");
    d->txt顧客名フォント->setText("ＭＳ ゴシック");
    d->chk自社名太字->setChecked(true);
    d->chk顧客名太字->setChecked(true);
    d->Chk自社情報印刷->setChecked(false);
    d->num白紙罫線色->setValue(255);
    d->txt印鑑3->setText("検印");
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    checkCleared(d);
    QCOMPARE(formRows(), 0);

    d->txtタイトル1->setText("御見積書");
    QTest::mouseClick(d->cmd閉じる, Qt::LeftButton);
    // The form may disappear only after further events are handled, so this polls instead of
    // checking once.
    QTRY_VERIFY(!vk::Forms::get("SetPrnMA4"));
    QCOMPARE(formRows(), 0);
    QVERIFY(rec_->messages.isEmpty());
}

void TestSetPrnMA4::answerNoWritesNothingButReloadsCache()
{
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1, 白紙罫線色) values ('MA4', '旧', 255)"));
    SetPrnMA4* d = open();
    QVERIFY(d);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("旧"));
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 255LL);
    d->txtタイトル1->setText("新");
    rec_->answers = {vk::dlg::vbNo};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(field("タイトル1").toString(), QStringLiteral("旧"));
    // The cache is filled from the table, not from the controls, so after a No it shows 旧 while
    // the text box still shows 新.
    QCOMPARE(PrnFormCache[1].型番, QStringLiteral("MA4"));
    QCOMPARE(PrnFormCache[1].タイトル1, QStringLiteral("旧"));
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("新"));  // the dialog keeps the edit
}

void TestSetPrnMA4::registeredSettingsReachTheReport()
{
    FillRecord();
    QVERIFY(AddPlainLines(3));
    SetPrnMA4* d = open();
    QVERIFY(d);
    d->txtタイトル1->setText("御見積書");
    d->Opt中央->setChecked(true);
    d->numTM->setValue(20);  // 2 mm
    // The unit is a tenth of a millimetre, and a negative value moves the print left. At about
    // 56.7 twips to the millimetre, 20 becomes 113 and -10 becomes -57, the terms added to the
    // margins in top and left below.
    d->numLM->setValue(-10);
    d->txt顧客名サイズ->setText("20");
    d->txt印鑑1->setText("承認");
    // Stands in for the user's choice; returning true makes the form take the colour.
    rec_->onColour = [](QColor& c) {
        c = QColor(255, 0, 0);
        return true;
    };
    QTest::mouseDClick(d->Pic罫線色, Qt::LeftButton, {}, d->Pic罫線色->rect().center());
    // Red sits in the low byte of the stored number, so QColor(255, 0, 0) becomes 0x0000FF and not
    // 0xFF0000.
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0x0000FFLL);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(field("白紙罫線色").toLongLong(), 0x0000FFLL);

    vk::rpt::Document doc;
    // The document is copied while the preview is open, because the dialog may be gone when the
    // launcher returns. The handler must be in place before that call.
    rec_->modalHandlers.push_back({"preview", [&](QDialog* dlg) {
                                       if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(dlg))
                                           doc = pv->document();
                                       return 0;
                                   }});
    Exe見積印刷A4(true);
    QCOMPARE(doc.pageCount(), 1);
    const double top = 1200 + 113, left = 1100 - 57;
    const vk::rpt::Item* title = doc.find(0, "lblタイトル");
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("御見積書"));
    // 3900 is the distance of the centred title from the left margin, so both offsets show in its
    // corner.
    QCOMPARE(title->rect.topLeft(), QPointF(left + 3900, top));
    // The title prints in the rule colour, like Line2 below.
    QCOMPARE(title->color, QColor(255, 0, 0));
    QCOMPARE(doc.find(0, "Line2")->color, QColor(255, 0, 0));
    QCOMPARE(doc.find(0, "txt顧客名")->font.size, 20.0);
    QCOMPARE(doc.text(0, "txt印鑑1"), QStringLiteral("承認"));
}

QTEST_MAIN(TestSetPrnMA4)
#include "tst_setprnma4.moc"
