// The customer screen: its controls, keys, field moves, buttons and lookups.
// The list's and the panel's procedures are in KokyakuData.cpp, the prints
// in KokyakuPrint.cpp.
#include "masters/Kokyaku.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "lookup/postfind/ClsPostFind.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<Kokyaku> reg("Kokyaku");

// The picture of the postal lookup button: a postal mark.
QPixmap postalPicture()
{
    QPixmap pm(22, 22);
    // A new QPixmap has undefined contents, so it is filled with transparency before the painter
    // starts; without this the button would show stray pixels around the mark.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 30, 30), 2.2));
    // Two bars run from x 5 to 17 at heights 5 and 10, and the stem drops from the lower one at x
    // 11, the middle of that span.
    p.drawLine(QPointF(5, 5), QPointF(17, 5));
    p.drawLine(QPointF(5, 10), QPointF(17, 10));
    p.drawLine(QPointF(11, 10), QPointF(11, 19));
    return pm;
}

// True for the control itself and for anything nested in it, because the focus of a combo box may
// sit on an inner editor. A null on either side gives false, so the caller can pass the old focus
// widget unchecked.
bool within(QWidget* w, QWidget* control)
{
    return w && control && (w == control || control->isAncestorOf(w));
}

}  // namespace

// ---- the screen's controls ---------------------------------------------------------------

Kokyaku::Kokyaku() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("顧客情報"));
    setKeyPreview(true);
    resize(960, 660);
    buildList();
    buildDetail();
    buildPrintChoice();
    // This must follow the build steps, since it hangs handlers on the filter boxes from buildList
    // and on the panel's fields from buildDetail.
    wireFieldMoves();
    // The signal reports focus changes of the whole application, so the slot has to sort out those
    // of this screen. Giving this as context ends the connection when the screen is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { focusChanged(o, n); });
}

Kokyaku::~Kokyaku()
{
    // The grid is a child widget and is deleted only by the base class, after this body and the
    // class's own members are gone. Detaching the model here keeps the grid from reaching a model
    // that went before it.
    Grid顧客一覧->setModel(nullptr);
}

