// The stationery's layout settings on a real data file, driven through its
// controls, and what the stationery then prints with them.
#include "common/Q707Fixture.h"
#include "core/App.h"
#include "platform/input/Input.h"
#include "platform/sys/Sys.h"
#include "print/q707/SetPrnQ707.h"
#include "support/PrintTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;
using namespace q707test;

namespace {

// Typed characters, one key event each, as a Japanese input method
// commits them.
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace

class TestSetPrnQ707 : public vktest::SetPrnTest {
    Q_OBJECT

    static QVariant formField(const char* field) { return SetPrnTest::formField(QStringLiteral("Q707"), field); }
    SetPrnQ707* open()
    {
        auto* d = dynamic_cast<SetPrnQ707*>(openDialog(QStringLiteral("SetPrnQ707")));
        if (d)
            d->activateWindow();
        return d;
    }

private slots:

    void firstUseShowsClearValuesAndAddsTheRow();
    void clearedTitlePrintsTheStationerysOwn();
    void emptyBoxesAndNulls();
    void answerNoAndReadWithoutRow();
    void stampTitlesAndOffsetsReachThePaper();
    void lengthsAndFocusOrder();
    void hint();
    void form();
};

void TestSetPrnQ707::firstUseShowsClearValuesAndAddsTheRow()
{
    SetPrnQ707* d = open();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("見積書 Q-707"));
    QCOMPARE(d->txtタイトル1->text(), QString());
    QCOMPARE(d->numTM->value().toInt(), 0);
    QCOMPARE(d->numLM->value().toInt(), 0);
    QCOMPARE(d->numT1->value().toInt(), 0);
    QVERIFY(d->numT1->isVisible() && d->lblT1->isVisible());
    QCOMPARE((QStringList{d->txt自社名サイズ->text(), d->txt自社情報サイズ->text(), d->txt顧客名サイズ->text(),
                          d->txt顧客情報サイズ->text()}),
             (QStringList{"16", "12", "16", "11"}));
    for (ImText* t : {d->txt自社名フォント, d->txt自社情報フォント, d->txt顧客名フォント, d->txt顧客情報フォント})
        QCOMPARE(t->text(), QStringLiteral("ＭＳ Ｐ明朝"));
    QVERIFY(!d->chk自社名太字->isChecked() && !d->chk顧客名太字->isChecked());
    QVERIFY(d->Chk自社情報印刷->isChecked());
    for (ImText* t : {d->txt印鑑1, d->txt印鑑2, d->txt印鑑3, d->txt印鑑4})
        QVERIFY(t->isVisible() && t->text().isEmpty());
    QCOMPARE(d->findChild<QLabel*>("lbl印鑑欄")->text(), QStringLiteral("印鑑欄タイトル"));
    // No title position and no rule colour on the stationery.
    QVERIFY(!d->Pic罫線色 && !d->num白紙罫線色 && !d->Picタイトル文字色);
    QVERIFY(!d->Opt右->isVisible());

    registerYes(d);
    QCOMPARE(rec_->last().text, QStringLiteral("Q-707 伝票設定 を登録します。よろしいですか"));
    QCOMPARE(formRows(), 1);
    QCOMPARE(formField("タイトル1").toString(), QString());
    QVERIFY(!formField("タイトル1").isNull());
    QCOMPARE(formField("TM").toInt(), 0);
    QCOMPARE(formField("自社名サイズ").toDouble(), 16.0);
    QCOMPARE(formField("自社情報サイズ").toDouble(), 12.0);
    QCOMPARE(formField("顧客名サイズ").toDouble(), 16.0);
    QCOMPARE(formField("顧客情報サイズ").toDouble(), 11.0);
    QCOMPARE(formField("自社情報印刷").toInt(), 1);
    QCOMPARE(formField("印鑑タイトル4").toString(), QString());
    // The fields the stationery has no use for stay unassigned.
    for (const char* f : {"タイトル位置", "白紙罫線色", "タイトル文字色"})
        QVERIFY2(formField(f).isNull(), f);
    QCOMPARE(PrnFormCache[1].型番, QStringLiteral("Q707"));
}

// クリア, 登録: the stationery prints its own title for the empty one; a row
// whose title is Null shows "見積書" in the dialog.
void TestSetPrnQ707::clearedTitlePrintsTheStationerysOwn()
{
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('Q707', '旧タイトル')"));
    SetPrnQ707* d = open();
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("旧タイトル"));
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    QCOMPARE(d->txtタイトル1->text(), QString());
    registerYes(d);
    QCOMPARE(formField("タイトル1").toString(), QString());

    FillRecord();
    QVERIFY(AddPlainRows(1));
    PrnFormIdx = Read印刷フォーム(QStringLiteral("Q707"));
    QCOMPARE(rpt見積書707().run().text(0, "lblタイトル"), QStringLiteral("お見積書"));

    QVERIFY(vktest::DataExec("update 印刷フォーム set タイトル1 = null"));
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("見積書"));
    PrnFormIdx = Read印刷フォーム(QStringLiteral("Q707"));
    QCOMPARE(rpt見積書707().run().text(0, "lblタイトル"), QStringLiteral("お見積書"));
}

