// The layout settings dialogs of A4 Types F and G and A5 Type A on a real
// data file, driven through their controls and the dialog recorder: the
// forms as their layouts have them (page picture and tags, settings panel,
// buttons), the four sets of defaults, the load and save orders, colour and
// font choice, the checks before the register question, and what a
// registered row does to the next print.
#include "common/A5fgFixture.h"
#include "core/App.h"
#include "platform/input/Input.h"
#include "platform/report/Preview.h"
#include "print/SetPrn.h"
#include "support/PrintTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace vk::input;
using namespace a5fgtest;

namespace {

int px(int twips) { return vk::sys::twipsToPixels(twips, nullptr); }
QRect pxRect(int l, int t, int w, int h) { return QRect(px(l), px(t), px(w), px(h)); }

// A tag on the page picture by its caption.
QLabel* tagOf(SetPrn* d, const QString& caption)
{
    for (QLabel* l : d->Picture1->findChildren<QLabel*>()) {
        if (l->text() == caption)
            return l;
    }
    return nullptr;
}

// The label of the settings panel with this text.
QLabel* labelOf(SetPrn* d, const QString& text)
{
    for (QLabel* l : d->findChildren<QLabel*>()) {
        if (l->text() == text && l->parentWidget() != d->Picture1)
            return l;
    }
    return nullptr;
}

struct Member {
    QString form, key, subject, caption;
};

const Member kMembers[] = {
    {"SetPrnMA4F", "MA4F", "A4 Type F 伝票設定", "見積書　A4白紙 Type F"},
    {"SetPrnMA4G", "MA4G", "A4 Type G 伝票設定", "見積書　A4白紙 Type G"},
    {"SetPrnMA5", "MA5", "A5白紙 伝票設定", "見積書　A5白紙 Type A"},
};

void addMemberRows()
{
    QTest::addColumn<int>("member");
    for (int i = 0; i < 3; ++i)
        QTest::newRow(kMembers[i].key.toUtf8()) << i;
}

}  // namespace

class TestSetPrnA5fg : public vktest::SetPrnTest {
    Q_OBJECT

private slots:

    void form_data();
    void form();
    void picture_data();
    void picture();
    void opensClearedAndRegistersDefaults_data();
    void opensClearedAndRegistersDefaults();
    void loadOrderAndNulls_data();
    void loadOrderAndNulls();
    void saveOrderAndEmptyBoxes_data();
    void saveOrderAndEmptyBoxes();
    void colourChoice_data();
    void colourChoice();
    void fontChoice_data();
    void fontChoice();
    void checkedBeforeTheQuestion_data();
    void checkedBeforeTheQuestion();
    void failedRegisterIsShown_data();
    void failedRegisterIsShown();
    void registeredRowReachesThePrint_data();
    void registeredRowReachesThePrint();
};

// ---- the form -------------------------------------------------------------------------

void TestSetPrnA5fg::form_data()
{
    addMemberRows();
}