void Kokyaku::buildList()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // The button members are passed by address and are set when this call returns, so the connects
    // at the end of the method must stay below it.
    outer->addWidget(MakeButtonRow(this,
                                   {{&cmdメニュー, "cmdメニュー", QStringLiteral("ﾒﾆｭｰ")},
                                    {&cmd顧客参照, "cmd顧客参照", QStringLiteral("顧客")},
                                    {&cmd削除, "cmd削除", QStringLiteral("行削除")},
                                    {&cmd印刷, "cmd印刷", QStringLiteral("印刷")},
                                    {&cmd詳細, "cmd詳細", QStringLiteral("詳細")},
                                    {&cmd新規, "cmd新規", QStringLiteral("新規")},
                                    {&cmdクリア, "cmdクリア", QStringLiteral("クリア")},
                                    {&cmd全選択, "cmd全選択", QStringLiteral("全選択")},
                                    {&cmd全解除, "cmd全解除", QStringLiteral("全解除")},
                                    {&cmd閉じる, "cmd閉じる", QStringLiteral("閉じる")}},
                                   62, &cmdHint));

    auto* filters = new ImContainer3D(this);
    filters->setObjectName("CnFilter");
    auto* fl = new QHBoxLayout(filters);
    fl->setContentsMargins(6, 4, 6, 4);
    auto* lblClass = new QLabel(QStringLiteral("顧客区分"), filters);
    lblClass->setObjectName("Label2");
    fl->addWidget(lblClass);
    cmb顧客区分選択 = new ComboBox(filters);
    cmb顧客区分選択->setObjectName("cmb顧客区分選択");
    // Widths are given in twips, 1440 to the inch, so 2400 comes to 160 pixels at 96 dpi.
    cmb顧客区分選択->setMinimumWidth(twipsToPixels(2400, this));
    fl->addWidget(cmb顧客区分選択);
    auto* lblOrder = new QLabel(QStringLiteral("表示順"), filters);
    lblOrder->setObjectName("Label1");
    fl->addWidget(lblOrder);
    cmb表示順 = new ComboBox(filters);
    cmb表示順->setObjectName("cmb表示順");
    cmb表示順->setMinimumWidth(twipsToPixels(1800, this));
    fl->addWidget(cmb表示順);
    cmd読込 = AddCmdButton("cmd読込", QStringLiteral("読込"), filters, fl, 62, 34);
    fl->addSpacing(12);
    auto* lblCount = new QLabel(QStringLiteral("登録数"), filters);
    lblCount->setObjectName("Label3");
    fl->addWidget(lblCount);
    lbl登録数 = new QLabel(filters);
    lbl登録数->setObjectName("lbl登録数");
    lbl登録数->setMinimumWidth(twipsToPixels(1500, this));
    lbl登録数->setFrameShape(QFrame::StyledPanel);
    lbl登録数->setFrameShadow(QFrame::Sunken);
    lbl登録数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fl->addWidget(lbl登録数);
    Pbar = new QProgressBar(filters);
    Pbar->setObjectName("Pbar");
    Pbar->setRange(0, 100);
    Pbar->setMinimumWidth(twipsToPixels(2400, this));
    Pbar->hide();
    fl->addWidget(Pbar);
    fl->addStretch(1);
    outer->addWidget(filters);

    Grid顧客一覧 = new vk::grid::Grid(this);
    Grid顧客一覧->setObjectName("Grid顧客一覧");
    // The stretch of 1 gives the spare height of the window to the list; the rows above and below
    // it keep their own height.
    outer->addWidget(Grid顧客一覧, 1);

    lblKeys = new KeyLegend({{"F2", QStringLiteral("ﾒﾆｭｰ")},
                             {"F3", QStringLiteral("顧客")},
                             {"F6", QStringLiteral("行削除")},
                             {"F7", QStringLiteral("印刷")},
                             {"F8", QStringLiteral("詳細")},
                             {"F9", QStringLiteral("クリア")},
                             {"F11", QStringLiteral("全選択")},
                             {"F12", QStringLiteral("全解除")},
                             {"ESC", QStringLiteral("閉じる")}},
                            this);
    lblKeys->setObjectName("lblKeys");
    outer->addWidget(lblKeys);

    cmb顧客区分選択->setDiscardKeyPress(true);
    cmb顧客区分選択->setImeMode(ImeMode::Off);
    cmb表示順->setDiscardKeyPress(true);
    cmb表示順->setDiscardDelete(true);
    cmb表示順->setImeMode(ImeMode::Off);

    // The list's own events.
    vk::grid::Grid* g = Grid顧客一覧;
    g->onGotFocus = [g] { g->setInputMethod(false); };
    // An edit still open in the list is committed as the focus goes, so the code behind the next
    // control works on the data as shown.
    g->onLostFocus = [g] { g->commitEdit(); };
    g->onKeyPress = [](int& ascii) { ascii = 0; };  // the list takes no typing
    // F2 is answered in the list itself. Setting the code to 0 is how the key handlers of this
    // screen mark a key as used up.
    g->onKeyDown = [this](int& code, int) {
        if (code == vk::vbKeyF2) {
            code = 0;
            cmdメニュー_Click();
        }
    };
    // A click turns the check mark of the current row over. The range test covers a list not yet
    // read, an empty list and a click that leaves no current row.
    g->onClick = [this, g] {
        const int r = g->currentRow();
        if (!dat顧客一覧 || r < 0 || r >= dat顧客一覧->rows())
            return;
        // Whatever counts as true is taken as marked, and the mark is written back as 0 or 1: a
        // marked row gets 0, an unmarked one 1. A write that returns false is reported with the
        // work database's error.
        const bool on = vk::isTrue(dat顧客一覧->value(r, kokyaku::colCheck));
        if (!dat顧客一覧->setValue(r, kokyaku::colCheck, on ? 0 : 1))
            ReportDbError(QStringLiteral("チェックを変更"), WorkDB);
    };

    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd顧客参照, &QPushButton::clicked, this, [this] { Exec顧客参照(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { Delete顧客削除(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
    connect(cmd詳細, &QPushButton::clicked, this, [this] { cmd詳細_Click(); });
    connect(cmd新規, &QPushButton::clicked, this, [this] { cmd新規_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd全選択, &QPushButton::clicked, this, [this] { OnOff顧客リスト(true); });
    connect(cmd全解除, &QPushButton::clicked, this, [this] { OnOff顧客リスト(false); });
    connect(cmd読込, &QPushButton::clicked, this, [this] { Read顧客一覧(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
}

void Kokyaku::buildDetail()
{
    Cn顧客詳細 = new ImContainer3D(this);
    Cn顧客詳細->setObjectName("Cn顧客詳細");
    auto* lay = new QHBoxLayout(Cn顧客詳細);
    lay->setContentsMargins(8, 8, 8, 8);

    SSTab1 = new QTabWidget(Cn顧客詳細);
    SSTab1->setObjectName("SSTab1");
    auto* page1 = new QWidget(SSTab1);
    auto* page2 = new QWidget(SSTab1);
    SSTab1->addTab(page1, QStringLiteral("顧客詳細 １"));
    SSTab1->addTab(page2, QStringLiteral("顧客詳細 ２"));
    lay->addWidget(SSTab1, 1);

    auto box = [this](const char* name, QWidget* parent, CharSet set, int bytes, ImeMode ime) {
        auto* t = new ImText(parent);
        t->setObjectName(QString::fromUtf8(name));
        t->setCharSet(set);
        // The limit counts bytes, so a full-width character uses up more than one: a name box of
        // 40 holds fewer than 40 kanji.
        t->setLengthLimit(bytes, LengthUnit::Bytes);
        t->setImeMode(ime);
        t->setFieldMoves(false);  // the panel's own chain moves the focus
        return t;
    };
    auto combo = [](const char* name, QWidget* parent, ImeMode ime) {
        auto* c = new ComboBox(parent);
        c->setObjectName(QString::fromUtf8(name));
        c->setImeMode(ime);
        return c;
    };
    txt顧客コード = box("txt顧客コード", page1, CharSet::HalfWidth, 9, ImeMode::Disabled);
    txt顧客名 = box("txt顧客名", page1, CharSet::Any, 40, ImeMode::On);
    txtふりがな = box("txtふりがな", page1, CharSet::Any, 30, ImeMode::On);
    txt郵便番号 = box("txt郵便番号", page1, CharSet::Digits, 14, ImeMode::Disabled);
    txt住所1 = box("txt住所1", page1, CharSet::Any, 40, ImeMode::On);
    txt住所2 = box("txt住所2", page1, CharSet::Any, 40, ImeMode::On);
    txt電話番号 = box("txt電話番号", page1, CharSet::Any, 14, ImeMode::Off);
    txt備考 = box("txt備考", page2, CharSet::Any, 0, ImeMode::On);
    cmb敬称 = combo("cmb敬称", page1, ImeMode::On);
    cmb顧客区分 = combo("cmb顧客区分", page1, ImeMode::On);
    cmb税区分 = combo("cmb税区分", page1, ImeMode::Off);
    cmb税端数 = combo("cmb税端数", page1, ImeMode::Off);
    // The two tax boxes take neither typing nor Delete, so their text comes from their entries.
    // The honorific box below drops only Delete: a new honorific may be typed there, and
    // AutoEntry敬称 then enters it.
    for (ComboBox* c : {cmb税区分, cmb税端数}) {
        c->setDiscardKeyPress(true);
        c->setDiscardDelete(true);
    }
    cmb敬称->setDiscardDelete(true);
    Chkクイック = new QCheckBox(QStringLiteral("見積書の顧客リストに表示する"), page1);
    Chkクイック->setObjectName("Chkクイック");
    cmd郵便番号 = new CmdButton(QString(), page1);
    cmd郵便番号->setObjectName("cmd郵便番号");
    cmd郵便番号->setPicture(postalPicture());
    cmd郵便番号->setToolTip(QStringLiteral("郵便番号検索"));

    auto* g1 = new QGridLayout(page1);
    g1->setHorizontalSpacing(6);
    auto caption = [](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    txt顧客コード->setFixedWidth(twipsToPixels(1400, this));
    txt郵便番号->setFixedWidth(twipsToPixels(1400, this));
    txt電話番号->setFixedWidth(twipsToPixels(2200, this));
    cmb敬称->setMinimumWidth(twipsToPixels(1700, this));  // 御担当者様 whole
    g1->addWidget(caption(QStringLiteral("コード"), page1), 0, 0);
    g1->addWidget(txt顧客コード, 0, 1, Qt::AlignLeft);
    g1->addWidget(caption(QStringLiteral("顧客名"), page1), 1, 0);
    g1->addWidget(txt顧客名, 1, 1, 1, 3);
    g1->addWidget(caption(QStringLiteral("敬称"), page1), 1, 4);
    g1->addWidget(cmb敬称, 1, 5);
    g1->addWidget(caption(QStringLiteral("顧客区分"), page1), 2, 0);
    g1->addWidget(cmb顧客区分, 2, 1);
    g1->addWidget(caption(QStringLiteral("ふりがな"), page1), 2, 2);
    g1->addWidget(txtふりがな, 2, 3, 1, 3);
    g1->addWidget(caption(QStringLiteral("電話番号"), page1), 3, 0);
    g1->addWidget(txt電話番号, 3, 1, Qt::AlignLeft);
    auto* postal = new QHBoxLayout;
    postal->addWidget(txt郵便番号);
    postal->addWidget(cmd郵便番号);
    postal->addStretch(1);
    g1->addWidget(caption(QStringLiteral("郵便番号"), page1), 4, 0);
    g1->addLayout(postal, 4, 1);
    g1->addWidget(caption(QStringLiteral("住所1"), page1), 5, 0);
    g1->addWidget(txt住所1, 5, 1, 1, 5);
    g1->addWidget(caption(QStringLiteral("住所2"), page1), 6, 0);
    g1->addWidget(txt住所2, 6, 1, 1, 5);
    g1->addWidget(caption(QStringLiteral("税区分"), page1), 7, 0);
    g1->addWidget(cmb税区分, 7, 1);
    g1->addWidget(caption(QStringLiteral("税端数"), page1), 7, 2);
    g1->addWidget(cmb税端数, 7, 3);
    g1->addWidget(Chkクイック, 8, 1, 1, 4);
    g1->setColumnStretch(3, 1);
    g1->setRowStretch(9, 1);

    auto* g2 = new QVBoxLayout(page2);
    g2->addWidget(new QLabel(QStringLiteral("備考"), page2));
    g2->addWidget(txt備考);
    g2->addStretch(1);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        return AddCmdButton(name, caption, Cn顧客詳細, buttons, 72, 34);
    };
    cmd登録 = button("cmd登録", QStringLiteral("登録"));
    cmd顧客詳細クリア = button("cmd顧客詳細クリア", QStringLiteral("クリア"));
    cmd顧客詳細読込 = button("cmd顧客詳細読込", QStringLiteral("読込"));
    cmd顧客詳細削除 = button("cmd顧客詳細削除", QStringLiteral("削除"));  // has no action
    cmd詳細閉じる = button("cmd詳細閉じる", QStringLiteral("閉じる"));
    buttons->addStretch(1);
    cmdHint1 = MakeHintButton(this, Cn顧客詳細, QStringLiteral("cmdHint1"));
    cmdHint1->setMinimumSize(36, 34);
    buttons->addWidget(cmdHint1, 0, Qt::AlignHCenter);
    lay->addLayout(buttons);
    // The hidden state of this panel is also the mode of the screen: detailMode reads it, so
    // showing or hiding the panel switches what the function keys do.
    Cn顧客詳細->hide();

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd顧客詳細クリア, &QPushButton::clicked, this, [this] { cmd顧客詳細クリア_Click(); });
    connect(cmd顧客詳細読込, &QPushButton::clicked, this, [this] { cmd顧客詳細読込_Click(); });
    connect(cmd詳細閉じる, &QPushButton::clicked, this, [this] { cmd詳細閉じる_Click(); });
    connect(cmd郵便番号, &QPushButton::clicked, this, [this] { Exec郵便番号検索(); });
    // The code box does its work when the focus leaves it. passThroughCodeBox depends on this
    // connection, moving the focus in and out to start the step.
    connect(txt顧客コード, &ImText::focusLeft, this, [this] { Check顧客コード(); });
    connect(txt郵便番号, &ImText::focusLeft, this, [this] { Set住所with郵便番号(); });

    // This is the order of the Tab key. It includes the postal lookup button, which the Enter and
    // arrow chain in wireFieldMoves passes over.
    QWidget* order[] = {txt顧客コード, txt顧客名, cmb敬称, cmb顧客区分, txtふりがな, txt電話番号, txt郵便番号,
                        cmd郵便番号, txt住所1, txt住所2, cmb税区分, cmb税端数, Chkクイック, txt備考};
    // Each call links a control to the one before it, so the loop starts at 1: the first call puts
    // txt顧客名 after txt顧客コード.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Kokyaku::buildPrintChoice()
{
    Cn印刷選択 = new ImContainer3D(this);
    Cn印刷選択->setObjectName("Cn印刷選択");
    auto* lay = new QVBoxLayout(Cn印刷選択);
    lay->setContentsMargins(12, 8, 12, 10);
    auto* title = new QLabel(QStringLiteral("印刷選択"), Cn印刷選択);
    title->setObjectName("lbl印刷選択");
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    lay->addWidget(title);
    auto* grid = new QGridLayout;
    const char* captions[] = {"タックシール", "顧客リスト", "顧客リスト詳細", "タックシールプレビュー",
                              "顧客リストプレビュー", "詳細プレビュー"};
    // The position in captions is the kind of print that Exec顧客印刷 switches on: 0 to 2 print, 3 to
    // 5 preview the same three. A changed order here needs the same change there. The six buttons
    // share one object name and differ by their Index property.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), Cn印刷選択);
        l->setObjectName(QStringLiteral("Label印刷種類%1").arg(i));
        auto* opt = new QRadioButton(Cn印刷選択);
        opt->setObjectName("opt印刷種類1");
        opt->setProperty("Index", i);
        l->setBuddy(opt);
        grid->addWidget(l, i, 0, Qt::AlignRight);
        grid->addWidget(opt, i, 1);
        // Radio buttons with the same parent exclude one another, so at most one is checked. None
        // is checked here.
        opt印刷種類1 << opt;
    }
    lay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        return AddCmdButton(name, caption, Cn印刷選択, buttons, 64, 32);
    };
    cmd印刷開始 = button("cmd印刷開始", QStringLiteral("印刷"));
    cmdオプション = button("cmdオプション", QStringLiteral("位置"));
    cmd選択閉じる = button("cmd選択閉じる", QStringLiteral("閉じる"));
    lay->addLayout(buttons);
    Cn印刷選択->adjustSize();
    Cn印刷選択->hide();

    connect(cmd印刷開始, &QPushButton::clicked, this, [this] { Exec顧客印刷(); });
    connect(cmd選択閉じる, &QPushButton::clicked, this, [this] { cmd選択閉じる_Click(); });
    connect(cmdオプション, &QPushButton::clicked, this, [this] { cmdオプション_Click(); });
}

void Kokyaku::placePanels()
{
    // The detail panel lies over the lower part of the list, the print
    // choice in the middle of the screen.
    const QRect g = Grid顧客一覧->geometry();
    // The panel is never larger than the list it covers. At 96 dpi the wanted size of 11000 by
    // 5000 twips is about 733 by 333 pixels, and a smaller list cuts it down.
    const int h = qMin(g.height(), twipsToPixels(5000, this));
    const int w = qMin(g.width(), twipsToPixels(11000, this));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a list at top 100
    // and height 400, bottom is 499; a panel 333 high starts at 167 and ends level with the list.
    // Sideways it is centred on the list.
    Cn顧客詳細->setGeometry(g.left() + (g.width() - w) / 2, g.bottom() - h + 1, w, h);
    Cn印刷選択->adjustSize();
    Cn印刷選択->move((width() - Cn印刷選択->width()) / 2, (height() - Cn印刷選択->height()) / 2);
}

void Kokyaku::resizeEvent(QResizeEvent* e)
{
    vk::Form::resizeEvent(e);
    // The two panels belong to no layout, so nothing else moves them when the window changes size.
    placePanels();
}

// ---- field moves ----------------------------------------------------------------------------

void Kokyaku::wireFieldMoves()
{
    // forward: Enter and the forward key; back: the backward key. A null
    // target leaves the key to the box.
    auto chain = [](QWidget* field, int forwardKey, int backKey, std::function<void()> next,
                    std::function<void()> prev, bool discardDelete) {
        // The handler keeps copies of its keys and targets, as it outlives this call. Enter and
        // the forward key are used up whatever next holds, while a null prev leaves the backward
        // key to the box. Delete is swallowed only where discardDelete is set.
        auto handler = [=](int& code, int) {
            if (code == vk::vbKeyReturn || code == forwardKey) {
                code = 0;
                if (next)
                    next();
            } else if (code == backKey) {
                if (prev) {
                    code = 0;
                    prev();
                }
            } else if (code == vk::vbKeyDelete && discardDelete) {
                code = 0;
            }
        };
        if (auto* c = qobject_cast<ComboBox*>(field))
            c->setKeyDownHandler(handler);
        else
            OnKeyDown(field, handler);
    };
    // Moving the focus is all a step has to do: the leave steps of the code and postal boxes are
    // tied to focusLeft and run as a result.
    auto to = [](QWidget* w) { return [w] { w->setFocus(Qt::OtherFocusReason); }; };
    // The panel's combo boxes move on with right and left, which leaves up and down free for
    // stepping through their entries. Its text boxes on the first page use down and up, so the
    // cursor can still travel sideways in the text.
    const int down = vk::vbKeyDown, up = vk::vbKeyUp, right = vk::vbKeyRight, left = vk::vbKeyLeft;
    // The code box is the first of the chain and has no field before it, so Up is left to the box.
    chain(txt顧客コード, down, up, to(txt顧客名), nullptr, false);
    chain(txt顧客名, down, up, to(cmb敬称), to(txt顧客コード), false);
    // 敬称: Enter in the empty box takes the list's first entry first.
    cmb敬称->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn || code == vk::vbKeyRight) {
            // Only Enter fills the empty box; Right moves on and leaves it empty. The count is
            // tested because a list without entries has no first one to take.
            if (code == vk::vbKeyReturn && cmb敬称->text().isEmpty() && cmb敬称->count() > 0)
                cmb敬称->setText(cmb敬称->itemText(0));
            code = 0;
            cmb顧客区分->setFocus(Qt::OtherFocusReason);
        } else if (code == vk::vbKeyLeft) {
            code = 0;
            txt顧客名->setFocus(Qt::OtherFocusReason);
        }
    });
    chain(cmb顧客区分, right, left, to(txtふりがな), to(cmb敬称), false);
    chain(txtふりがな, down, up, to(txt電話番号), to(cmb顧客区分), false);
    chain(txt電話番号, down, up, to(txt郵便番号), to(txtふりがな), false);
    // Going down from the postal code passes the lookup button and lands in the address. On the
    // way the leave step may already have filled that box from the code.
    chain(txt郵便番号, down, up, to(txt住所1), to(txt電話番号), false);
    chain(txt住所1, down, up, to(txt住所2), to(txt郵便番号), false);
    chain(txt住所2, down, up, to(cmb税区分), to(txt住所1), false);
    chain(cmb税区分, right, left, to(cmb税端数), to(txt住所2), true);
    // The last field of the first page goes on to the remarks on the second.
    chain(cmb税端数, right, left,
          [this] {
              // The page is turned before the focus is set, because a box on a hidden page cannot
              // take the focus at once.
              SSTab1->setCurrentIndex(1);
              txt備考->setFocus(Qt::OtherFocusReason);
          },
          to(cmb税区分), true);
    // The chain closes into a ring here: Enter in the remarks returns to the code box on the first
    // page. Left and right leave the remarks instead of moving the cursor in them.
    chain(txt備考, right, left,
          [this] {
              SSTab1->setCurrentIndex(0);
              txt顧客コード->setFocus(Qt::OtherFocusReason);
          },
          [this] {
              SSTab1->setCurrentIndex(0);
              cmb税端数->setFocus(Qt::OtherFocusReason);
          },
          true);
    chain(cmb顧客区分選択, down, up, to(cmb表示順), nullptr, false);
    // The filter row has only two fields in its chain, so Enter, Down and Up all lead back to the
    // class box.
    cmb表示順->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn || code == vk::vbKeyDown || code == vk::vbKeyUp) {
            code = 0;
            cmb顧客区分選択->setFocus(Qt::OtherFocusReason);
        }
    });
}

