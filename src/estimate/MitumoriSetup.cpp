// The estimate screen: its controls, the load and the one-time set-up, the
// column layout of the line grid and the 100 empty lines.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "platform/sys/Format.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace vk::input;
using vk::grid::DropDown;
using vk::grid::Grid;
using vk::grid::WorkTableModel;

namespace {
// Builds the estimate form in two stages. The constructor creates the controls from top to bottom,
// keeps their pointers in members, then runs the connect and storage steps, which come after the
// controls exist. Form_Load later creates the models on the work file, ties them to the grid and
// its drop-downs, and adapts columns, formats and visible panels to the settings in JisyaRec.
// Unless an estimate number was handed over, it ends with a cleared estimate and a proposed
// number. Positions and sizes are given in twips and converted for this form, so the geometry code
// depends on the form itself.
vk::FormRegistrar<Mitumori> reg("Mitumori");

const QString kCaption = QStringLiteral("見積書     ");
// The longest text a text field of the data file takes (the masters' limit).
constexpr int kTextFieldChars = 255;

// The small arrow pictures of the number buttons and the lookup buttons.
QPixmap arrowPicture(bool left)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    // The right arrow is the left one mirrored inside the 16-pixel square: each x becomes 16 - x,
    // so 11 turns into 5 and the tip moves from 4 to 12, while the y values stay.
    const QPolygonF tri = left ? QPolygonF({QPointF(11, 3), QPointF(11, 13), QPointF(4, 8)})
                               : QPolygonF({QPointF(5, 3), QPointF(5, 13), QPointF(12, 8)});
    p.drawPolygon(tri);
    return pm;
}

QPixmap lensPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    // The circle has its centre at (6, 6) and radius 4. The handle starts at (9, 9), about 4.2
    // from the centre, so with the 2-pixel pen it joins the rim without a gap.
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
    return pm;
}

}  // namespace

// Defined outside the unnamed namespace and therefore with external linkage: code in other units
// that declares it works on this same record, not on a copy per form.
SyohinRec CurSyohin;