// Each member as its layout's form has it: client area, picture, settings
// panel, the rows of the panel, the five buttons; the hidden controls.
void TestSetPrnA5fg::form()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    const bool a5 = m.key == "MA5";
    SetPrn* d = openDialog(m.form);
    QVERIFY(d);
    QCOMPARE(d->objectName(), m.form);
    QCOMPARE(d->windowTitle(), m.caption);
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS"))
        d->grab().save(qEnvironmentVariable("VOK_KEEP_SHOTS") + m.form + ".png");
    QCOMPARE(d->size(), a5 ? QSize(px(11580), px(6270)) : QSize(px(11235), px(7770)));
    QCOMPARE(d->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(d->font().pointSizeF(), 12.0);
    QCOMPARE(d->Picture1->geometry(), a5 ? pxRect(180, 180, 5535, 3795) : pxRect(240, 240, 5115, 7095));
    QWidget* panel = d->txtタイトル1->parentWidget();
    QCOMPARE(panel->geometry(), a5 ? pxRect(5880, 180, 5475, 4905) : pxRect(5520, 240, 5475, 6225));

    // The rows of the settings panel.
    QCOMPARE(d->txtタイトル1->geometry().topLeft(), QPoint(px(1080), px(240)));
    QCOMPARE(d->txtタイトル1->width(), px(1575));
    QCOMPARE(d->Opt左->geometry().topLeft(), QPoint(px(2100), px(720)));
    QCOMPARE(d->Opt中央->geometry().topLeft(), QPoint(px(3240), px(720)));
    QCOMPARE(d->Opt右->geometry().topLeft(), QPoint(px(4020), px(720)));
    QCOMPARE(d->numTM->geometry().topLeft(), QPoint(px(2520), px(1170)));
    QCOMPARE(d->numLM->geometry().topLeft(), QPoint(px(2520), px(1520)));
    QCOMPARE(d->Pic罫線色->geometry(), pxRect(2520, 2025, 1335, 315));
    const int groupTop[] = {2820, 3180, 3540, 3900};
    const QList<std::pair<ImText*, ImText*>> groups = {{d->txt自社名サイズ, d->txt自社名フォント},
                                                       {d->txt自社情報サイズ, d->txt自社情報フォント},
                                                       {d->txt顧客名サイズ, d->txt顧客名フォント},
                                                       {d->txt顧客情報サイズ, d->txt顧客情報フォント}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(groups[i].first->geometry().topLeft(), QPoint(px(1260), px(groupTop[i])));
        QCOMPARE(groups[i].first->width(), px(495));
        QCOMPARE(groups[i].second->geometry().topLeft(), QPoint(px(1845), px(groupTop[i])));
        QCOMPARE(groups[i].second->width(), px(2475));
        for (ImText* t : {groups[i].first, groups[i].second})
            QCOMPARE(t->palette().color(QPalette::Base), QColor(204, 240, 249));
    }
    QCOMPARE(d->chk自社名太字->geometry().topLeft(), QPoint(px(5040), px(2820)));
    QCOMPARE(d->chk顧客名太字->geometry().topLeft(), QPoint(px(5040), px(3540)));
    QCOMPARE(d->Chk自社情報印刷->geometry().topLeft(), QPoint(px(4980), px(a5 ? 4500 : 5760)));
    for (QCheckBox* c : {d->chk自社名太字, d->chk顧客名太字, d->Chk自社情報印刷}) {
        QCOMPARE(c->width(), px(240));
        QVERIFY(c->text().isEmpty());  // its caption stands to its left
    }
    for (const QString text : {"タイトル", "タイトル位置　　左　　　　中央　　　右", "トップマージン(TM)",
                                "レフトマージン(LM)", "白紙用紙の罫線の色", "サイズ", "フォント", "自社名", "自社情報",
                                "顧客名", "顧客情報", "太字", "自社情報印刷"}) {
        QLabel* l = labelOf(d, text);
        QVERIFY2(l && l->isVisible(), qPrintable(text));
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 64, 64));
    }
    QCOMPARE(labelOf(d, "自社情報印刷")->x(), px(3360));
    QCOMPARE(d->Pic罫線色->toolTip(), QStringLiteral("ここをダブルクリックして色を指定"));

    // Kept but not shown: Ｔ1, the stamp titles, the colour numbers; no title colour.
    for (QWidget* w : QList<QWidget*>{d->numT1, d->lblT1, d->txt印鑑1, d->txt印鑑2, d->txt印鑑3, d->txt印鑑4,
                                      d->num白紙罫線色})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(!labelOf(d, "印鑑欄")->isVisible());
    QVERIFY(!d->Picタイトル文字色 && !d->numタイトル文字色);

    // Five buttons of 795 x 855 in a row: ヒント, クリア, 登録, 読込, 閉じる.
    int left = a5 ? 7440 : 7080;
    const int top = a5 ? 5235 : 6615;
    for (CmdButton* b : {d->cmdHint, d->cmdクリア, d->cmd登録, d->cmd読込, d->cmd閉じる}) {
        QCOMPARE(b->geometry(), pxRect(left, top, 795, 855));
        QVERIFY(b->isVisible());
        left += 780;
    }
    QCOMPARE(d->cmd登録->text(), QStringLiteral("登録"));
    QCOMPARE(d->cmd読込->text(), QStringLiteral("読込"));
    QCOMPARE(d->cmdクリア->text(), QStringLiteral("クリア"));
    QCOMPARE(d->cmd閉じる->text(), QStringLiteral("閉じる"));

    // The hint names this form and its caption.
    QTest::mouseClick(d->cmdHint, Qt::LeftButton);
    QCOMPARE(HintFormName, m.form);
    QCOMPARE(HintCtlName, QStringLiteral("cmdHint"));
    QCOMPARE(HintFormTitle, m.caption);

    // 閉じる unloads at once; nothing is asked.
    d->txtタイトル1->setText("未登録");
    QTest::mouseClick(d->cmd閉じる, Qt::LeftButton);
    QTRY_VERIFY(!vk::Forms::get(m.form));
    QCOMPARE(formRows(), 0);
    d = openDialog(m.form);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("見積書"));
}

