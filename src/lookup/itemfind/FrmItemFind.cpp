/*
 * Runs the modal product search, from opening the data file to handing over the choice. Loading
 * opens the shared connection before anything queries it, then clears the fields and fills the
 * class list. Both kinds of search pass their products through fillStore into the library's row
 * store, which the grid displays and the mark and choice steps read back. The result goes into the
 * library's shared variables, where the calling object picks it up after the dialog has closed.
 * ItemSingle decides which of them are filled and what a double-click does.
 */
#include "lookup/itemfind/FrmItemFind.h"

#include "lookup/itemfind/ModItemFind.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "store/CodeListStore.h"


namespace itemfind {

using namespace vk::input;

namespace {

// The window's client area in twips (1440 to the inch).
constexpr int kClientWidth = 10920;
constexpr int kClientHeight = 6720;

// These captions are also compared in Chg選択モード to find the current mode, so button and test must
// use the same constants, including the wide space in the second.
const QString kSingle = QStringLiteral("単選択");
const QString kMultiple = QStringLiteral("複　数");

// A missing text becomes an empty QVariant, which stays distinct from an empty string in the row.
QVariant textOrNull(const store::Text& t)
{
    return t ? QVariant(*t) : QVariant();
}

QVariant moneyOrNull(const store::Money& m)
{
    return m ? QVariant(m->toDouble()) : QVariant();
}

}  // namespace

FrmItemFind::FrmItemFind(QWidget* parent)
    : lookup::LookupForm(QStringLiteral("FrmItemFind"), QStringLiteral("商品検索"), kClientWidth, kClientHeight, parent)
{
    buildControls();
}

// Inside a destructor the virtual call runs this class's own Form_Unload, so the shared connection
// is closed here too.
FrmItemFind::~FrmItemFind()
{
    Form_Unload();
}

void FrmItemFind::buildControls()
{
    // The kana buttons, upper left.
    cmd50 = lookup::MakeKanaButtons(this, lookup::KanaPlacement::TwoBlocks,
                                    [this](const QString& caption) { ReadSansyo(caption); });

    // Mode, marks and count, upper middle.
    cmd選択モード = makeButton("cmd選択モード", kSingle, 5160, 60, 1380, 560);
    cmdマーク = makeButton("cmdマーク", QStringLiteral("マーク"), 5160, 680, 1380, 560);
    makeLabel(QStringLiteral("商品数"), 5160, 1330, 1380);
    num商品数 = new ImNumber(this);
    num商品数->setObjectName("num商品数");
    num商品数->setRange(0, 99999);
    num商品数->setDisplayFormat(QStringLiteral("#,##0"));
    num商品数->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num商品数->setReadOnly(true);
    num商品数->setFocusPolicy(Qt::NoFocus);
    place(num商品数, 5160, 1680, 1380, 400);

    // The commands with their keys, the class and the name, upper right.
    cmd顧客参照 = makeButton("cmd顧客参照", QStringLiteral("検索"), 6660, 60, 1020, 660);
    cmdクリア = makeButton("cmdクリア", QStringLiteral("クリア"), 7710, 60, 1020, 660);
    cmd選択 = makeButton("cmd選択", QStringLiteral("選択"), 8760, 60, 1020, 660);
    cmd閉じる = makeButton("cmd閉じる", QStringLiteral("閉じる"), 9810, 60, 1020, 660);
    lblKeys = makeKeyLegend(QStringLiteral("   F5           F9           F10         ESC"), 6660, 750, 4170, 270);
    makeLabel(QStringLiteral("商品区分"), 6660, 1170, 1000);
    cmb商品区分 = new ComboBox(this);
    cmb商品区分->setObjectName("cmb商品区分");
    cmb商品区分->setDiscardKeyPress(true);  // a class is picked from the list only
    cmb商品区分->setMaxVisibleItems(20);
    place(cmb商品区分, 7710, 1140, 3120, 380);
    makeLabel(QStringLiteral("品 　　名"), 6660, 1680, 1000);
    txt商品名 = new ImText(this);
    txt商品名->setObjectName("txt商品名");
    txt商品名->setImeMode(ImeMode::On);
    place(txt商品名, 7710, 1650, 3120, 380);

    // The grid, lower part over the full width.
    TDBGrid = new vk::grid::Grid(this);
    TDBGrid->setObjectName("TDBGrid");
    place(TDBGrid, 60, 2280, 10800, 4380);
    // The store outlives the dialog and may still hold an earlier dialog's rows; Form_Load clears
    // them.
    TDBGrid->setModel(&ItemGridStore());
    TDBGrid->setAllowUpdate(false);
    // The columns must stand in the order of ItemColumn, since the same numbers index these
    // columns and the store's cells.
    setColumns(TDBGrid, {{"チェック", 720, Qt::AlignCenter},
                         {"code", 720, Qt::AlignRight},
                         {"品　　　名", 2950},
                         {"商品区分", 1200},
                         {"単位", 600},
                         {"単　価", 1150, Qt::AlignRight},
                         {"仕入単価", 1150, Qt::AlignRight},
                         {"粗　利", 1150, Qt::AlignRight},
                         {"非課税", 640, Qt::AlignCenter},
                         {"ふりがな", 1200}});
    TDBGrid->setCheckBox(cチェック, true);
    TDBGrid->setCheckBox(c非課税, true);
    // The reading is hidden but stays in the row, because Exec商品選択 returns it with the product.
    TDBGrid->setColumnVisible(cふりがな, false);

    Msg検索中 = makeBanner(3780, 3660, 3360, 900);
    setTabChain({txt商品名, cmb商品区分, cmd顧客参照, cmdクリア, cmd選択, cmd閉じる, cmd選択モード, cmdマーク, TDBGrid});

    connect(cmd顧客参照, &QPushButton::clicked, this, [this] {
        ReadData商品参照();
        TDBGrid->setFocus();
    });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { Clear商品検索(); });
    connect(cmd選択, &QPushButton::clicked, this, [this] { Exec商品選択(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    connect(cmd選択モード, &QPushButton::clicked, this, [this] { Chg選択モード(); });
    connect(cmdマーク, &QPushButton::clicked, this, [this] { Get商品チェックマーク(); });
    TDBGrid->onDblClick = [this] { TDBGrid_DblClick(); };

}

// ---- load and unload ---------------------------------------------------------------

bool FrmItemFind::Form_Load()
{
    // This touches controls only, so it can run before the data file is open.
    FormInit();
    if (!ItemDataDB().openExisting(ItemDataFile.toString()))
        return false;
    Clear商品検索();
    Read商品区分();
    txt商品名->setFocus();
    return true;
}

void FrmItemFind::Form_Unload()
{
    ItemDataDB().close();
}

void FrmItemFind::FormInit()
{
    num商品数->setValue(QVariant());
    cmd選択モード->setText(ItemSingle ? kSingle : kMultiple);
    const QString format = ItemDecimal ? QStringLiteral("standard") : QStringLiteral("#,###");
    for (int c : {c単価, c仕入単価, c粗利})
        TDBGrid->setNumberFormat(c, format);
}

// ---- the grid ----------------------------------------------------------------------

void FrmItemFind::InitGrid()
{
    // fillStore sets the count to 0, so the count must be emptied after it. An empty box means
    // nothing has been searched, while 0 means a search found nothing.
    fillStore({});
    num商品数->setValue(QVariant());
}

void FrmItemFind::fillStore(const QVector<store::Product>& products)
{
    QVector<vk::Row> rows;
    rows.reserve(products.size() + 1);
    // Cells follow ItemColumn. The check flag starts false, so a new search drops earlier marks.
    for (const store::Product& p : products)
        rows.push_back({false, p.code, textOrNull(p.商品名), textOrNull(p.商品区分), textOrNull(p.単位),
                        moneyOrNull(p.単価), moneyOrNull(p.仕入単価), moneyOrNull(p.粗利), p.非課税,
                        textOrNull(p.ふりがな)});
    // Three products give four rows, but the count below shows 3.
    ItemGridStore().setRows(rows, 1);  // the blank row after them
    TDBGrid->rebind();
    num商品数->setValue(qlonglong(products.size()));
}

void FrmItemFind::Clear商品検索()
{
    InitGrid();
    ItemMarkCnt = 0;
    txt商品名->setText(QString());
    cmb商品区分->setText(QString());
    ItemCodes.clear();
}

void FrmItemFind::Read商品区分()
{
    cmb商品区分->clearList();
    bool ok = false;
    const QStringList names =
        store::CodeListStore(ItemDataDB()).names(QStringLiteral("商品区分"), store::CodeListStore::Order::Code, &ok);
    // If the names cannot be read, the list stays empty and the dialog still opens.
    if (ok)
        cmb商品区分->addItems(names);
    cmb商品区分->setText(QString());
}

void FrmItemFind::ReadData商品参照()
{
    InitGrid();
    // A search that fails lists nothing.
    fillStore(store::ProductStore(ItemDataDB()).search(txt商品名->text(), cmb商品区分->text(), kItemRowsMax));
}

void FrmItemFind::ReadSansyo(const QString& caption)
{
    // The banner object lives until the method returns, so it spans both the query and the filling
    // of the grid.
    Banner banner(Msg検索中);
    InitGrid();
    // The kana search is narrowed by the class box but ignores the name box.
    fillStore(store::ProductStore(ItemDataDB())
                  .searchKana(lookup::KanaPrefixes(caption), cmb商品区分->text(), kItemRowsMax));
}

// ---- marks and the choice ------------------------------------------------------------

void FrmItemFind::Get商品チェックマーク()
{
    // This replaces the product count in the box with the number of marks. It does not touch
    // ItemMarkCnt; Exec商品選択 counts again for the result.
    int marked = 0;
    const vk::grid::ArrayModel& rows = ItemGridStore();
    for (int r = 0; r < rows.rows(); ++r)
        if (vk::isTrue(rows.cell(r, cチェック)))
            ++marked;
    num商品数->setValue(marked);
}

void FrmItemFind::Exec商品選択()
{
    if (ItemSingle) {
        const int r = TDBGrid->currentRow();
        const vk::grid::ArrayModel& rows = ItemGridStore();
        // Resetting first leaves the code Null when the grid has no current row, which SetRetVal
        // reports as no product chosen.
        ItemChosen = {};
        if (r >= 0 && r < rows.rows()) {
            ItemChosen.code = rows.cell(r, cCode);
            ItemChosen.商品名 = rows.cell(r, c商品名);
            ItemChosen.商品区分 = rows.cell(r, c商品区分);
            ItemChosen.単位 = rows.cell(r, c単位);
            ItemChosen.単価 = vk::Currency::fromVariant(rows.cell(r, c単価));
            ItemChosen.仕入単価 = vk::Currency::fromVariant(rows.cell(r, c仕入単価));
            ItemChosen.粗利 = vk::Currency::fromVariant(rows.cell(r, c粗利));
            ItemChosen.非課税 = vk::isTrue(rows.cell(r, c非課税));
            ItemChosen.ふりがな = rows.cell(r, cふりがな);
        }
    } else {
        // Marked codes 12 and 34 give "12,34," and a count of 2. With no marks the dialog still
        // accepts, with an empty text and 0.
        ItemCodes.clear();
        int marked = 0;
        const vk::grid::ArrayModel& rows = ItemGridStore();
        for (int r = 0; r < rows.rows(); ++r) {
            if (!vk::isTrue(rows.cell(r, cチェック)))
                continue;
            ItemCodes += rows.cell(r, cCode).toString() + QLatin1Char(',');
            ++marked;
        }
        ItemMarkCnt = marked;
    }
    accept();
}

// Marks already set stay in the rows when the mode changes; a single choice ignores them.
void FrmItemFind::Chg選択モード()
{
    if (cmd選択モード->text() == kSingle) {
        cmd選択モード->setText(kMultiple);
        ItemSingle = false;
    } else if (cmd選択モード->text() == kMultiple) {
        cmd選択モード->setText(kSingle);
        ItemSingle = true;
    }
}

void FrmItemFind::TDBGrid_DblClick()
{
    if (ItemSingle) {
        Exec商品選択();
        return;
    }
    // The grid does not allow editing, so the mark is toggled in the store instead.
    const int r = TDBGrid->currentRow();
    if (r < 0 || r >= ItemGridStore().rows())
        return;
    ItemGridStore().setValue(r, cチェック, !vk::isTrue(ItemGridStore().cell(r, cチェック)));
}

void FrmItemFind::cmd閉じる_Click()
{
    // Clearing the code is enough for a single choice, because SetRetVal tests it before copying
    // the other fields.
    ItemChosen.code = QVariant();
    // The qualified call is needed: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void FrmItemFind::reject()
{
    cmd閉じる_Click();
}

// ---- keys ----------------------------------------------------------------------------

void FrmItemFind::Form_KeyDown(int& keyCode, int shift)
{
    switch (keyCode) {
    case vk::vbKeyF5:
        ReadData商品参照();
        TDBGrid->setFocus();
        break;
    case vk::vbKeyF9: Clear商品検索(); break;
    case vk::vbKeyF10: Exec商品選択(); break;
    case vk::vbKeyEscape: cmd閉じる_Click(); break;
    default: break;
    }
}

}  // namespace itemfind
