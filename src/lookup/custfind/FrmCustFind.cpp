/*
 * Runs the customer dialog on a scratch table: a search empties the table, has the store copy the
 * matches into it, and refreshes the grid that shows it. Loading opens the connection, binds the
 * grid and clears old rows, in that order; unloading undoes this in reverse. The choice leaves
 * through the global CustRetCode, while the connection and the file paths are shared through the
 * same module.
 */
#include "lookup/custfind/FrmCustFind.h"

#include "lookup/custfind/ModCustFind.h"
#include "platform/sys/Format.h"
#include "store/CustomerStore.h"

#include <QPainter>

namespace custfind {

using namespace vk::input;

namespace {

// The window's client area in twips (1440 to the inch).
constexpr int kClientWidth = 8295;
// The right edge of the list and of the clear button is 8235, which leaves the same margin of 60
// twips as on the left.
constexpr int kClientHeight = 7140;

// The clear button's picture: an emptied page with a cross over it.
QPixmap clearPicture()
{
    QPixmap pm(22, 22);
    // A new pixmap has undefined contents, so it is filled before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 2.5, 13, 17));
    p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(19, 19));
    p.drawLine(QPointF(19, 9), QPointF(9, 19));
    return pm;
}

}  // namespace

FrmCustFind::FrmCustFind(QWidget* parent)
    : lookup::LookupForm(QStringLiteral("FrmCustFind"), QStringLiteral("顧客参照"), kClientWidth, kClientHeight, parent)
{
    buildControls();
}

// After a normal run this is the second unload: dat参照 is null by then and the delete does nothing.
// The grid still exists here, because Qt deletes child widgets only in the base destructor.
FrmCustFind::~FrmCustFind()
{
    Form_Unload();
}