// The order of the calls matters. A builder has to run before the line that puts its frame into
// the layout, because the frame pointer is set inside the builder, and the connect calls need the
// finished controls.
Mitumori::Mitumori() : vk::Form(staticFormName())
{
    setWindowTitle(kCaption);
    setKeyPreview(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    auto* page = new QWidget(SSTab1);
    page->setObjectName("SSTab1Page0");
    buildHeader(page);
    SSTab1->addTab(page, QStringLiteral("顧客情報"));
    outer->addWidget(SSTab1);

    buildToolbar();
    outer->addWidget(ImFrame3D12);
    buildGrid();
    // The stretch factor 1 sends spare height to the line grid; the tab, the toolbar and the
    // totals row are added with factor 0 and keep their own height when the window grows.
    outer->addWidget(ImFrame3D13, 1);
    auto* totals = new QWidget(this);
    totals->setObjectName("TotalsRow");
    buildTotals(totals);
    outer->addWidget(totals);

    // The panels are children of the form but join no layout, so they float over the other
    // controls and resizing the window does not move them.
    buildPanels();
    connectCommands();
    connectHeader();
    connectGrid();
    buildStorage();
    // This signal covers the whole application, so the slot also hears focus moves in other
    // windows of the program. With the form as receiver, Qt drops the connection when the form is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, &Mitumori::focusChanged);
    resize(twipsToPixels(13600, this), twipsToPixels(9400, this));
}

// Nothing is deleted by hand: the controls and models made by the builders and Forminit have the
// form or one of its descendants as parent, and Qt deletes children with their parent.
Mitumori::~Mitumori() = default;

// Places the controls at fixed positions instead of using a layout. Coordinates count from the
// parent of a control, so a box inside a frame such as Cn担当 starts near 0 again and moves along
// when Forminit shifts the frame.
void Mitumori::buildHeader(QWidget* page)
{
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel: a width of 900 comes to 60
    // pixels.
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    // The default height of 330 is that of a single-line box. The frames pass 390, which leaves 30
    // above and 30 below a box placed at top 30.
    auto at = [&](QWidget* w, int left, int top, int width, int height = 330) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto label = [&](QWidget* parent, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, parent);
        l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        at(l, left, top, width);
        return l;
    };
    // The pointer is taken by reference, so the call both creates the box and stores it in the
    // form's member; the member must not be used before this call.
    auto text = [&](ImText*& t, const char* name, QWidget* parent, CharSet set, int limit, ImeMode ime) {
        t = new ImText(parent);
        t->setObjectName(QString::fromUtf8(name));
        t->setCharSet(set);
        // The limit counts bytes, not characters, so full-width text reaches it with fewer
        // characters than the number suggests.
        t->setLengthLimit(limit, LengthUnit::Bytes);
        t->setImeMode(ime);
    };
    auto combo = [&](ComboBox*& c, const char* name, QWidget* parent, ImeMode ime) {
        c = new ComboBox(parent);
        c->setObjectName(QString::fromUtf8(name));
        c->setImeMode(ime);
    };
    auto panel = [&](ImContainer3D*& p, const char* name, QWidget* parent) {
        p = new ImContainer3D(parent);
        p->setObjectName(QString::fromUtf8(name));
    };

    // Row 0: number, date, person in charge, rank, quick-list flag.
    label(page, QStringLiteral("伝票番号"), 120, 120, 900);
    // Ten digits at most, which stays well inside the 18 digits that Entry見積書 accepts before it
    // saves.
    text(txt伝票番号, "txt伝票番号", page, CharSet::Digits, 10, ImeMode::Disabled);
    at(txt伝票番号, 1080, 120, 1140);
    cmdMonBef = new CmdButton(QString(), page);
    cmdMonBef->setObjectName("cmdMonBef");
    cmdMonBef->setPicture(arrowPicture(true));
    at(cmdMonBef, 2240, 120, 330);
    cmdMonNext = new CmdButton(QString(), page);
    cmdMonNext->setObjectName("cmdMonNext");
    cmdMonNext->setPicture(arrowPicture(false));
    at(cmdMonNext, 2580, 120, 330);
    panel(ImFrame3D3, "ImFrame3D3", page);
    // The positions of this frame, of the date box and of the two panels to its right are those of
    // the era date. Forminit sets them again, narrower when the year setting is 西暦, so a change
    // here has to be made there too.
    at(ImFrame3D3, 3000, 90, 3075, 390);
    label(ImFrame3D3, QStringLiteral("日付"), 60, 30, 600);
    txt日付 = new ImDate(ImFrame3D3);
    txt日付->setObjectName("txt日付");
    at(txt日付, 660, 30, 2340);
    panel(Cn担当, "Cn担当", page);
    at(Cn担当, 6680, 90, 2200, 390);
    label(Cn担当, QStringLiteral("担当"), 60, 30, 500);
    combo(cmb担当, "cmb担当", Cn担当, ImeMode::On);
    at(cmb担当, 560, 30, 1580);
    panel(Cnランク, "Cnランク", page);
    at(Cnランク, 8950, 90, 1900, 390);
    label(Cnランク, QStringLiteral("ランク"), 60, 30, 640);
    combo(cmbランク, "cmbランク", Cnランク, ImeMode::On);
    at(cmbランク, 700, 30, 1140);
    Chkクイック = new QCheckBox(QStringLiteral("クイック読込"), page);
    Chkクイック->setObjectName("Chkクイック");
    at(Chkクイック, 10950, 120, 1800);

    // Row 1: customer name and honorific; tax handling.
    label(page, QStringLiteral("顧客名"), 120, 560, 900);
    combo(cmb顧客名, "cmb顧客名", page, ImeMode::On);
    at(cmb顧客名, 1080, 560, 4500);
    // The honorific box takes an honorific of five characters (御担当者様)
    // whole; the tax panel stands after it, its spare box narrower.
    combo(cmb敬称, "cmb敬称", page, ImeMode::On);
    at(cmb敬称, 5640, 560, 1700);
    panel(Cn税処理, "Cn税処理", page);
    at(Cn税処理, 7400, 520, 5400, 390);
    label(Cn税処理, QStringLiteral("税処理"), 60, 30, 700);
    combo(cmb税区分, "cmb税区分", Cn税処理, ImeMode::Disabled);
    at(cmb税区分, 760, 30, 1200);
    label(Cn税処理, QStringLiteral("税端数"), 2060, 30, 700);
    combo(cmb税端数, "cmb税端数", Cn税処理, ImeMode::Disabled);
    at(cmb税端数, 2760, 30, 1400);
    combo(cmb税処理, "cmb税処理", Cn税処理, ImeMode::Disabled);
    at(cmb税処理, 4260, 30, 1000);

    // Rows 2 to 5: reading, postal code, addresses, telephone and fax.
    label(page, QStringLiteral("ふりがな"), 120, 980, 900);
    text(txtふりがな, "txtふりがな", page, CharSet::Any, 50, ImeMode::On);
    at(txtふりがな, 1080, 980, 4500);
    label(page, QStringLiteral("郵便番号"), 120, 1400, 900);
    text(txt郵便番号, "txt郵便番号", page, CharSet::HalfWidth, 8, ImeMode::Disabled);
    at(txt郵便番号, 1080, 1400, 1140);
    cmd郵便 = new CmdButton(QString(), page);
    cmd郵便->setObjectName("cmd郵便");
    cmd郵便->setPicture(lensPicture());
    at(cmd郵便, 2240, 1400, 360);
    label(page, QStringLiteral("住所１"), 120, 1820, 900);
    text(txt住所1, "txt住所1", page, CharSet::Any, 60, ImeMode::On);
    at(txt住所1, 1080, 1820, 5600);
    label(page, QStringLiteral("住所２"), 120, 2240, 900);
    text(txt住所2, "txt住所2", page, CharSet::Any, 60, ImeMode::On);
    at(txt住所2, 1080, 2240, 5600);
    label(page, QStringLiteral("電話番号"), 6900, 1400, 900);
    text(txt電話番号, "txt電話番号", page, CharSet::HalfWidth, 14, ImeMode::Disabled);
    at(txt電話番号, 7860, 1400, 2000);
    label(page, QStringLiteral("FAX"), 6900, 1820, 900);
    text(txtFAX, "txtFAX", page, CharSet::HalfWidth, 14, ImeMode::Disabled);
    at(txtFAX, 7860, 1820, 2000);

    // Never shown: the customer code and the time part of the date.
    text(txt顧客コード, "txt顧客コード", this, CharSet::HalfWidth, 10, ImeMode::Disabled);
    // Hidden but in use: putHeader writes the customer code here, and Entry見積書 reads it back as a
    // whole number, taking an empty box as 0.
    txt顧客コード->hide();
    // Whether this box is null decides in documentOnScreen between the current time and the time
    // kept here, so anything that fills it also fixes the time a save stores.
    dt時間 = new ImTime(this);
    dt時間->setObjectName("dt時間");
    dt時間->hide();

    // Fixed geometry gives the page no size of its own, so the minimum has to be stated. The tax
    // panel ends at 7400 + 5400 = 12800 and the second address at 2240 + 330 = 2570, both just
    // inside 12900 by 2700. Widen this when a control moves further out.
    page->setMinimumSize(px(12900), px(2700));

    // Tab order of the header.
    QWidget* order[] = {txt伝票番号, txt日付,  cmb担当,   cmbランク, cmb顧客名, cmb敬称, txtふりがな,
                        txt郵便番号, txt住所1, txt住所2, txt電話番号, txtFAX,    Chkクイック, cmb税区分,
                        cmb税端数,   cmb税処理};
    // Qt links two controls per call, and the chain holds only if the pairs are given in sequence,
    // first to second, then second to third. To change the order, edit the array and not the loop.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Creates the buttons from one table and then builds the key legend from the same table, so the
// position in the table ties a key to its button. The keys here are legend text; this method binds
// none of them.
void Mitumori::buildToolbar()
{
    ImFrame3D12 = new ImContainer3D(this);
    ImFrame3D12->setObjectName("ImFrame3D12");
    auto* v = new QVBoxLayout(ImFrame3D12);
    v->setContentsMargins(4, 2, 4, 4);
    v->setSpacing(1);
    Label37 = new QLabel(ImFrame3D12);
    Label37->setObjectName("Label37");
    v->addWidget(Label37);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    v->addLayout(row);

    struct B {
        // The address of the form's member, so that the loop can store the new button where the
        // rest of the class looks for it.
        CmdButton** b;
        const char* name;
        const char* caption;
        const char* key;
    };
    const B buttons[] = {
        {&cmdメニュー, "cmdメニュー", "ﾒﾆｭｰ", "F2"}, {&cmd商品詳細, "cmd商品詳細", "商品詳細", ""},
        {&cmd支払条件, "cmd支払条件", "支払条件", ""}, {&cmd商品, "cmd商品", "商品", "F3"},
        {&cmd顧客参照, "cmd顧客参照", "顧客", "F4"},   {&cmd登録, "cmd登録", "登録", "F5"},
        {&cmd削除, "cmd削除", "削除", "F6"},           {&cmd一覧, "cmd一覧", "見積一覧", "F7"},
        {&cmdクリア, "cmdクリア", "クリア", "F9"},     {&cmd行削除, "cmd行削除", "行削除", "F11"},
        {&cmd行挿入, "cmd行挿入", "行挿入", "F12"},    {&cmd小計, "cmd小計", "小計", ""},
    };
    // One width for the whole row. The legend below computes its positions from it, so a button
    // with a width of its own inside the table would shift the keys after it.
    const int width = twipsToPixels(840, this);
    QStringList keys;
    for (const B& b : buttons) {
        *b.b = new CmdButton(QString::fromUtf8(b.caption), ImFrame3D12);
        (*b.b)->setObjectName(QString::fromUtf8(b.name));
        (*b.b)->setFixedWidth(width);
        row->addWidget(*b.b);
    }
    cmd小計->setToolTip(QStringLiteral("小計を計算し、明細行のフォーカスがある部分に小計行を挿入します。"));
    // The hint, row mode and close buttons come after the table and have no legend key. Placed
    // behind the others, they leave the slot numbers of the table untouched.
    cmdHint = MakeHintButton(this, ImFrame3D12);
    cmdHint->setText(QStringLiteral("ヒント"));
    cmdHint->setFixedWidth(width);
    row->addWidget(cmdHint);
    cmd行モード = new CmdButton(QStringLiteral("行移動"), ImFrame3D12);
    cmd行モード->setObjectName("cmd行モード");
    cmd行モード->setFixedWidth(width);
    row->addWidget(cmd行モード);
    cmd閉じる = new CmdButton(QStringLiteral("閉じる"), ImFrame3D12);
    cmd閉じる->setObjectName("cmd閉じる");
    cmd閉じる->setFixedWidth(width);
    row->addWidget(cmd閉じる);
    row->addStretch(1);

    // The legend: each key above the button that it runs.
    // Pad with blanks measured on the whole line, so rounding of single
    // advances does not add up along the row.
    const QFontMetrics fm(Label37->font());
    // The blanks are counted for the font the label has at this moment; if the font changes later,
    // the line has to be built again.
    QString line;
    int slot = 0;
    for (const B& b : buttons) {
        const QString key = QString::fromUtf8(b.key);
        if (!key.isEmpty()) {
            // The left edge of the button in this slot plus 2 pixels. With a width of 56 and the
            // spacing of 2, F3 in slot 3 aims at 3 * 58 + 2 = 176.
            const int want = slot * (width + row->spacing()) + 2;
            // Measures with one more blank before adding it, so padding stops at the last blank
            // that still fits. If earlier text already reaches past the target, no blank is added
            // and the key follows directly.
            while (fm.horizontalAdvance(line + QLatin1Char(' ')) <= want)
                line += QLatin1Char(' ');
            line += key;
        }
        // Counts buttons without a key as well; otherwise the keys behind 商品詳細 and 支払条件 would
        // slide to the left.
        ++slot;
    }
    Label37->setText(line);
}

// Creates the grid and its three drop-downs without data. They get their models, columns and
// formats in Forminit, which therefore needs these objects to exist.
void Mitumori::buildGrid()
{
    ImFrame3D13 = new ImContainer3D(this);
    ImFrame3D13->setObjectName("ImFrame3D13");
    auto* lay = new QVBoxLayout(ImFrame3D13);
    lay->setContentsMargins(2, 2, 2, 2);
    Grid明細 = new Grid(ImFrame3D13);
    Grid明細->setObjectName("Grid明細");
    lay->addWidget(Grid明細);
    DD商品名 = new DropDown(Grid明細);
    DD商品名->setObjectName("DD商品名");
    DD単位 = new DropDown(Grid明細);
    DD単位->setObjectName("DD単位");
    DD摘要 = new DropDown(Grid明細);
    DD摘要->setObjectName("DD摘要");
}

void Mitumori::buildTotals(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    cmd粗利表示 = new CmdButton(QString(), parent);
    cmd粗利表示->setObjectName("cmd粗利表示");
    cmd粗利表示->setPicture(arrowPicture(false));
    row->addWidget(cmd粗利表示);
    // With a panel name the caption and number go into a new frame, which Forminit can then hide
    // as a whole; with a null name they go straight into the row and the panel argument is left
    // untouched.
    auto box = [&](ImContainer3D*& panel, const char* panelName, ImNumber*& n, const char* name,
                   const QString& caption) {
        QWidget* host = parent;
        if (panelName) {
            panel = new ImContainer3D(parent);
            panel->setObjectName(QString::fromUtf8(panelName));
            host = panel;
        }
        auto* l = new QHBoxLayout;
        l->setContentsMargins(4, 2, 4, 2);
        l->addWidget(new QLabel(caption, host));
        n = new ImNumber(host);
        n->setObjectName(QString::fromUtf8(name));
        n->setDisplayFormat(QStringLiteral("#,###,###,###"));
        // The range reaches as far below zero as above, so a negative total or profit can be
        // shown.
        n->setRange(-99999999999.0, 99999999999.0);
        // Calculated figures, closed to typing and skipped by the Tab key. documentOnScreen reads
        // these boxes, but Entry見積書 replaces the four amounts with totals computed from the lines
        // it stores.
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        n->setFixedWidth(twipsToPixels(1700, this));
        l->addWidget(n);
        if (panelName) {
            panel->setLayout(l);
            row->addWidget(panel);
        } else {
            row->addLayout(l);
        }
    };
    // Fills the reference parameter for the grand total, which has no frame; it stays null.
    ImContainer3D* none = nullptr;
    box(Cn粗利, "Cn粗利", num粗利計, "num粗利計", QStringLiteral("粗利計"));
    // The stretch keeps the profit at the left edge and pushes the other totals to the right.
    row->addStretch(1);
    box(Cn税抜計, "Cn税抜計", txt税抜計, "txt税抜計", QStringLiteral("税抜計"));
    box(Cn税, "Cn税", txt税計, "txt税計", QStringLiteral("税"));
    box(none, nullptr, txt合計, "txt合計", QStringLiteral("合計"));
}

// Builds the floating panels with fixed geometry. Their place on the form is set later by
// placePanel, so here they get at most a size.
void Mitumori::buildPanels()
{
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    auto at = [&](QWidget* w, int left, int top, int width, int height = 330) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto label = [&](QWidget* parent, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, parent);
        at(l, left, top, width);
    };
    auto combo = [&](ComboBox*& c, const char* name, QWidget* parent, ImeMode ime) {
        c = new ComboBox(parent);
        c->setObjectName(QString::fromUtf8(name));
        c->setImeMode(ime);
    };
    auto button = [&](CmdButton*& b, const char* name, const QString& caption, QWidget* parent) {
        b = new CmdButton(caption, parent);
        b->setObjectName(QString::fromUtf8(name));
    };

    // Conditions.
    Cn見積条件 = new ImContainer3D(this);
    Cn見積条件->setObjectName("Cn見積条件");
    Cn見積条件->resize(px(8400), px(2500));
    imContainer3D2 = new ImContainer3D(Cn見積条件);
    imContainer3D2->setObjectName("imContainer3D2");
    imContainer3D2->setCursor(Qt::PointingHandCursor);
    at(imContainer3D2, 120, 120, 8160, 420);
    label(imContainer3D2, QStringLiteral("件　　名"), 60, 45, 900);
    txt件名 = new ImText(imContainer3D2);
    txt件名->setObjectName("txt件名");
    txt件名->setLengthLimit(60, LengthUnit::Bytes);
    txt件名->setImeMode(ImeMode::On);
    at(txt件名, 1020, 45, 7000);
    label(Cn見積条件, QStringLiteral("納　期"), 180, 660, 900);
    txt納期 = new ImText(Cn見積条件);
    txt納期->setObjectName("txt納期");
    txt納期->setLengthLimit(40, LengthUnit::Bytes);
    txt納期->setImeMode(ImeMode::On);
    txt納期->setFieldMoves(false);
    at(txt納期, 1140, 660, 3000);
    label(Cn見積条件, QStringLiteral("有効期限"), 4300, 660, 900);
    combo(cmb有効期限, "cmb有効期限", Cn見積条件, ImeMode::On);
    at(cmb有効期限, 5260, 660, 3000);
    label(Cn見積条件, QStringLiteral("支払条件"), 180, 1080, 900);
    combo(cmb支払条件, "cmb支払条件", Cn見積条件, ImeMode::On);
    at(cmb支払条件, 1140, 1080, 3000);
    label(Cn見積条件, QStringLiteral("受渡場所"), 4300, 1080, 900);
    combo(cmb受渡場所, "cmb受渡場所", Cn見積条件, ImeMode::On);
    at(cmb受渡場所, 5260, 1080, 3000);
    button(cmd確定, "cmd確定", QStringLiteral("確定"), Cn見積条件);
    at(cmd確定, 4700, 1800, 1100, 420);
    button(cmd条件クリア, "cmd条件クリア", QStringLiteral("クリア"), Cn見積条件);
    at(cmd条件クリア, 5900, 1800, 1100, 420);
    button(CSCmdBtn1, "CSCmdBtn1", QStringLiteral("閉じる"), Cn見積条件);
    at(CSCmdBtn1, 7100, 1800, 1100, 420);
    setTabOrder(txt件名, txt納期);
    setTabOrder(txt納期, cmb有効期限);
    setTabOrder(cmb有効期限, cmb支払条件);
    setTabOrder(cmb支払条件, cmb受渡場所);

    // Registration.
    Cn登録 = new ImContainer3D(this);
    Cn登録->setObjectName("Cn登録");
    Cn登録->resize(px(3900), px(2900));
    label(Cn登録, QStringLiteral("見積書用紙"), 120, 120, 1200);
    combo(cmb見積書用紙, "cmb見積書用紙", Cn登録, ImeMode::Disabled);
    at(cmb見積書用紙, 1320, 120, 2400);
    const char* captions[] = {"登録+印刷", "登録", "ﾌﾟﾚﾋﾞｭｰ", "印刷", "閉じる"};
    for (int i = 0; i < 5; ++i) {
        cmd登録サブ[i] = new CmdButton(QString::fromUtf8(captions[i]), Cn登録);
        cmd登録サブ[i]->setObjectName(QStringLiteral("cmd登録サブ%1").arg(i));
        // The property carries the array position, 0 to 4, so a handler shared by the five buttons
        // can tell which one was pressed.
        cmd登録サブ[i]->setProperty("Index", i);
        // Two columns, filled row by row: i = 3 gives left 120 + 1860 = 1980 and top 600 + 660 =
        // 1260, and i = 4 starts the third row at 120, 1920. That row ends at 2460, inside the
        // panel height of 2900.
        at(cmd登録サブ[i], 120 + (i % 2) * 1860, 600 + (i / 2) * 660, 1780, 540);
    }

    // The product detail panel of the product entry.
    Cn商品詳細 = new ImContainer3D(this);
    Cn商品詳細->setObjectName("Cn商品詳細");
    combo(cmb商品区分, "cmb商品区分", Cn商品詳細, ImeMode::On);
    combo(cmb単位, "cmb単位", Cn商品詳細, ImeMode::On);

    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this the panels would cover the form as soon as it opens.
    for (QWidget* p : {static_cast<QWidget*>(Cn見積条件), static_cast<QWidget*>(Cn登録),
                       static_cast<QWidget*>(Cn商品詳細)})
        p->hide();
}