void TestSetPrnA5fg::picture_data()
{
    addMemberRows();
}

// The page picture: the member's page image unscaled, and the tags where
// the member's form has them, over the blocks they name.
void TestSetPrnA5fg::picture()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    const bool a5 = m.key == "MA5";
    const bool g = m.key == "MA4G";
    SetPrn* d = openDialog(m.form);
    QVERIFY(d);
    const QPixmap pm = d->Picture1->pixmap();
    QCOMPARE(pm.size(), a5 ? QSize(370, 256) : QSize(345, 474));
    QCOMPARE(d->Picture1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    if (!qEnvironmentVariableIsEmpty("VOK_KEEP_SHOTS"))
        d->Picture1->grab().save(qEnvironmentVariable("VOK_KEEP_SHOTS") + m.form + "-picture.png");

    struct Tag {
        QString caption;
        QRect twips;
        bool framed;
    };
    const QList<Tag> tags = {
        {"顧客名", a5 ? QRect(300, 720, 1995, 255) : QRect(540, 780, 1995, 315), true},
        {"顧客情報", a5 ? QRect(300, 465, 1995, 255) : QRect(540, 525, 1995, 255), true},
        {"自社情報", a5 ? QRect(3180, 1140, 1935, 375) : g ? QRect(3180, 1140, 1575, 375) : QRect(3180, 1200, 1575, 315), true},
        {"自社名", a5 ? QRect(3180, 840, 1935, 255) : g ? QRect(3180, 840, 1575, 255) : QRect(3180, 900, 1575, 255), true},
        {"TM", a5 ? QRect(120, 60, 495, 255) : QRect(360, 60, 495, 255), false},
        {"タイトル", a5 ? QRect(3720, 120, 795, 240) : QRect(4020, 120, 915, 240), false},
        {"LM", QRect(60, 2520, 375, 255), false},
    };
    for (const Tag& t : tags) {
        QLabel* l = tagOf(d, t.caption);
        QVERIFY2(l && l->isVisible(), qPrintable(t.caption));
        QCOMPARE(l->geometry(), pxRect(t.twips.x(), t.twips.y(), t.twips.width(), t.twips.height()));
        QCOMPARE(l->frameShape() == QFrame::Box, t.framed);
    }
    // The dotted margin guides.
    QWidget* tm = d->Picture1->findChild<QWidget*>("GuideTM");
    QWidget* lm = d->Picture1->findChild<QWidget*>("GuideLM");
    QVERIFY(tm && lm);
    QCOMPARE(tm->x(), px(a5 ? 660 : 840));
    QCOMPARE(tm->y(), 0);
    QCOMPARE(tm->height(), px(300));
    QCOMPARE(lm->y(), px(2400));
    QCOMPARE(lm->width(), px(a5 ? 350 : g ? 510 : 530));

    // The picture is the layout's page: the heading band's ink across the
    // page below the customer's tags, white above the title.
    const QImage img = pm.toImage();
    auto darkIn = [&](int y) {
        int dark = 0;
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 160;
        return dark;
    };
    int widest = 0;
    for (int y = img.height() / 4; y < img.height() / 2; ++y)
        widest = std::max(widest, darkIn(y));
    QVERIFY2(widest > img.width() * 3 / 4, qPrintable(QString::number(widest)));
    QCOMPARE(darkIn(1), 0);
}