// ---- modes ------------------------------------------------------------------------------------

bool Kokyaku::detailMode() const
{
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // while the whole screen is not shown and would then give the wrong mode.
    return !Cn顧客詳細->isHidden();
}

void Kokyaku::setListModeControls(bool on)
{
    // These controls act on the list and are switched off while the detail panel is in use.
    // Function keys do not go through the buttons, so Form_KeyDown has to test the mode for
    // itself.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdクリア, cmd詳細, cmd削除, cmd全選択, cmd全解除, cmd読込,
                                                      cmb表示順})
        w->setEnabled(on);
    // The customer lookup stays usable in both modes, as Exec顧客参照 has a branch for each.
    cmd顧客参照->setEnabled(true);
}

// An empty text means that there is no customer to take: no list, no current row or a row out of
// range. The callers test for it before they touch the code box.
QString Kokyaku::currentListCode() const
{
    const int r = Grid顧客一覧->currentRow();
    if (!dat顧客一覧 || r < 0 || r >= dat顧客一覧->rows())
        return {};
    return vk::nzText(dat顧客一覧->value(r, kokyaku::colCode));
}

// Runs the code box's leave step and ends in the name box. The caller puts the wanted code in the
// box first: a filled box has that customer read, an empty one gets the next code.
void Kokyaku::passThroughCodeBox()
{
    txt顧客コード->setFocus(Qt::OtherFocusReason);
    // Read before the focus moves on, since this decides who runs the step: if the box really got
    // the focus, leaving it below does so; if not, it is called directly. Either way it is meant
    // to run once.
    const bool inCodeBox = txt顧客コード->hasFocus();
    if (!inCodeBox)
        Check顧客コード();  // the window is not active: no focus moves, run the step itself
    txt顧客名->setFocus(Qt::OtherFocusReason);
}