void Mitumori::placePanel(QWidget* panel, int leftTwips, int topTwips)
{
    panel->move(twipsToPixels(leftTwips, this), twipsToPixels(topTwips, this));
    // Brings the panel in front of its siblings, since it overlaps controls that the layout
    // placed. When several panels are placed in turn, the last one lies on top.
    panel->raise();
}

// ---- load ---------------------------------------------------------------------------

void Mitumori::Form_Load()
{
    // Comes first because it creates the line model and gives it to the grid, which the clearing
    // and reading of an estimate then refresh.
    Forminit();
    SyokeiStyle.backColor = vk::sys::WinColor(0xE0E0E0);
    if (!MitumoriOpenNo.isEmpty())
        return;  // the activation reads the estimate handed over
    // Clears before proposing, the order Entry見積書 also uses after a fresh save. The proposal also
    // records its number as known, so leaving the number box unchanged does not start a read.
    Clear見積書(true);
    Propose伝票番号();
}

// Meant to run once per form: every call creates four new models owned by the form, and earlier
// ones would stay alive until the form is destroyed.
void Mitumori::Forminit()
{
    // Data sources on the work file.
    using Lines = store::EstimateWorkTable;
    // Table, order and fields come from the class that the storage side uses to read and fill the
    // lines, so the grid and a save work on the same rows in the same order.
    dat明細 = new WorkTableModel(WorkDB, Lines::table(), Lines::order(), {}, this);
    dat明細->setFields(Lines::fields());
    dat単位 = new WorkTableModel(WorkDB, QStringLiteral("w見積単位参照"), {}, {}, this);
    dat商品 = new WorkTableModel(WorkDB, QStringLiteral("w見積商品"), {}, {}, this);
    dat摘要 = new WorkTableModel(WorkDB, QStringLiteral("w摘要参照"), {}, {}, this);

    // Panel positions.
    placePanel(Cn見積条件, 540, 600);
    placePanel(Cn登録, 3780, 3540);
    placePanel(Cn商品詳細, 2580, 540);

    // Gross profit.
    cmd粗利表示->setVisible(JisyaRec.粗利表示);
    // The button, this panel and the profit column of the grid follow the same setting; the column
    // is handled by SetGridForm further down.
    Cn粗利->setVisible(JisyaRec.粗利表示);

    // Date display.
    const auto px = [this](int t) { return twipsToPixels(t, this); };
    // Any value other than 西暦 gets the era layout. The western date needs less room: its frame
    // shrinks by 300 twips, and the two panels to the right move left by 320 and 310 to close the
    // gap. Both branches set every position, so neither relies on what the constructor left.
    if (JisyaRec.年号 == QStringLiteral("西暦")) {
        txt日付->resize(px(2055), txt日付->height());
        txt日付->setFormats(QStringLiteral("yyyy年mm月dd日"), QStringLiteral("yyyy年mm月dd日"),
                            QStringLiteral("yyyy年mm月"));
        ImFrame3D3->resize(px(2775), ImFrame3D3->height());
        Cnランク->move(px(8640), Cnランク->y());
        Cn担当->move(px(6360), Cn担当->y());
    } else {
        Cn担当->move(px(6680), Cn担当->y());
        Cnランク->move(px(8950), Cnランク->y());
        txt日付->resize(px(2340), txt日付->height());
        txt日付->setFormats(QStringLiteral("ggg ee年mm月dd日"), QStringLiteral("ggg ee年mm月dd日"),
                            QStringLiteral("ggg ee年 mm月"));
        ImFrame3D3->resize(px(3075), ImFrame3D3->height());
    }

    // The line grid.
    Grid明細->setModel(dat明細);
    // The shown columns form one unbroken range of column numbers, so a column inserted between
    // c商品名 and c備考 appears by itself, and one outside the range stays hidden.
    for (int c = 0; c < kColCount; ++c)
        Grid明細->setColumnVisible(c, c >= c商品名 && c <= c備考);
    Grid明細->setCaption(c商品名, QStringLiteral("商　品　名"));
    Grid明細->setCaption(c数量, QStringLiteral("数　量"));
    Grid明細->setCaption(c単位, QStringLiteral("単位"));
    Grid明細->setCaption(c単価, QStringLiteral("単　価"));
    Grid明細->setCaption(c金額, QStringLiteral("金　額"));
    Grid明細->setCaption(c粗利, QStringLiteral("粗　利"));
    Grid明細->setCaption(c備考, QStringLiteral("摘　要"));
    Grid明細->setCaption(c商品区分, QStringLiteral("商品区分"));
    Grid明細->setAlignment(c商品名, Qt::AlignLeft);
    Grid明細->setAlignment(c数量, Qt::AlignRight);
    Grid明細->setAlignment(c単位, Qt::AlignHCenter);
    Grid明細->setAlignment(c単価, Qt::AlignRight);
    Grid明細->setAlignment(c金額, Qt::AlignRight);
    Grid明細->setAlignment(c粗利, Qt::AlignRight);
    Grid明細->setAlignment(c備考, Qt::AlignLeft);
    // The text columns take what a text field of the masters takes.
    for (int c : {c商品名, c単位, c備考})
        Grid明細->setMaxLength(c, kTextFieldChars);
    // Has to follow the visibility loop above, which sets every column and would undo the choice
    // made here for c粗利.
    SetGridForm(JisyaRec.粗利表示);

    const QString plain = QStringLiteral("#,###");
    const QString standard = QStringLiteral("standard");
    for (int c : {c金額, c粗利, c数量, c単価})
        Grid明細->setNumberFormat(c, plain);
    Grid明細->setNumeric(c仕入単価, true);
    // The four number columns start with the whole-number format, and this setting then changes
    // quantity, unit price or both. Amount and profit are never switched, and any other value
    // leaves all four as they were.
    const QString dec = JisyaRec.小数使用;
    if (dec == QStringLiteral("数量＋単価")) {
        Grid明細->setNumberFormat(c数量, standard);
        Grid明細->setNumberFormat(c単価, standard);
    } else if (dec == QStringLiteral("数量")) {
        Grid明細->setNumberFormat(c数量, standard);
    } else if (dec == QStringLiteral("単価")) {
        Grid明細->setNumberFormat(c単価, standard);
    }

    // Drop-downs.
    DD商品名->setModel(dat商品);
    DD商品名->setListField(QStringLiteral("商品名"));
    // The last two of the seven columns stay hidden from the list; the widths and formats below
    // cover the five that show.
    for (int c = 0; c < 7; ++c)
        DD商品名->setColumnVisible(c, c <= 4);
    DD商品名->setColumnAlignment(0, Qt::AlignLeft);
    DD商品名->setColumnAlignment(1, Qt::AlignHCenter);
    for (int c : {2, 3, 4})
        DD商品名->setColumnAlignment(c, Qt::AlignRight);
    const int ddWidths[] = {4780, 700, 1200, 1200, 1200};
    for (int c = 0; c < 5; ++c)
        DD商品名->setColumnWidth(c, ddWidths[c]);
    for (int c : {4, 3, 2})
        DD商品名->setColumnNumberFormat(c, plain);
    // True when unit prices carry decimals; a setting of 数量 alone leaves them whole. The detail
    // panel then shows 1234.5 as 1,234.50.
    const bool decimalPrices = dec == QStringLiteral("数量＋単価") || dec == QStringLiteral("単価");
    // Must come after the loop that gives columns 2 to 4 the plain format. Column 4 keeps that
    // format under either setting.
    if (decimalPrices) {
        DD商品名->setColumnNumberFormat(3, standard);
        DD商品名->setColumnNumberFormat(2, standard);
    }
    // The product detail panel takes the prices with the decimals the line's
    // unit price shows.
    for (ImNumber* n : {num単価, num仕入単価, num粗利})
        n->setDisplayFormat(decimalPrices ? QStringLiteral("##,###,##0.00") : QStringLiteral("##,###,##0"));
    DD単位->setModel(dat単位);
    DD単位->setListField(QStringLiteral("sname"));
    DD単位->setColumnWidth(0, 1600);
    DD摘要->setModel(dat摘要);
    DD摘要->setListField(QStringLiteral("sname"));
    DD摘要->setColumnWidth(0, 3000);
    Grid明細->setDropDown(c商品名, DD商品名);
    Grid明細->setDropDown(c単位, DD単位);
    Grid明細->setDropDown(c備考, DD摘要);

    // Tax.
    Cn税->setVisible(JisyaRec.税計算);
    Cn税抜計->setVisible(JisyaRec.税計算);
    // Hiding the panel does not empty its boxes: documentOnScreen still takes 税区分 and 税端数 from
    // them, and the totals of a save are computed with those values.
    Cn税処理->setVisible(JisyaRec.税計算);

    // Split 0 holds the product name alone; split 1 scrolls vertically only.
    Grid明細->setFrozenColumns({c商品名});
    Grid明細->setRecordSelectors(false);
    Grid明細->setScrollBars(false, true);
    // The input method opens in the name and unit columns only.
    for (int c = 0; c < kColCount; ++c)
        Grid明細->setIme(c, c == c商品名 || c == c単位 ? 1 : 0);
    Grid明細->setFetchRowStyle(true);
    Grid明細->setAllowRowDrag(true);
    Grid明細->refresh();
}