// ---- defaults, load and save ---------------------------------------------------------------

void TestSetPrnA5fg::opensClearedAndRegistersDefaults_data()
{
    addMemberRows();
}

// Without a stored row the dialog opens with its own defaults, no title
// position chosen and black rules; registering them stores the position
// "右", T1 0, the dialog's sizes and the stamp titles empty.
void TestSetPrnA5fg::opensClearedAndRegistersDefaults()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    SetPrn* d = openDialog(m.form);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("見積書"));
    QVERIFY(!d->Opt左->isChecked() && !d->Opt中央->isChecked() && !d->Opt右->isChecked());
    QCOMPARE(d->numTM->value().toInt(), 0);
    QCOMPARE(d->numLM->value().toInt(), 0);
    QCOMPARE(d->numT1->value().toInt(), 0);
    QCOMPARE(sizes(d), (QStringList{"16", "12", "16", "11"}));
    QCOMPARE(fonts(d), QStringList(4, QStringLiteral("ＭＳ Ｐ明朝")));
    QVERIFY(!d->chk自社名太字->isChecked() && !d->chk顧客名太字->isChecked());
    QVERIFY(d->Chk自社情報印刷->isChecked());
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0LL);
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), QColor(Qt::black));
    // 読込 without a stored row changes nothing.
    d->txtタイトル1->setText("編集中");
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("編集中"));
    d->txtタイトル1->setText("見積書");

    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    QCOMPARE(rec_->last().title, QStringLiteral("登録の確認"));
    QCOMPARE(rec_->last().text, m.subject + QStringLiteral(" を登録します。よろしいですか"));
    QCOMPARE(formRows(), 1);
    const QList<QPair<const char*, QVariant>> stored = {
        {"型番", m.key}, {"タイトル1", "見積書"}, {"タイトル位置", "右"}, {"TM", 0}, {"LM", 0}, {"T1", 0},
        {"自社名フォント", "ＭＳ Ｐ明朝"}, {"自社名サイズ", 16}, {"自社名太字", 0}, {"自社情報サイズ", 12},
        {"自社情報印刷", 1}, {"顧客名サイズ", 16}, {"顧客名太字", 0}, {"顧客情報サイズ", 11}, {"白紙罫線色", 0},
        {"印鑑タイトル1", ""}, {"印鑑タイトル4", ""}};
    for (const auto& [field, value] : stored)
        QVERIFY2(formField(m.key, field).toString() == value.toString() && !formField(m.key, field).isNull(), field);
    QVERIFY(formField(m.key, "タイトル文字色").isNull());  // not a field of these members
    // The register reloads this layout's cache slot; the dialog keeps what it shows.
    QCOMPARE(PrnFormCache[1].型番, m.key);
    QCOMPARE(PrnFormCache[1].自社名サイズ, 16.0);
    QVERIFY(!d->Opt右->isChecked());

    // Registering again edits the one row.
    d->txtタイトル1->setText("二度目");
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formRows(), 1);
    QCOMPARE(formField(m.key, "タイトル1").toString(), QStringLiteral("二度目"));
}