// Emptied margin boxes store 0 (no offset); an emptied size box its save
// default, which reads back as stored, while Null or 0 shows the read
// default.
void TestSetPrnQ707::emptyBoxesAndNulls()
{
    SetPrnQ707* d = open();
    for (ImNumber* n : {d->numTM, d->numLM, d->numT1})
        n->setValue(QVariant());
    d->txt顧客情報サイズ->setText(QString());
    registerYes(d);
    for (const char* f : {"TM", "LM", "T1"}) {
        QVERIFY2(!formField(f).isNull(), f);
        QCOMPARE(formField(f).toInt(), 0);
    }
    QCOMPARE(formField("顧客情報サイズ").toDouble(), 11.0);
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txt顧客情報サイズ->text(), QStringLiteral("11"));
    QVERIFY(vktest::DataExec("update 印刷フォーム set 顧客情報サイズ = 0, 自社情報印刷 = null, 印鑑タイトル2 = null"));
    d->Chk自社情報印刷->setChecked(false);
    d->txt印鑑2->setText(QStringLiteral("残り"));
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txt顧客情報サイズ->text(), QStringLiteral("12"));
    QVERIFY(d->Chk自社情報印刷->isChecked());
    QCOMPARE(d->txt印鑑2->text(), QString());
}

void TestSetPrnQ707::answerNoAndReadWithoutRow()
{
    SetPrnQ707* d = open();
    d->txtタイトル1->setText(QStringLiteral("編集中"));
    d->numT1->setValue(50);
    // Nothing stored: 読込 keeps the edits.
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("編集中"));
    QCOMPARE(d->numT1->value().toInt(), 50);
    rec_->answers = {vk::dlg::vbNo};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formRows(), 0);
    registerYes(d);
    QVERIFY(vktest::DataExec("update 印刷フォーム set タイトル1 = '保存済み'"));
    d->txtタイトル1->setText(QStringLiteral("また編集"));
    rec_->answers = {vk::dlg::vbNo};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField("タイトル1").toString(), QStringLiteral("保存済み"));
    // The cache is reloaded from the stored row all the same.
    QCOMPARE(PrnFormCache[1].タイトル1, QStringLiteral("保存済み"));
    QCOMPARE(PrnFormCache[1].T1, 50);
}

// What the dialog stores is what the next stationery print uses: stamp
// titles on the first page, negative offsets as typed (twips), the fonts.
void TestSetPrnQ707::stampTitlesAndOffsetsReachThePaper()
{
    SetPrnQ707* d = open();
    d->txt印鑑1->setText(QStringLiteral("社長"));
    d->txt印鑑4->setText(QStringLiteral("担当者"));
    d->numTM->setValue(-200);
    d->numLM->setValue(-300);
    d->numT1->setValue(-100);
    d->Chk自社情報印刷->setChecked(false);
    d->chk顧客名太字->setChecked(true);
    d->txt顧客名サイズ->setText(QStringLiteral("18"));
    registerYes(d);
    QCOMPARE(formField("TM").toInt(), -200);
    QCOMPARE(formField("LM").toInt(), -300);
    QCOMPARE(formField("T1").toInt(), -100);

    FillRecord();
    QVERIFY(AddPlainRows(40));
    PrnFormIdx = Read印刷フォーム(QStringLiteral("Q707"));
    const vk::rpt::Document doc = rpt見積書707().run();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.text(0, "txt印鑑1"), QStringLiteral("社長"));
    QCOMPARE(doc.text(0, "txt印鑑4"), QStringLiteral("担当者"));
    QCOMPARE(doc.text(1, "txt印鑑1"), QString());
    QCOMPARE(doc.text(0, "txt自社名"), QString());
    QCOMPARE(doc.find(0, "txt顧客名")->font.size, 18.0);
    QVERIFY(doc.find(0, "txt顧客名")->font.bold);
    // 780 - 300 to the left, 440 - 200 down, the title 170 - 100 below the header's top.
    QCOMPARE(doc.find(0, "txtNo")->rect.topLeft(), QPointF(480 + 7512, 240 + 1063));
    QCOMPARE(doc.find(0, "lblタイトル")->rect.top(), 240 + 70.0);
}