void Kokyaku::focusList()
{
    Grid顧客一覧->setFocus(Qt::OtherFocusReason);
}

// Compares where the focus was and where it went. Moves inside the honorific box do not count, nor
// do moves to another window. A null target means the application lost the focus, which is not
// taken as leaving the box either.
void Kokyaku::focusChanged(QWidget* old, QWidget* now)
{
    // Leaving the honorific box for another control of this screen.
    if (!now || now->window() != this || !within(old, cmb敬称) || within(now, cmb敬称))
        return;
    AutoEntry敬称();
}

// ---- the load step and the keys ------------------------------------------------------------------

void Kokyaku::Form_Load()
{
    Forminit();
    Read顧客一覧();
    // The label position is shared with TackForm2601, which shows and changes it. Loading this
    // screen puts it back to the first label.
    TackStartIdx = 0;
    // The panel starts as its クリア leaves it (which also fills the class
    // and honorific lists): the tax boxes offer their choices and show the
    // company's defaults, and the quick-list box the company's setting, also
    // for the first customer entered.
    顧客詳細クリア(true);
    // Both panels must be hidden when loading ends, because the keys read the mode from their
    // hidden state.
    Cn顧客詳細->hide();
    Cn印刷選択->hide();
}

// The mode is read once, before an action can show or hide a panel. Where a key has a meaning in
// both modes, as F5 and F9 do, the mode picks the action; F6, F8, F11 and F12 do nothing while the
// detail panel is open.
void Kokyaku::Form_KeyDown(int& keyCode, int shift)
{
    const bool detail = detailMode();
    switch (keyCode) {
    case vk::vbKeyF2:
        cmdメニュー_Click();
        vk::sys::DoEvents();
        break;
    case vk::vbKeyF3: Exec顧客参照(); break;
    case vk::vbKeyF5:
        if (detail)
            cmd登録_Click();
        else
            focusList();
        break;
    case vk::vbKeyF6:
        if (!detail)
            Delete顧客削除();
        break;
    case vk::vbKeyF7: cmd印刷_Click(); break;
    case vk::vbKeyF8:
        if (!detail)
            cmd詳細_Click();
        break;
    case vk::vbKeyF9:
        if (detail)
            cmd顧客詳細クリア_Click();
        else
            cmdクリア_Click();
        break;
    case vk::vbKeyF11:
        if (!detail)
            OnOff顧客リスト(true);
        break;
    case vk::vbKeyF12:
        if (!detail)
            OnOff顧客リスト(false);
        break;
    case vk::vbKeyEscape:
        // Escape works from the top layer down. An open print choice is closed first; with the
        // detail panel open the focus goes to the list; only with neither open does the screen
        // close.
        if (!Cn印刷選択->isHidden()) {
            keyCode = 0;
            Cn印刷選択->hide();
        } else if (detail) {
            focusList();
        } else {
            keyCode = 0;
            CloseScreen(this);  // as the window's close box: the hint screen stays
        }
        break;
    default: break;
    }
}