void TestSetPrnA5fg::loadOrderAndNulls_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");
    const struct {
        const char *name, *column;
        QVariant stored;
        const char* control;
        QVariant shown;
    } cases[] = {
        {"title Null", "タイトル1", QVariant(), "txtタイトル1", "見積書"},
        {"title empty", "タイトル1", "", "txtタイトル1", ""},
        {"position Null", "タイトル位置", QVariant(), "Opt右", true},
        {"position 中央", "タイトル位置", "中央", "Opt中央", true},
        {"position 左", "タイトル位置", "左", "Opt左", true},
        {"position other", "タイトル位置", "上", "Opt右", true},
        {"TM Null", "TM", QVariant(), "numTM", 0},
        {"LM", "LM", -25, "numLM", -25},
        {"T1 passes through", "T1", 77, "numT1", 77},
        {"font Null", "自社名フォント", QVariant(), "txt自社名フォント", ""},
        {"size Null 自社名", "自社名サイズ", QVariant(), "txt自社名サイズ", "14"},
        {"size 0 自社情報", "自社情報サイズ", 0, "txt自社情報サイズ", "12"},
        {"size Null 顧客名", "顧客名サイズ", QVariant(), "txt顧客名サイズ", "14"},
        {"size 0 顧客情報", "顧客情報サイズ", 0, "txt顧客情報サイズ", "12"},
        {"size 10.5", "顧客名サイズ", 10.5, "txt顧客名サイズ", "10.5"},
        {"bold Null keeps", "自社名太字", QVariant(), "chk自社名太字", true},
        {"bold False", "顧客名太字", 0, "chk顧客名太字", false},
        {"print Null ticks", "自社情報印刷", QVariant(), "Chk自社情報印刷", true},
        {"print False", "自社情報印刷", 0, "Chk自社情報印刷", false},
        {"colour Null keeps", "白紙罫線色", QVariant(), "num白紙罫線色", 0x00FF00},
        {"colour stored", "白紙罫線色", 0x123456, "num白紙罫線色", 0x123456},
        {"stamp Null", "印鑑タイトル3", QVariant(), "txt印鑑3", ""},
        {"stamp passes through", "印鑑タイトル2", "承認", "txt印鑑2", "承認"},
    };
    for (int member = 0; member < 3; ++member) {
        for (const auto& c : cases)
            QTest::addRow("%s %s", qPrintable(kMembers[member].key), c.name)
                << member << QString::fromUtf8(c.column) << c.stored << QString::fromUtf8(c.control) << c.shown;
    }
}

// 読込 loads the stored row over what the user changed, with the read
// defaults for Null fields; Null flags and a Null colour leave their controls.
void TestSetPrnA5fg::loadOrderAndNulls()
{
    QFETCH(int, member);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    const Member& m = kMembers[member];
    QVERIFY(vktest::DataExec(QStringLiteral("insert into 印刷フォーム (型番, \"%1\") values (?, ?)").arg(column),
                             {m.key, stored}));
    SetPrn* d = openDialog(m.form);
    // The user's edits before 読込.
    d->num白紙罫線色->setValue(0x00FF00);
    d->chk自社名太字->setChecked(true);
    d->chk顧客名太字->setChecked(true);
    d->Chk自社情報印刷->setChecked(false);
    d->Opt左->setChecked(true);
    d->numTM->setValue(5);
    for (ImText* t : {d->txt自社名サイズ, d->txt顧客名サイズ, d->txt顧客情報サイズ, d->txt自社情報フォント, d->txtタイトル1,
                      d->txt印鑑2, d->txt印鑑3})
        t->setText("x");
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);

    CheckShows(d, control, shown);
    QVERIFY(rec_->messages.isEmpty());
}

void TestSetPrnA5fg::saveOrderAndEmptyBoxes_data()
{
    addMemberRows();
}