void FrmCustFind::buildControls()
{
    // The kana buttons, left; the commands and their keys under them.
    cmd50 = lookup::MakeKanaButtons(this, lookup::KanaPlacement::OneBlock,
                                    [this](const QString& caption) { ReadSansyo(caption); });
    cmd顧客参照 = makeButton("cmd顧客参照", QStringLiteral("検索"), 60, 4500, 690, 660);
    cmd選択 = makeButton("cmd選択", QStringLiteral("選択"), 780, 4500, 690, 660);
    cmd閉じる = makeButton("cmd閉じる", QStringLiteral("閉じる"), 1500, 4500, 690, 660);
    lblKeys = makeKeyLegend(QStringLiteral(" F5       F10      ESC"), 60, 5220, 2130, 270);

    // The list, right.
    Grid参照 = new vk::grid::Grid(this);
    Grid参照->setObjectName("Grid参照");
    place(Grid参照, 2310, 60, 5925, 5700);
    Grid参照->setAllowUpdate(false);

    // The search boxes under the list, the clear button at their right.
    auto box = [&](ImText*& t, const char* name, ImeMode ime, int left, int top) {
        // The pointer comes in by reference, so this assignment sets the member itself.
        t = new ImText(this);
        t->setObjectName(QString::fromUtf8(name));
        t->setImeMode(ime);
        place(t, left, top, 1740, 380);
    };
    makeLabel(QStringLiteral("電話番号"), 2310, 5900, 1000);
    box(txt電話番号, "txt電話番号", ImeMode::Off, 3340, 5880);
    makeLabel(QStringLiteral("顧客名"), 5190, 5900, 800);
    box(txt顧客名, "txt顧客名", ImeMode::On, 5940, 5880);
    makeLabel(QStringLiteral("ふりがな"), 2310, 6380, 1000);
    box(txtかな, "txtかな", ImeMode::On, 3340, 6360);
    makeLabel(QStringLiteral("住   所"), 5190, 6380, 800);
    box(txt住所1, "txt住所1", ImeMode::On, 5940, 6360);
    cmdクリア = makeButton("cmdクリア", QString(), 7740, 5880, 495, 860);
    cmdクリア->setPicture(clearPicture());

    Msg検索中 = makeBanner(3600, 2400, 3360, 900);
    // Runs once all the widgets exist. The kana buttons are left out, as they take no focus.
    setTabChain({txt電話番号, txt顧客名, txtかな, txt住所1, cmdクリア, cmd顧客参照, cmd選択, cmd閉じる, Grid参照});

    connect(cmd顧客参照, &QPushButton::clicked, this, [this] { Exec顧客検索(); });
    connect(cmd選択, &QPushButton::clicked, this, [this] { Exec顧客選択(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    Grid参照->onDblClick = [this] { Exec顧客選択(); };
}

// ---- load and unload ---------------------------------------------------------------

bool FrmCustFind::Form_Load()
{
    // Must come first: the clearing below can delete the rows of an earlier lookup only over an
    // open connection.
    FormInit();
    Clear顧客参照(true);
    txt電話番号->setFocus();
    return true;
}

void FrmCustFind::Form_Unload()
{
    // The order matters: the grid lets go of the model before it is deleted, and the model goes
    // before the connection it was built on is closed.
    Grid参照->setModel(nullptr);
    delete dat参照;
    CustWorkDB().close();
}

void FrmCustFind::FormInit()
{
    if (!CustWorkDB().openExisting(CustWorkFile.toString()) || !CustWorkDB().hasTable(kLookupTable))
        return;
    dat参照 = new vk::grid::WorkTableModel(CustWorkDB(), kLookupTable, {}, {}, this);
    if (!dat参照->ok()) {
        // The QPointer turns null with the delete, so refreshList sees that there is no table to
        // show.
        delete dat参照;
        return;
    }
    // Binding comes before setColumns, which goes by the grid's column count. The code has to stay
    // the first column, because Exec顧客選択 reads value 0 as the result.
    Grid参照->setModel(dat参照);
    setColumns(Grid参照, {{"code", 800, Qt::AlignRight}, {"顧客名", 2550}, {"住所1", 2550}});
}

// ---- the list ----------------------------------------------------------------------

void FrmCustFind::refreshList()
{
    if (dat参照)
        Grid参照->refresh();
}

// The searches pass false, since they still need the text in the boxes; the load step and the
// clear button pass true.
void FrmCustFind::Clear顧客参照(bool boxesToo)
{
    if (CustWorkDB().isOpen())
        CustWorkDB().exec(QStringLiteral("delete from %1").arg(vk::quoteId(kLookupTable)));
    refreshList();
    if (boxesToo) {
        for (ImText* t : {txtかな, txt住所1, txt電話番号, txt顧客名})
            t->setText(QString());
    }
}

void FrmCustFind::Exec顧客検索()
{
    Clear顧客参照(false);
    // The four texts go in by position: reading, telephone, name, address. Swapping two would
    // still compile but search the wrong fields.
    if (CustWorkDB().isOpen())
        store::CustomerStore::copyMatches(CustWorkDB(), kLookupTable, CustDataFile.toString(),
                                          {txtかな->text(), txt電話番号->text(), txt顧客名->text(), txt住所1->text()});
    // The clearing already refreshed the grid to an empty list, so the copied rows need a refresh
    // of their own.
    refreshList();
}

void FrmCustFind::ReadSansyo(const QString& caption)
{
    {
        // The inner block ends the banner's life before the final refresh. か searches with か, カ
        // and ｶ, whereas a blank button passes an empty list.
        Banner banner(Msg検索中);
        Clear顧客参照(false);
        if (CustWorkDB().isOpen())
            store::CustomerStore::copyKanaMatches(CustWorkDB(), kLookupTable, CustDataFile.toString(),
                                                  lookup::KanaPrefixes(caption));
    }
    refreshList();
}

void FrmCustFind::Exec顧客選択()
{
    // Without a model or a current row the code becomes empty, yet the dialog still closes as
    // accepted; callers must tell a choice by the code. Closing through reject does not touch
    // CustRetCode.
    CustRetCode = Grid参照->model() && Grid参照->currentRow() >= 0 ? Grid参照->value(0).toString().trimmed() : QString();
    accept();
}

void FrmCustFind::cmdクリア_Click()
{
    Clear顧客参照(true);
    txt電話番号->setFocus();
}

// ---- keys ----------------------------------------------------------------------------

void FrmCustFind::Form_KeyDown(int& keyCode, int shift)
{
    // The keys call the same methods as the buttons, so both ways behave alike; other keys pass
    // through with keyCode unchanged.
    switch (keyCode) {
    case vk::vbKeyF5: Exec顧客検索(); break;
    case vk::vbKeyF10: Exec顧客選択(); break;
    case vk::vbKeyEscape: reject(); break;
    default: break;
    }
}

}  // namespace custfind