// ---- buttons ------------------------------------------------------------------------------------

void Kokyaku::cmdメニュー_Click()
{
    ShowMainMenu();
}

void Kokyaku::cmd閉じる_Click()
{
    // Unlike Escape, the close button also unloads the hint screen if one is open. The lookup
    // gives null when there is none.
    if (vk::Form* hint = vk::Forms::get(QStringLiteral("Hint")))
        vk::Forms::unload(hint);
    CloseScreen(this);
}

void Kokyaku::cmd詳細_Click()
{
    // The panel is shown before anything else because its code box can take the focus only when it
    // is visible.
    Cn顧客詳細->raise();
    Cn顧客詳細->show();
    // Without a current row the code box keeps its text, and the pass through it below works on
    // that: an old code is read again, an empty box gets the next code.
    const QString code = currentListCode();
    if (!code.isEmpty())
        txt顧客コード->setText(code);
    setListModeControls(false);
    passThroughCodeBox();
}

void Kokyaku::cmd新規_Click()
{
    // A new customer starts from an emptied panel, as its クリア leaves it:
    // whatever customer the panel showed last is never registered over, and
    // the code box's leave step proposes the next free code. The list-mode
    // controls stay disabled as for 詳細.
    Cn顧客詳細->raise();
    Cn顧客詳細->show();
    setListModeControls(false);
    顧客詳細クリア(true);
    passThroughCodeBox();
}