// What the register stores from edited and emptied boxes: empty sizes
// take the save defaults 14, 12, 14, 11; empty fonts Null (the stored row's
// Null fonts load as empty boxes); an empty margin box 0; the hidden T1 and
// stamp titles as they were read.
void TestSetPrnA5fg::saveOrderAndEmptyBoxes()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, T1, 印鑑タイトル1, 印鑑タイトル4, タイトル文字色) "
                             "values (?, 33, '担当', '', 255)",
                             {m.key}));
    SetPrn* d = openDialog(m.form);
    d->txtタイトル1->setText("");
    d->Opt中央->setChecked(true);
    d->numTM->setText("");
    d->numLM->setValue(-40);
    for (ImText* t : {d->txt自社名サイズ, d->txt自社情報サイズ, d->txt顧客名サイズ, d->txt顧客情報サイズ,
                      d->txt自社名フォント, d->txt顧客情報フォント})
        t->setText("");
    d->txt自社情報フォント->setText("ＭＳ ゴシック");
    d->chk顧客名太字->setChecked(true);
    d->Chk自社情報印刷->setChecked(false);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->last().title, QStringLiteral("登録の確認"));

    const QList<QPair<const char*, QVariant>> expected = {
        {"タイトル1", ""},          {"タイトル位置", "中央"},        {"TM", 0},
        {"LM", -40},               {"T1", 33},                     {"自社名フォント", QVariant()},
        {"自社名サイズ", 14},       {"自社名太字", 0},              {"自社情報フォント", "ＭＳ ゴシック"},
        {"自社情報サイズ", 12},     {"自社情報印刷", 0},            {"顧客名フォント", QVariant()},
        {"顧客名サイズ", 14},       {"顧客名太字", 1},              {"顧客情報サイズ", 11},
        {"顧客情報フォント", QVariant()}, {"白紙罫線色", 0},         {"印鑑タイトル1", "担当"},
        {"印鑑タイトル4", ""},      {"タイトル文字色", 255}};
    for (const auto& [field, value] : expected) {
        const QVariant stored = formField(m.key, field);
        QVERIFY2(value.isNull() ? stored.isNull() : !stored.isNull() && stored.toString() == value.toString(),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(field), stored.toString())));
    }
    // Sizes are numbers in the row; the dialog keeps its emptied boxes.
    QCOMPARE(vktest::Scalar("select typeof(自社名サイズ) from 印刷フォーム").toString(), QStringLiteral("real"));
    QCOMPARE(d->txt自社名サイズ->text(), QString());
    QCOMPARE(d->txt自社名フォント->text(), QString());
    // Read back: the sizes as stored, the Null fonts empty.
    QTest::mouseClick(d->cmd読込, Qt::LeftButton);
    QCOMPARE(sizes(d), (QStringList{"14", "12", "14", "11"}));
    QCOMPARE(fonts(d), (QStringList{"", "ＭＳ ゴシック", "", ""}));
    QVERIFY(d->Opt中央->isChecked());
    // The print of this layout takes its own defaults for the Null fonts.
    const int slot = Read印刷フォーム(m.key);
    QCOMPARE(PrnFormCache[slot].自社名フォント, QStringLiteral("ＭＳ Ｐ明朝"));

    // An answer No stores nothing, yet the cache slot is reloaded from the row.
    PrnFormCache[slot].タイトル1 = QStringLiteral("古いキャッシュ");
    d->txtタイトル1->setText("取り消し");
    rec_->answers = {vk::dlg::vbNo};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField(m.key, "タイトル1").toString(), QString(""));
    QCOMPARE(PrnFormCache[slot].タイトル1, QString(""));
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("取り消し"));
}

// ---- colour and font choice ------------------------------------------------------------

void TestSetPrnA5fg::colourChoice_data()
{
    addMemberRows();
}

// The swatch opens the colour dialog on its colour; a choice sets the
// swatch and its number; a cancel changes nothing (the stored colour stays).
void TestSetPrnA5fg::colourChoice()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, 白紙罫線色) values (?, ?)", {m.key, 0x336699}));
    SetPrn* d = openDialog(m.form);
    QColor seen;
    rec_->onColour = [&](QColor& c) {
        seen = c;
        c = QColor(9, 9, 9);
        return false;  // cancel
    };
    dblClick(d->Pic罫線色);
    QCOMPARE(seen, vk::sys::WinColor(0x336699));
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0x336699LL);
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), vk::sys::WinColor(0x336699));

    rec_->onColour = [&](QColor& c) {
        c = QColor(10, 20, 30);
        return true;
    };
    dblClick(d->Pic罫線色);
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 10 + 20 * 256 + 30 * 65536LL);
    QCOMPARE(d->Pic罫線色->palette().color(QPalette::Window), QColor(10, 20, 30));
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(formField(m.key, "白紙罫線色").toLongLong(), 10 + 20 * 256 + 30 * 65536LL);
    // クリア: black again, nothing stored.
    QTest::mouseClick(d->cmdクリア, Qt::LeftButton);
    QCOMPARE(d->num白紙罫線色->value().toLongLong(), 0LL);
    QCOMPARE(formField(m.key, "白紙罫線色").toLongLong(), 10 + 20 * 256 + 30 * 65536LL);
}

void TestSetPrnA5fg::fontChoice_data()
{
    addMemberRows();
}