// Sets the widths for the layout with or without the profit column and shows or hides that column;
// the column order is not touched.
void Mitumori::SetGridForm(bool showProfit)
{
    struct W {
        int name, qty, unit, price, amount, profit, remark;
    };
    // Both layouts fill the same width: 4800 + 1100 + 800 + 1300 + 1300 + 1300 + 2300 = 12900 with
    // profit, and 5700 + 1200 + 800 + 1400 + 1500 + 2300 = 12900 without, as the hidden column
    // takes no room. Keep the sums equal when changing a width.
    const W w = showProfit ? W{4800, 1100, 800, 1300, 1300, 1300, 2300} : W{5700, 1200, 800, 1400, 1500, 1300, 2300};
    Grid明細->setWidthTwips(c商品名, w.name);
    Grid明細->setColumnVisible(c粗利, showProfit);
    Grid明細->setWidthTwips(c数量, w.qty);
    Grid明細->setWidthTwips(c単位, w.unit);
    Grid明細->setWidthTwips(c単価, w.price);
    Grid明細->setWidthTwips(c金額, w.amount);
    Grid明細->setWidthTwips(c粗利, w.profit);
    Grid明細->setWidthTwips(c備考, w.remark);
}

// Gives exactly the result of SetGridForm, so a change to the widths there reaches the callers of
// both.
void Mitumori::SetGridForm2(bool showProfit)
{
    // The kit keeps the split of each column itself.
    SetGridForm(showProfit);
}

// Resets the lines in the work file only; estimates stored in the data file are not touched.
void Mitumori::Clear見積明細()
{
    if (!store::EstimateWorkTable(WorkDB).reset())
        ReportDbError(QStringLiteral("明細行を初期化"), WorkDB);
    // Runs after a failed reset too, so that the grid shows what the work table really holds.
    Grid明細->refresh();
}