void Kokyaku::cmd詳細閉じる_Click()
{
    // Closing stores nothing. Hiding the panel puts the screen back in list mode, and the list's
    // controls are enabled to match.
    Cn顧客詳細->hide();
    setListModeControls(true);
    focusList();
}

void Kokyaku::cmd顧客詳細読込_Click()
{
    const QString code = currentListCode();
    if (code.isEmpty())
        return;
    // The code of the list's current row replaces the one in the panel, and passing through the
    // box then reads that customer.
    txt顧客コード->setText(code);
    passThroughCodeBox();
}

void Kokyaku::cmd顧客詳細クリア_Click()
{
    Forminit();
    顧客詳細クリア(true);
    passThroughCodeBox();
}

void Kokyaku::cmd登録_Click()
{
    // Both values are noted before the entry, which may empty the code box, and before the reload,
    // which rebuilds the list. hadCode tells a box emptied by the entry from one that was empty
    // beforehand.
    const int noted = Grid顧客一覧->row();
    const bool hadCode = !txt顧客コード->text().isEmpty();
    if (!Entry顧客詳細())
        return;  // the failure was shown; the panel keeps its boxes
    Read顧客一覧();
    // The row number is restored, not the customer. If row 5 was noted and a new customer sorts in
    // above it, row 5 now holds the one that stood at 4.
    if (noted != -1)
        Grid顧客一覧->setRow(noted);
    // The list took the focus from the emptied code box, whose leave step
    // proposes the next code. Right after the question box the window is
    // not active again yet and no focus moved: the step runs here.
    if (hadCode && txt顧客コード->text().isEmpty() && !txt顧客コード->hasFocus())
        Check顧客コード();
}