// Each size and font box opens its group's font dialog on the boxes'
// values (an empty size box on the group's preset); a choice writes back
// name and size (and the own name's bold); a cancel changes nothing.
void TestSetPrnA5fg::fontChoice()
{
    QFETCH(int, member);
    SetPrn* d = openDialog(kMembers[member].form);
    QFont seen;
    int calls = 0;
    rec_->onFont = [&](QFont& f) {
        seen = f;
        ++calls;
        f.setFamily("ＭＳ ゴシック");
        f.setPointSizeF(10.5);
        f.setBold(true);
        return true;
    };
    dblClick(d->txt自社名フォント);
    QCOMPARE(seen.family(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(seen.pointSizeF(), 16.0);
    QVERIFY(!seen.bold());
    QCOMPARE(d->txt自社名フォント->text(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(d->txt自社名サイズ->text(), QStringLiteral("10.5"));
    QVERIFY(d->chk自社名太字->isChecked());
    // The customer name's bold is never offered nor set.
    dblClick(d->txt顧客名サイズ);
    QVERIFY(!d->chk顧客名太字->isChecked());
    QCOMPARE(d->txt顧客名フォント->text(), QStringLiteral("ＭＳ ゴシック"));

    // Cancel: the boxes stay as they were, emptied ones included.
    rec_->onFont = [&](QFont& f) {
        seen = f;
        ++calls;
        f.setPointSizeF(30);
        return false;
    };
    d->txt自社情報サイズ->setText("");
    d->txt自社情報フォント->setText("");
    dblClick(d->txt自社情報サイズ);
    QCOMPARE(seen.pointSizeF(), 11.0);
    QCOMPARE(d->txt自社情報サイズ->text(), QString());
    QCOMPARE(d->txt自社情報フォント->text(), QString());
    dblClick(d->txt自社名サイズ);
    QVERIFY(seen.bold());
    QVERIFY(d->chk自社名太字->isChecked());
    QCOMPARE(d->txt自社名サイズ->text(), QStringLiteral("10.5"));
    dblClick(d->txt顧客情報フォント);
    QCOMPARE(seen.pointSizeF(), 11.0);
    QCOMPARE(d->txt顧客情報サイズ->text(), QStringLiteral("11"));

    // A size that is no number: the dialog does not open.
    calls = 0;
    d->txt顧客情報サイズ->setText("abc");
    dblClick(d->txt顧客情報フォント);
    QCOMPARE(calls, 0);
    QCOMPARE(d->txt顧客情報サイズ->text(), QStringLiteral("abc"));
}

// ---- checks and failures ---------------------------------------------------------------

void TestSetPrnA5fg::checkedBeforeTheQuestion_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("subject");  // of the warning; empty: accepted
    for (int member = 0; member < 3; ++member) {
        const QByteArray keyText = kMembers[member].key.toUtf8();  // outlives the rows' names
        const char* key = keyText.constData();
        QTest::addRow("%s size text", key) << member << "txt自社名サイズ" << QVariant("abc") << "自社名のサイズ";
        QTest::addRow("%s size 0", key) << member << "txt自社情報サイズ" << QVariant("0") << "自社情報のサイズ";
        QTest::addRow("%s size negative", key) << member << "txt顧客名サイズ" << QVariant("-3") << "顧客名のサイズ";
        QTest::addRow("%s size 10.5", key) << member << "txt顧客情報サイズ" << QVariant("10.5") << "";
        QTest::addRow("%s margin too large", key) << member << "numTM" << QVariant(100000) << "トップマージン(TM)";
        QTest::addRow("%s margin edge", key) << member << "numLM" << QVariant(-99999) << "";
        QTest::addRow("%s colour white", key) << member << "num白紙罫線色" << QVariant(0xFFFFFF) << "";
        QTest::addRow("%s colour too large", key) << member << "num白紙罫線色" << QVariant(0x1000000)
                                                  << "白紙用紙の罫線の色";
    }
}

// A wrong size, margin or colour is refused with the "範囲外" warning
// before the question; nothing is written and the dialog keeps its values.
void TestSetPrnA5fg::checkedBeforeTheQuestion()
{
    QFETCH(int, member);
    QFETCH(QString, box);
    QFETCH(QVariant, value);
    QFETCH(QString, subject);
    const Member& m = kMembers[member];
    SetPrn* d = openDialog(m.form);
    d->txtタイトル1->setText("新しい見積");
    if (!setBox(d, box, value))
        QFAIL("no such box");
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 1);
    if (subject.isEmpty()) {
        QCOMPARE(rec_->last().title, QStringLiteral("登録の確認"));
        QCOMPARE(formRows(), 1);
    } else {
        QCOMPARE(rec_->last().title, QStringLiteral("入力注意"));
        QCOMPARE(rec_->last().text, subject + QStringLiteral("が指定範囲外です。確認してください"));
        QCOMPARE(formRows(), 0);
        QVERIFY(d->isVisible());
        QCOMPARE(d->txtタイトル1->text(), QStringLiteral("新しい見積"));
    }
}

void TestSetPrnA5fg::failedRegisterIsShown_data()
{
    addMemberRows();
}

// A register the data file refuses is rolled back as a whole and shown;
// the dialog keeps what the user entered.
void TestSetPrnA5fg::failedRegisterIsShown()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    QVERIFY(vktest::DataExec("insert into 印刷フォーム (型番, タイトル1, TM) values (?, '旧', 3)", {m.key}));
    QVERIFY(vktest::DataExec("create trigger block before update on 印刷フォーム "
                             "begin select raise(abort, 'read-only medium'); end"));
    SetPrn* d = openDialog(m.form);
    d->txtタイトル1->setText("新");
    d->numTM->setValue(9);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);
    QCOMPARE(rec_->messages.size(), 2);
    QVERIFY2(rec_->last().text.contains("データベースの処理に失敗しました。") && !rec_->last().text.contains("read-only"), qPrintable(rec_->last().text));
    QCOMPARE(formField(m.key, "タイトル1").toString(), QStringLiteral("旧"));
    QCOMPARE(formField(m.key, "TM").toInt(), 3);
    QCOMPARE(d->txtタイトル1->text(), QStringLiteral("新"));
    QCOMPARE(d->numTM->value().toInt(), 9);
    // The cache holds the stored row, not the refused one.
    QCOMPARE(PrnFormCache[1].タイトル1, QStringLiteral("旧"));
}

