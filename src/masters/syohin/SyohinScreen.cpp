// The product screen: its layout, buttons and function keys, the grid's
// events, the print choice and the product lookup.
#include "masters/syohin/SyohinScreen.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "lookup/itemfind/ClsItemFind.h"
#include "masters/MasterParts.h"
#include "masters/syohin/RptSyohinList.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/Format.h"
#include "store/ProductStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<syohin> reg("syohin");

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The bounds of a unit price the grid takes; beyond them it becomes 0.
constexpr double kPriceLimit = 999999999.99;

}  // namespace

syohin::syohin() : vk::Form(staticFormName())
{
    setWindowTitle(s("商品情報"));
    setKeyPreview(true);
    resize(980, 660);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(masters::MakeButtonBar(this,
                                            {{&cmd読込, "cmd読込", "読込"},
                                             {&cmdメニュー, "cmdメニュー", "ﾒﾆｭｰ", "F2"},
                                             {&cmd商品参照, "cmd商品参照", "商品", "F3"},
                                             {&cmd登録, "cmd登録", "登録", "F5"},
                                             {&cmd削除, "cmd削除", "行削除", "F6"},
                                             {&cmd印刷, "cmd印刷", "印刷", "F7"},
                                             {&cmd詳細, "cmd詳細", "詳細", "F8"},
                                             {&cmdクリア, "cmdクリア", "クリア", "F9"},
                                             {&cmd新規, "cmd新規", "新規"},
                                             {&cmd閉じる, "cmd閉じる", "閉じる", "ESC"}},
                                            &cmdHint));

    // The class filter, the count and the progress of a load or register.
    auto* filter = new ImContainer3D(this);
    filter->setObjectName(s("Cn区分"));
    auto* fl = new QHBoxLayout(filter);
    fl->setContentsMargins(6, 4, 6, 4);
    auto* classLabel = new QLabel(s("商品区分"), filter);
    classLabel->setObjectName(s("Label1"));
    fl->addWidget(classLabel);
    cmb商品区分選択 = new ComboBox(filter);
    cmb商品区分選択->setObjectName(s("cmb商品区分選択"));
    cmb商品区分選択->setMinimumWidth(twipsToPixels(2800, this));
    cmb商品区分選択->setImeMode(ImeMode::On);
    fl->addWidget(cmb商品区分選択);
    auto* countLabel = new QLabel(s("登録数"), filter);
    countLabel->setObjectName(s("Label2"));
    fl->addSpacing(16);
    fl->addWidget(countLabel);
    lbl登録数 = new QLabel(filter);
    lbl登録数->setObjectName(s("lbl登録数"));
    lbl登録数->setMinimumWidth(twipsToPixels(1600, this));
    lbl登録数->setFrameShape(QFrame::StyledPanel);
    lbl登録数->setFrameShadow(QFrame::Sunken);
    lbl登録数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fl->addWidget(lbl登録数);
    fl->addStretch(1);
    Pbar = new QProgressBar(filter);
    Pbar->setObjectName(s("Pbar"));
    Pbar->setRange(0, 100);
    Pbar->setMinimumWidth(twipsToPixels(3000, this));
    Pbar->hide();
    fl->addWidget(Pbar);
    outer->addWidget(filter);

    buildGrid();
    outer->addWidget(Grid商品マスタ, 1);
    buildPanel();
    buildPrintPanel();

    connect(cmd読込, &QPushButton::clicked, this, [this] { cmd読込_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd商品参照, &QPushButton::clicked, this, [this] { Exec商品参照(); });
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { cmd削除_Click(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { focusChanged(o, n); });

    QWidget* order[] = {cmb商品区分選択, Grid商品マスタ, cmd読込, cmdメニュー, cmd商品参照, cmd登録, cmd削除,
                        cmd印刷,         cmd詳細,        cmdクリア, cmd新規,   cmd閉じる,   cmdHint};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

syohin::~syohin()
{
    Grid商品マスタ->setModel(nullptr);
}

void syohin::buildGrid()
{
    vk::grid::Grid* g = Grid商品マスタ = new vk::grid::Grid(this);
    g->setObjectName(s("Grid商品マスタ"));
    DD単位 = new vk::grid::DropDown(g);
    DD単位->setObjectName(s("DD単位"));
    DD商品マスタ区分 = new vk::grid::DropDown(g);
    DD商品マスタ区分->setObjectName(s("DD商品マスタ区分"));

    g->onBeforeColUpdate = [this, g](int col, const QVariant&, bool& cancel) {
        if (col == cチェック || col == c非課税) {
            // Only True and False reach a check cell.
            const QVariant v = g->value(col);
            double n = 0;
            if (!vk::sys::ToNumber(v, &n) || (n != 0 && n != 1 && n != -1)) {
                cancel = true;
                if (g->currentRow() >= 0 && g->currentRow() < dat商品一覧->rows())
                    dat商品一覧->setValue(g->currentRow(), col, 0);
            }
        } else if (col == c単価) {
            double n = 0;
            if (vk::sys::ToNumber(g->value(c単価), &n) && (n > kPriceLimit || n < -kPriceLimit))
                g->setValue(c単価, 0);
        }
    };
    g->onAfterColEdit = [this](int col) { Check商品マスタ行(col); };
    g->onKeyPress = [this, g](int& ascii) {
        if (g->col() == cチェック || g->col() == c非課税) {
            ascii = 0;  // the marks change by clicks only
        } else if (g->col() == c商品名 && ascii == vk::vbKeyReturn) {
            ascii = 0;
            g->setSplit(1);
            g->setCol(c単位);
        }
    };
    g->onRowColChange = [g](int, int) { g->setInputMethod(g->col() == c商品名 || g->col() == c単位); };
}

void syohin::buildPrintPanel()
{
    SelEnt = new ImContainer3D(this);
    SelEnt->setObjectName(s("SelEnt"));
    auto* lay = new QHBoxLayout(SelEnt);
    const QString captions[] = {s("印刷"), s("ﾌﾟﾚﾋﾞｭｰ"), s("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new CmdButton(captions[i], SelEnt);
        b->setObjectName(s("cmd印刷サブ"));
        b->setProperty("index", i);
        b->setMinimumSize(80, 36);
        lay->addWidget(b);
        cmd印刷サブ << b;
        connect(b, &QPushButton::clicked, this, [this, i] { Exec商品リスト印刷(i); });
    }
    SelEnt->adjustSize();
    SelEnt->hide();
}

void syohin::centre(QWidget* panel)
{
    panel->adjustSize();
    const QRect area = Grid商品マスタ->geometry();
    panel->move(area.x() + qMax(0, (area.width() - panel->width()) / 2),
                area.y() + qMax(0, (area.height() - panel->height()) / 3));
    panel->raise();
    panel->show();
}

// ---- opening, keys -----------------------------------------------------------------

void syohin::Form_Load()
{
    Forminit();
    show();
    Clear商品マスタ();
    Read商品マスタ();
}

void syohin::Form_KeyDown(int& keyCode, int)
{
    // The keys run their buttons' steps (also while a button is disabled)
    // and still reach the focused control, except F2, which would start an
    // edit in the grid, and Esc, which closes the screen. While the detail
    // panel is open, F5 and F9 are the panel's register and clear.
    const bool panel = Cn商品詳細->isVisible();
    switch (keyCode) {
    case vk::vbKeyF2: keyCode = 0; cmdメニュー_Click(); break;
    case vk::vbKeyF3: Exec商品参照(); break;
    case vk::vbKeyF5:
        if (panel)
            Entry商品詳細();
        else
            cmd登録_Click();
        break;
    case vk::vbKeyF6: cmd削除_Click(); break;
    case vk::vbKeyF7: cmd印刷_Click(); break;
    case vk::vbKeyF8: cmd詳細_Click(); break;
    case vk::vbKeyF9:
        if (panel)
            Clear商品詳細();
        else
            cmdクリア_Click();
        break;
    case vk::vbKeyEscape:
        keyCode = 0;
        CloseScreen(this);
        break;
    default: break;
    }
}

// ---- buttons ------------------------------------------------------------------------

void syohin::cmd読込_Click()
{
    Read商品マスタ();
}

void syohin::cmdメニュー_Click()
{
    if (vk::Form* f = vk::Forms::load(QStringLiteral("FrmMainMenu"))) {
        f->setWindowStateNormal();
        f->Show();
    }
}

void syohin::cmd登録_Click()
{
    vk::grid::Grid* g = Grid商品マスタ;
    // Nothing listed and nothing typed: there is nothing to register.
    if (dat商品一覧->rows() == 0 && !g->editActive()) {
        cmd読込->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A No, or a failure, keeps the grid as it stands.
    if (Entry商品マスタ(true))
        Read商品マスタ();
}

void syohin::cmd削除_Click()
{
    vk::grid::Grid* g = Grid商品マスタ;
    if (g->currentRow() < 0) {
        cmd読込->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!g->commitEdit())
        return;  // the refused cell has said why
    LineDelete商品マスタ();
    g->setCol(c商品名);
    g->setFocus(Qt::OtherFocusReason);
}

void syohin::cmd印刷_Click()
{
    SelEnt->adjustSize();
    SelEnt->move((width() - SelEnt->width()) / 2, (height() - SelEnt->height()) / 2);
    SelEnt->raise();
    SelEnt->show();
    cmd印刷サブ.first()->setFocus(Qt::OtherFocusReason);
}

void syohin::Exec商品リスト印刷(int index)
{
    SelEnt->hide();
    if (index != 0 && index != 1)
        return;
    // The list prints the grid as it stands, the cell being typed included;
    // a refused cell has said why and nothing is printed.
    if (!Grid商品マスタ->commitEdit())
        return;
    // The header names the class the rows were read under; the filter box
    // may show another by now (a class picked but not read, or the box
    // emptied when the class lists were refilled).
    PrnKubunTitle = listedClass_;
    rpt商品リスト rpt;
    rpt.run();
    if (!rpt.lastError().isEmpty()) {
        vk::dlg::showError(s("商品リストを印刷できませんでした。\n") + rpt.lastError());
        return;
    }
    if (index == 1)
        rpt.preview(this);
    else
        rpt.print(this);
}

void syohin::cmdクリア_Click()
{
    Clear商品マスタ();
    Grid商品マスタ->setFocus(Qt::OtherFocusReason);
}

void syohin::cmd閉じる_Click()
{
    if (vk::Form* hint = vk::Forms::get(QStringLiteral("Hint")))
        vk::Forms::unload(hint);
    CloseScreen(this);
}

// ---- the product lookup ------------------------------------------------------------------

void syohin::Exec商品参照()
{
    lookup::ClsItemFind find;
    if (!find)
        return;  // no lookup library: the button does nothing
    find.setFrmStyle(0);
    find.setSingleChoice(true);
    find.setDecimalMode(JisyaRec.小数使用 == s("単価") || JisyaRec.小数使用 == s("数量＋単価"));
    find.setDataFileName(DataFile);
    find.set("pcアプリモード", s("VOA"));
    find.show();
    find.SetRetVal();
    if (find.singleChoice() && vk::isNullValue(find.itemCode()))
        return;  // closed without a choice: the list stays as it was
    gotoCode(find.singleChoice() ? find.itemCode() : QVariant());
}

void syohin::gotoCode(const QVariant& code)
{
    vk::grid::Grid* g = Grid商品マスタ;
    int row = -1;
    bool isNumber = false;
    const qint64 c = code.toLongLong(&isNumber);
    if (!vk::isNullValue(code) && isNumber) {
        bool ok = false;
        const QVariant rowid = WorkDB.scalar(
            QStringLiteral("select rowid from w商品マスタ where code = ? order by rowid limit 1"), {c}, &ok);
        if (ok)
            row = dat商品一覧->rowOfRowid(rowid);
    }
    // Not listed (or nothing chosen): after the last row.
    g->setCurrentRow(row >= 0 ? row : g->rowCount());
    g->setCol(c商品名);
    g->setFocus(Qt::OtherFocusReason);
}

// ---- the grid's cell rules ------------------------------------------------------------------

void syohin::Check商品マスタ行(int col)
{
    vk::grid::Grid* g = Grid商品マスタ;
    if (g->currentRow() < 0)
        return;
    // A named row without a code takes a free one.
    if (!g->text(c商品名).isEmpty() && vk::nzLong(g->value(cCode)) == 0) {
        if (const qint64 code = NewCode(); code != 0)
            g->setValue(cCode, code);
    }
    switch (col) {
    case c単位:
        if (!g->text(c単位).isEmpty() && AutoEntryコードマスタ(s("単位"), g->text(c単位)))
            Read商品マスタ単位();
        break;
    case c単価:
    case c仕入単価: {
        // Only with a purchase price; a unit price not given counts as 0.
        const QVariant price = g->value(c単価), cost = g->value(c仕入単価);
        vk::Currency p, c;
        if (vk::isNullValue(cost) || !vk::sys::ToNumber(cost, &c))
            break;
        if (!vk::isNullValue(price) && !vk::sys::ToNumber(price, &p))
            break;
        g->setValue(c粗利, store::grossProfit(p, vk::Currency::fromLong(1), c).toDouble());
        break;
    }
    case c商品区分:
        if (!g->text(c商品区分).isEmpty() && AutoEntryコードマスタ(s("商品区分"), g->text(c商品区分)))
            Read商品マスタ商品区分();
        break;
    default: break;
    }
}

// ---- leaving the panel's lists --------------------------------------------------------------

void syohin::focusChanged(QWidget* old, QWidget* now)
{
    // Only moves inside this screen count as leaving a box.
    if (!now || now->window() != this)
        return;
    for (ComboBox* box : {cmb商品区分, cmb単位}) {
        if (!masters::Within(old, box) || masters::Within(now, box) || box->text().isEmpty())
            continue;
        AutoEntryコードマスタ(box == cmb単位 ? s("単位") : s("商品区分"), box->text());
    }
}