void Kokyaku::cmdクリア_Click()
{
    Clear顧客一覧();
    cmb表示順->setFocus(Qt::OtherFocusReason);
}

void Kokyaku::cmd印刷_Click()
{
    Cn顧客詳細->hide();
    // The print choice is sized and centred again just before it is shown, and raised because it
    // shares its parent with the list and may lie under it.
    placePanels();
    Cn印刷選択->raise();
    Cn印刷選択->show();
}

void Kokyaku::cmd選択閉じる_Click()
{
    Cn印刷選択->hide();
}

void Kokyaku::cmdオプション_Click()
{
    // No result is read here: the picker hands its choice over through TackStartIdx.
    vk::Forms::show(QStringLiteral("TackForm2601"));
}

// ---- leave steps ------------------------------------------------------------------------------------

void Kokyaku::Check顧客コード()
{
    // An empty box means a new customer and gets the next code as text, 121 for example. The box
    // is then no longer empty, so the next time it is left the code goes to Read顧客詳細 like a typed
    // one.
    if (txt顧客コード->text().isEmpty())
        txt顧客コード->setText(QString::number(GetNew顧客コード()));
    else
        Read顧客詳細();
}

void Kokyaku::Set住所with郵便番号()
{
    // The address is filled only while it is empty, so going through the postal box again leaves a
    // typed address alone. The lookup button, in contrast, replaces it.
    if (!txt郵便番号->text().isEmpty() && txt住所1->text().isEmpty())
        txt住所1->setText(Seek住所with郵便番号(txt郵便番号->text()));
}

void Kokyaku::AutoEntry敬称()
{
    // Three things stop the entry: a text over the limit of 40, an empty box, and the company
    // setting that switches this registration off.
    if (!Chk入力桁数(cmb敬称, 40))
        return;
    const QString text = cmb敬称->text();
    if (text.isEmpty() || !JisyaRec.敬称登録)
        return;
    // On false the lists are not refilled, and the texts in the panel stay untouched.
    if (!AutoEntryコードマスタ(QStringLiteral("敬称"), text))
        return;
    // Refilling the lists empties their texts: the new honorific and the
    // class already chosen in the panel are put back.
    const QString kubun = cmb顧客区分->text();
    SetComb顧客();
    cmb敬称->setText(text);
    cmb顧客区分->setText(kubun);
}

// ---- lookups ----------------------------------------------------------------------------------------

void Kokyaku::Exec顧客参照()
{
    qint64 chosen = 0;
    if (!LookupCustomerCode(&chosen) || chosen <= 0)
        return;  // no lookup library, or closed without a choice: nothing happens
    const QString code = QString::number(chosen);
    // The list is sent to the chosen code in both modes. In detail mode the code then also goes
    // through the code box, so that the panel shows the customer; otherwise the focus simply
    // returns to the list.
    SetFocusTargetLine顧客リスト(code);
    if (detailMode()) {
        txt顧客コード->setText(code);
        passThroughCodeBox();
    } else {
        focusList();
    }
}

void Kokyaku::Exec郵便番号検索()
{
    // An unset path, a missing file and a folder in its place all end here with the message, and
    // the focus is not moved to the address.
    if (YubinFile.isEmpty() || !QFileInfo(YubinFile).isFile()) {
        ShowMsg(QStringLiteral("その他"), QStringLiteral("ファイルなし"), QStringLiteral("郵便番号辞書"));
        return;
    }
    lookup::ClsPostFind find;
    // If the lookup object is not usable, the whole block is skipped and only the focus moves on
    // to the address.
    if (find) {
        find.setDataFile(DataFile);
        find.setYubinFile(YubinFile);
        if (!find.FormShow())
            ReportPostFindFailure(find);
        // The results are fetched into the object here, so this call has to come before postalCode
        // and address are read.
        find.SetRetVal();
        // Only a choice changes the boxes: a lookup closed without one, or
        // its empty row, leaves the postal code and the address as they were.
        const QString code = find.postalCode();
        if (!code.isEmpty()) {
            txt郵便番号->setText(code);
            txt住所1->setText(find.address());
        }
    }
    txt住所1->setFocus(Qt::OtherFocusReason);
}