void TestSetPrnQ707::lengthsAndFocusOrder()
{
    SetPrnQ707* d = open();
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->txt印鑑1->setFocus();
    typeText(d->txt印鑑1, QStringLiteral("一二三四五六七八九十壱"));
    QCOMPARE(d->txt印鑑1->text(), QStringLiteral("一二三四五六七八九十"));
    d->txtタイトル1->setFocus();
    typeText(d->txtタイトル1, QString(21, QChar(0x898B)));
    QCOMPARE(d->txtタイトル1->text(), QString(20, QChar(0x898B)));

    // Tab: title, LM, TM, Ｔ1, the stamp titles, 自社情報印刷.
    QWidget* const want[] = {d->numLM, d->numTM, d->numT1, d->txt印鑑1, d->txt印鑑2, d->txt印鑑3, d->txt印鑑4,
                             d->Chk自社情報印刷};
    d->txtタイトル1->setFocus();
    for (QWidget* w : want) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(w->isAncestorOf(QApplication::focusWidget()) || w == QApplication::focusWidget(),
                 qPrintable(w->objectName() + " expected, focus on " + QApplication::focusWidget()->objectName()));
    }
    // In the stamp titles Enter and Down go on, Up goes back.
    d->txt印鑑2->setFocus();
    QTest::keyClick(d->txt印鑑2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txt印鑑3));
    QTest::keyClick(d->txt印鑑3, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txt印鑑4));
    QTest::keyClick(d->txt印鑑4, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->txt印鑑3));
}

void TestSetPrnQ707::hint()
{
    SetPrnQ707* d = open();
    QTest::mouseClick(d->cmdHint, Qt::LeftButton);
    QCOMPARE(HintFormName, QStringLiteral("SetPrnQ707"));
    QCOMPARE(HintCtlName, QStringLiteral("cmdHint"));
    QCOMPARE(HintFormTitle, QStringLiteral("見積書 Q-707"));
}

// The form as its layout has it (twips): the picture of the blank
// stationery with the boxes the values go into, the margins and Ｔ1 at the
// top of the panel, the stamp titles one under the other, the buttons.
void TestSetPrnQ707::form()
{
    SetPrnQ707* d = open();
    const auto px = [](int twips) { return vk::sys::twipsToPixels(twips, nullptr); };
    const auto pxRect = [&](int l, int t, int w, int h) { return QRect(px(l), px(t), px(w), px(h)); };
    QCOMPARE(d->size(), QSize(px(11340), px(7710)));
    QCOMPARE(d->Picture1->geometry(), pxRect(180, 180, 5235, 7335));
    QCOMPARE(d->txtタイトル1->geometry().topLeft(), QPoint(px(1200), px(180)));
    QCOMPARE(d->numLM->geometry().topLeft(), QPoint(px(2115), px(660)));
    QCOMPARE(d->numT1->geometry().topLeft(), QPoint(px(3240), px(660)));
    QCOMPARE(d->lblT1->geometry().topLeft(), QPoint(px(2820), px(660)));
    QCOMPARE(d->numTM->geometry().topLeft(), QPoint(px(2115), px(1020)));
    QCOMPARE(d->txt自社名サイズ->geometry().topLeft(), QPoint(px(1260), px(2160)));
    QCOMPARE(d->chk自社名太字->geometry().topLeft(), QPoint(px(5100), px(2160)));
    QCOMPARE(d->Chk自社情報印刷->geometry().topLeft(), QPoint(px(5100), px(3720)));
    const QList<ImText*> stamps{d->txt印鑑1, d->txt印鑑2, d->txt印鑑3, d->txt印鑑4};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(stamps[i]->geometry().topLeft(), QPoint(px(300), px(4200 + i * 360)));
    QCOMPARE(d->cmdクリア->geometry(), pxRect(8220, 6660, 730, 780));
    QCOMPARE(d->cmd閉じる->geometry(), pxRect(10380, 6660, 720, 780));
    QVERIFY(d->findChild<QLabel*>(QStringLiteral("Tag印鑑タイトル")));

    const QImage img = d->Picture1->pixmap().toImage();
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS")) {
        img.save(qEnvironmentVariable("VOK_KEEP_SHOTS") + "Q707-picture.png");
        d->grab().save(qEnvironmentVariable("VOK_KEEP_SHOTS") + "SetPrnQ707.png");
    }
    QCOMPARE(img.size(), QSize(357, 492));
    // The printed box of the amount of the first row, within the margins of
    // 780 and 440: its top edge in grey (within a pixel of where it falls).
    const double scale = std::max(11905.5 / img.width(), 16837.8 / img.height());  // twips a pixel
    const int x = int((780 + 7583 + 600) / scale);
    const int y = int((440 + 4880) / scale);
    bool grey = false;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor at = img.pixelColor(x, y + dy);
        grey = grey || (at != QColor(Qt::white) && at.red() == at.green() && at.green() == at.blue());
    }
    QVERIFY(grey);
    // Above the rows, in the header's empty middle, nothing.
    QCOMPARE(img.pixelColor(x, y - 3), QColor(Qt::white));
}

QTEST_MAIN(TestSetPrnQ707)
#include "tst_setprnq707.moc"