// ---- into the print ------------------------------------------------------------------------

void TestSetPrnA5fg::registeredRowReachesThePrint_data()
{
    addMemberRows();
}

void TestSetPrnA5fg::registeredRowReachesThePrint()
{
    QFETCH(int, member);
    const Member& m = kMembers[member];
    FillRecord();
    QVERIFY(AddPlainLines(3));
    SetPrn* d = openDialog(m.form);
    d->txtタイトル1->setText("単価表");
    d->Opt左->setChecked(true);
    d->numLM->setValue(10);
    d->txt顧客名サイズ->setText("20");
    rec_->onColour = [](QColor& c) {
        c = QColor(0, 0, 200);
        return true;
    };
    dblClick(d->Pic罫線色);
    rec_->answers = {vk::dlg::vbYes};
    QTest::mouseClick(d->cmd登録, Qt::LeftButton);

    vk::rpt::Document shown;
    rec_->modalHandlers.push_back({"preview", [&](QDialog* dlg) {
                                      if (auto* pv = dynamic_cast<vk::rpt::PreviewDialog*>(dlg))
                                          shown = pv->document();
                                      return 0;
                                  }});
    void (*launch)(bool) = m.key == "MA5" ? &ExePrnA5 : m.key == "MA4F" ? &ExePrnA4F : &ExePrnA4G;
    launch(true);
    QCOMPARE(shown.pageCount(), 1);
    const double base = m.key == "MA5" ? 900 : 1100;
    const vk::rpt::Item* title = shown.find(0, "lblタイトル");
    QCOMPARE(title->text, QStringLiteral("単価表"));
    QCOMPARE(title->rect.left(), base + 57 + 140);
    QCOMPARE(title->color, QColor(0, 0, 200));
    QCOMPARE(shown.find(0, "txt顧客名")->font.size, 20.0);
    QCOMPARE(shown.find(0, "Line13")->color, QColor(0, 0, 200));
}

QTEST_MAIN(TestSetPrnA5fg)
#include "tst_setprna5fg.moc"