// ---- the print choice ----------------------------------------------------------------------------------

void Kokyaku::Exec顧客印刷()
{
    // A mark still being edited must be stored first, because the count that follows looks in the
    // work table and would miss it.
    Grid顧客一覧->commitEdit();
    // With no customer marked the message is shown and the print choice stays open.
    if (Findチェック行(WorkDB, QStringLiteral("w顧客一覧"), QStringLiteral("チェック")) == 0) {
        ShowMsg(QStringLiteral("行指定"), QStringLiteral("指定なし"), QString());
        return;
    }
    // The list's current row goes to the first marked customer.
    for (int r = 0; dat顧客一覧 && r < dat顧客一覧->rows(); ++r) {
        if (vk::isTrue(dat顧客一覧->value(r, kokyaku::colCheck))) {
            // The search stops at the first mark: with rows 0 and 1 unmarked and row 2 marked, row
            // 2 becomes current, whatever is marked further down.
            Grid顧客一覧->setCurrentRow(r);
            break;
        }
    }
    // The checked button's position picks the print. If none is checked the loop does nothing and
    // the panel just closes.
    for (int i = 0; i < opt印刷種類1.size(); ++i) {
        if (!opt印刷種類1[i]->isChecked())
            continue;
        // A preview is the same call as its print with true in place of false, three positions
        // further on: 1 prints the customer list and 4 previews it.
        switch (i) {
        case 0: ExecTackPrn(false); break;
        case 1: Prn顧客一覧(false); break;
        case 2: Prn顧客詳細(false); break;
        case 3: ExecTackPrn(true); break;
        case 4: Prn顧客一覧(true); break;
        case 5: Prn顧客詳細(true); break;
        default: break;
        }
    }
    Cn印刷選択->hide();
}

// ---- the label position picker ----------------------------------------------------------------------------

namespace {
// cmdオプション_Click shows the picker under this same name, so the two texts must be changed together.
vk::FormRegistrar<TackForm2601> tackReg("TackForm2601");
}

TackForm2601::TackForm2601() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("タックシール印字位置指定"));
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    // The controls are placed by fixed coordinates and not by a layout, so the window cannot be
    // resized.
    setFixedSize(px(3400), px(4750));
    for (int i = 0; i < 12; ++i) {
        auto* box = new PictureBox(this);
        box->setObjectName("tacks");
        box->setProperty("Index", i);
        // The twelve boxes form two columns and six rows: i % 2 gives the column, i / 2 the row.
        // Box 5 stands in the right column at x 1725 and y 345 + 2 * 525 = 1395 twips. Rows lie 60
        // twips apart, since a box is 465 high.
        box->setGeometry(px(i % 2 == 0 ? 330 : 1725), px(345 + (i / 2) * 525), px(1200), px(465));
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setLineWidth(2);
        // Without this a child widget does not paint its own background, and the colour that
        // paintTack sets would not show.
        box->setAutoFillBackground(true);
        // The lambda holds its own copy of i, so each box reports its own position.
        connect(box, &PictureBox::clicked, this, [this, i] { tacks_Click(i); });
        tacks << box;
    }
    Label1 = new QLabel(QStringLiteral("印刷開始位置をクリックしてください"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(px(150), px(3520), px(3150), px(420));
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Tavrin W-707"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(px(150), px(4080), px(1700), px(300));
    cmd閉じる = new CmdButton(QStringLiteral("閉じる"), this);
    cmd閉じる->setObjectName("cmd閉じる");
    cmd閉じる->setGeometry(px(1900), px(4000), px(1200), px(450));
    // The unloading is put off because the click comes from a button of this form, which must
    // still exist while its signal is being handled.
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { vk::Forms::unloadLater(this); });
}

// The position comes from the shared TackStartIdx, so opening the picker again shows the last
// choice as long as the customer screen has not been loaded anew.
void TackForm2601::Form_Load()
{
    // The box of the position the next print starts at is marked.
    for (int i = 0; i < tacks.size(); ++i)
        paintTack(i, i == TackStartIdx);
}

// The colour is kept twice, in the palette for the eye and in the backColor property for
// tackColor, which reads only the property. Both must be set together.
void TackForm2601::paintTack(int i, bool marked)
{
    setWinColor(tacks[i], QPalette::Window, marked ? kMarked : kWhite);
    tacks[i]->setProperty("backColor", marked ? kMarked : kWhite);
}

// value() gives null for a position outside the list, so a wrong Index such as 12 returns 0
// instead of reaching past the end.
quint32 TackForm2601::tackColor(int Index) const
{
    return tacks.value(Index) ? tacks[Index]->property("backColor").toUInt() : 0;
}

void TackForm2601::tacks_Click(int Index)
{
    if (Index < 0 || Index >= tacks.size())
        return;
    // The boxes are all repainted, which clears the earlier mark and leaves exactly one.
    for (int i = 0; i < tacks.size(); ++i)
        paintTack(i, i == Index);
    // The choice counts from the click on, with no confirming step; closing the picker neither
    // stores nor undoes it. The value stays within 0 to 11 because of the range test above.
    TackStartIdx = Index;
}
