/*
 * Searches stored estimates by customer name, period and sort order, and lists them for marking,
 * deleting, opening and printing. A search copies the matching headers from DataDB into the work
 * table w見積一覧 in WorkDB, and the grid shows that table through MitumoriListModel, so marks live in
 * the work table until the next search or clear. Form_Load must build the model and columns before
 * it clears the list. Other screens can hand over a customer and a date in shared variables, which
 * are picked up on activation; the selected estimate number and the print conditions leave the
 * screen the same way.
 */
#include "estimate/MitumoriList.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "estimate/RptEstimateList.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DropDown.h"
#include "platform/sys/Sys.h"
#include "store/CustomerStore.h"
#include "store/EstimateStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<MitumoriList> reg("MitumoriList");

// Grid columns, in the order of the fields of w見積一覧.
enum Col { colCheck = 0, colDate, colNo, colCode, colName, colPerson, colAmount, colRank };

// At most this many estimates are listed.
constexpr int kMaxRows = 1000;

// Sees the key presses of one control before it does; true consumes the key.
class KeyHook : public QObject {
public:
    // The hook is a child of the control it watches, so Qt deletes it together with that control
    // and the creator need not keep the pointer.
    KeyHook(QWidget* w, std::function<bool(QKeyEvent*)> f) : QObject(w), f_(std::move(f))
    {
        w->installEventFilter(this);
    }

protected:
    // Returning the callback's result hands it to Qt's filter chain: true stops the key press
    // before the control sees it. Other event types pass untouched.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            return f_(static_cast<QKeyEvent*>(e));
        return false;
    }

private:
    std::function<bool(QKeyEvent*)> f_;
};

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter; both count.
bool isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// The pictures of the month buttons: a triangle pointing back or forward.
QPixmap arrowPicture(bool back)
{
    // The two triangles mirror each other about x = 10: the tip lies at 4 or 16, the base at 15 or
    // 5. The transparent fill lets the button's own background show around them.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 140));
    QPolygonF tri;
    if (back)
        tri << QPointF(4, 10) << QPointF(15, 3) << QPointF(15, 17);
    else
        tri << QPointF(16, 10) << QPointF(5, 3) << QPointF(5, 17);
    p.drawPolygon(tri);
    return pm;
}

}  // namespace

// ---- the grid's model --------------------------------------------------------------

MitumoriListModel::MitumoriListModel(vk::Database& db, QObject* parent)
    : vk::grid::WorkTableModel(db, QStringLiteral("w見積一覧"), {}, {}, parent)
{
}

// Turns the date column into display text while null and unreadable dates pass through as stored.
// Code in this screen that needs the stored value of a cell calls WorkTableModel::value by its
// qualified name, which bypasses this override.
QVariant MitumoriListModel::value(int row, int col) const
{
    const QVariant v = WorkTableModel::value(row, col);
    if (col != colDate || vk::isNullValue(v))
        return v;
    const QDateTime dt = vk::toDateTime(v);
    if (!dt.isValid())
        return v;
    return vk::sys::FormatDate(dt.date(), dateFormat_);
}

// ---- the screen ----------------------------------------------------------------------

MitumoriList::MitumoriList() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("見積一覧"));
    // Form_KeyDown relies on key preview to serve the function keys while a child control holds
    // the focus.
    setKeyPreview(true);
    resize(920, 640);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // The button bar.
    outer->addWidget(MakeButtonRow(this,
                                   {{&cmdメニュー, "cmdメニュー", QStringLiteral("ﾒﾆｭｰ")},
                                    {&cmd顧客参照, "cmd顧客参照", QStringLiteral("顧客")},
                                    {&cmd削除, "cmd削除", QStringLiteral("削除")},
                                    {&cmd印刷, "cmd印刷", QStringLiteral("印刷")},
                                    {&cmd見積書, "cmd見積書", QStringLiteral("見積書")},
                                    {&cmdクリア, "cmdクリア", QStringLiteral("クリア")},
                                    {&cmd全選択, "cmd全選択", QStringLiteral("全選択")},
                                    {&cmd全解除, "cmd全解除", QStringLiteral("全解除")},
                                    {&cmd閉じる, "cmd閉じる", QStringLiteral("閉じる")}},
                                   64, &cmdHint));

    // The filters: customer name, order, period with the month buttons, search.
    auto* filters = new ImContainer3D(this);
    filters->setObjectName("CnFilter");
    auto* fl = new QHBoxLayout(filters);
    fl->setContentsMargins(6, 4, 6, 4);
    Label8 = new QLabel(QStringLiteral("顧客名"), filters);
    Label8->setObjectName("Label8");
    fl->addWidget(Label8);
    cmb顧客名 = new ComboBox(filters);
    cmb顧客名->setObjectName("cmb顧客名");
    cmb顧客名->setMinimumWidth(twipsToPixels(3000, this));
    fl->addWidget(cmb顧客名, 2);
    Label1 = new QLabel(QStringLiteral("表示順"), filters);
    Label1->setObjectName("Label1");
    fl->addWidget(Label1);
    cmb表示順 = new ComboBox(filters);
    cmb表示順->setObjectName("cmb表示順");
    cmb表示順->setMinimumWidth(twipsToPixels(1400, this));
    fl->addWidget(cmb表示順);

    Cn期間 = new ImContainer3D(filters);
    Cn期間->setObjectName("Cn期間");
    Label9 = new QLabel(QStringLiteral("期間"), Cn期間);
    Label9->setObjectName("Label9");
    txt開始 = new ImDate(Cn期間);
    txt開始->setObjectName("txt開始");
    Lblから = new QLabel(QStringLiteral("～"), Cn期間);
    Lblから->setObjectName("Lblから");
    txt終了 = new ImDate(Cn期間);
    txt終了->setObjectName("txt終了");
    txt終了->setFieldMoves(false);  // Enter, Down and Left are the screen's own
    fl->addWidget(Cn期間);
    cmdMonBef = new CmdButton(QString(), filters);
    cmdMonBef->setObjectName("cmdMonBef");
    cmdMonBef->setPicture(arrowPicture(true));
    fl->addWidget(cmdMonBef);
    cmdMonNext = new CmdButton(QString(), filters);
    cmdMonNext->setObjectName("cmdMonNext");
    cmdMonNext->setPicture(arrowPicture(false));
    fl->addWidget(cmdMonNext);
    cmd読込 = new CmdButton(QStringLiteral("読込"), filters);
    cmd読込->setObjectName("cmd読込");
    cmd読込->setMinimumSize(64, 30);
    fl->addWidget(cmd読込);
    fl->addStretch(1);
    outer->addWidget(filters);

    // The list.
    Grid見積一覧 = new vk::grid::Grid(this);
    Grid見積一覧->setObjectName("Grid見積一覧");
    outer->addWidget(Grid見積一覧, 1);
    // Forminit creates the model when the form loads. Until then handlers must expect null, as
    // onBeforeColUpdate does.
    dat明細 = nullptr;

    Label37 = new KeyLegend({{"F2", QStringLiteral("ﾒﾆｭｰ")},
                             {"F3", QStringLiteral("顧客")},
                             {"F6", QStringLiteral("削除")},
                             {"F7", QStringLiteral("印刷")},
                             {"F8", QStringLiteral("見積書")},
                             {"F9", QStringLiteral("クリア")},
                             {"F11", QStringLiteral("全選択")},
                             {"F12", QStringLiteral("全解除")},
                             {"ESC", QStringLiteral("閉じる")}},
                            this);
    Label37->setObjectName("Label37");
    outer->addWidget(Label37);

    // The print panel over the list, hidden until 印刷 is pressed.
    SelEnt = new ImContainer3D(this);
    SelEnt->setObjectName("SelEnt");
    auto* selLay = new QHBoxLayout(SelEnt);
    const QString subCaptions[] = {QStringLiteral("印刷"), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), QStringLiteral("ｷｬﾝｾﾙ")};
    // The position in the array is the command number: 0 prints, 1 previews and 2 cancels. Each
    // button captures its own i by value, so reordering the captions means changing cmd印刷サブ_Click
    // as well.
    for (int i = 0; i < 3; ++i) {
        auto* b = new CmdButton(subCaptions[i], SelEnt);
        b->setObjectName("cmd印刷サブ");
        b->setProperty("index", i);
        b->setMinimumSize(80, 36);
        selLay->addWidget(b);
        cmd印刷サブ << b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmd印刷サブ_Click(i); });
    }
    // The panel is not part of the outer layout, so it floats over the list and has to be sized
    // here and positioned by hand whenever it is shown.
    SelEnt->adjustSize();
    SelEnt->hide();

    // The notice shown while a month step or a hand-over search runs.
    lblMsg = new ImContainer3D(this);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setBackColor(0xC0FFFF);
    auto* msgLay = new QHBoxLayout(lblMsg);
    msgLay->setContentsMargins(16, 10, 16, 10);
    msgLay->addWidget(new QLabel(QStringLiteral("見積書を読込中です。しばらくお待ちください。"), lblMsg));
    lblMsg->adjustSize();
    lblMsg->hide();

    // Control keys.
    cmb顧客名->setDiscardKeyPress(true);
    cmb顧客名->setImeMode(ImeMode::Off);
    // Enter and Right both go on to the sort order. Setting the code to 0 marks the key as used,
    // so that the box does not act on it as well.
    cmb顧客名->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn || code == vk::vbKeyRight) {
            code = 0;
            cmb表示順->setFocus(Qt::TabFocusReason);
        }
    });
    cmb表示順->setDiscardKeyPress(true);
    cmb表示順->setDiscardDelete(true);
    cmb表示順->setImeMode(ImeMode::Off);
    cmb表示順->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn || code == vk::vbKeyRight) {
            code = 0;
            txt開始->setFocus(Qt::TabFocusReason);
        } else if (code == vk::vbKeyLeft) {
            code = 0;
            cmb顧客名->setFocus(Qt::BacktabFocusReason);
        }
    });
    // Enter, Down and Left are taken from the end date before the box sees them; combinations with
    // Alt or Ctrl are left to it. Enter starts the search, Down goes round to the customer name
    // and Left goes back to the start date.
    new KeyHook(txt終了, [this](QKeyEvent* e) {
        if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (isEnter(e)) {
            txt終了_Enter();
            return true;
        }
        if (e->key() == Qt::Key_Down) {
            cmb顧客名->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (e->key() == Qt::Key_Left) {
            txt開始->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return false;
    });
    // Leaving an empty date box fills it with a default, which also gives the month buttons the
    // two dates they need: monthStep does nothing while either is missing.
    connect(txt開始, &ImDate::focusLeft, this, [this] {
        if (txt開始->isNull())
            txt開始->setDate(Get月初日());
    });
    connect(txt終了, &ImDate::focusLeft, this, [this] {
        if (txt終了->isNull())
            txt終了->setDate(Get月末日());
    });
    // This signal reports focus changes of the whole application, so focusChanged has to sort out
    // the moves that concern this screen. Passing this as context ends the connection when the
    // form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { focusChanged(o, n); });

    // The grid's events.
    Grid見積一覧->onKeyPress = [this](int& ascii) {
        if (Grid見積一覧->col() == colCheck)
            ascii = 0;
    };
    // Guards the mark column: 0, 1 and -1 are accepted. Anything else, such as an empty value, the
    // text x or the number 2, cancels the update and resets the mark to 0 in the model.
    Grid見積一覧->onBeforeColUpdate = [this](int col, const QVariant&, bool& cancel) {
        if (col != colCheck)
            return;
        const QVariant v = Grid見積一覧->value(colCheck);
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || (n != 0 && n != 1 && n != -1)) {
            cancel = true;
            if (dat明細 && Grid見積一覧->currentRow() >= 0)
                dat明細->setValue(Grid見積一覧->currentRow(), colCheck, 0);
        }
    };
    Grid見積一覧->onDblClick = [this] { gridDoubleClick(); };

    // Buttons.
    connect(cmd読込, &QPushButton::clicked, this, [this] { cmd読込_Click(); });
    connect(cmd見積書, &QPushButton::clicked, this, [this] { cmd見積書_Click(); });
    connect(cmd顧客参照, &QPushButton::clicked, this, [this] { cmd顧客参照_Click(); });
    connect(cmdMonBef, &QPushButton::clicked, this, [this] { cmdMonBef_Click(); });
    connect(cmdMonNext, &QPushButton::clicked, this, [this] { cmdMonNext_Click(); });
    connect(cmd全選択, &QPushButton::clicked, this, [this] { cmd全選択_Click(); });
    connect(cmd全解除, &QPushButton::clicked, this, [this] { cmd全解除_Click(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { cmd削除_Click(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });

    // The array is the tab sequence. Each control is linked to the one before it, so the loop
    // starts at 1, and a new control belongs at its place in this list.
    QWidget* order[] = {cmb顧客名, cmb表示順, txt開始, txt終了, cmdMonBef, cmdMonNext, cmd読込,
                        Grid見積一覧, cmdメニュー, cmd顧客参照, cmd削除, cmd印刷, cmd見積書, cmdクリア,
                        cmd全選択, cmd全解除, cmd閉じる, cmdHint};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

MitumoriList::~MitumoriList()
{
    // The grid and the model are both children of the form and are deleted after this body has
    // run. Detaching first keeps the grid from referring to the model while they are torn down.
    Grid見積一覧->setModel(nullptr);
}

// A combo box may pass the focus to its inner line edit, so descendants count as the control. The
// equality test is needed because isAncestorOf is false for the widget itself, and a null widget
// is within nothing.
bool MitumoriList::within(QWidget* w, QWidget* control) const
{
    return w && (w == control || control->isAncestorOf(w));
}

// Gives the sort order its default when the focus leaves that box with nothing chosen. A move
// between the box and its own inner widgets is not a departure.
void MitumoriList::focusChanged(QWidget* old, QWidget* now)
{
    // Only moves inside this screen count as leaving a box.
    if (!now || now->window() != this || !within(old, cmb表示順) || within(now, cmb表示順))
        return;
    if (cmb表示順->text().isEmpty())
        cmb表示順->setText(QStringLiteral("日付順"));
}

// ---- opening ------------------------------------------------------------------------

void MitumoriList::Form_Load()
{
    // The order matters: Forminit attaches the model, and Clear見積一覧 then empties the work table
    // and refreshes the grid that shows it.
    Forminit();
    Clear見積一覧();
}

// Activation rather than loading takes the hand-over, so a list that is already open reacts too.
// Without a pending hand-over this does nothing.
void MitumoriList::Form_Activate()
{
    CheckHandOver();
}

void MitumoriList::Forminit()
{
    // The model is created once; running Forminit again keeps it and just reapplies formats and
    // columns.
    if (!dat明細) {
        dat明細 = new MitumoriListModel(WorkDB, this);
        Grid見積一覧->setModel(dat明細);
    }
    eraForms_ = JisyaRec.年号 == QStringLiteral("和暦");
    // Positions are in twips, with wider boxes for era dates. For western dates the start box
    // begins at 2840 - 60 - 2060 = 720, just after the label's end at 690, and the end box closes
    // at 3180 + 2060 = 5240 inside a panel of 5320. With era dates the same sums give 750 and 5790
    // inside 5910. Change these values together.
    const int panelW = eraForms_ ? 5910 : 5320;
    const int boxW = eraForms_ ? 2325 : 2060;
    const int endLeft = eraForms_ ? 3465 : 3180;
    const int toLeft = eraForms_ ? 3135 : 2840;
    const int boxH = 400;
    const int boxTop = 60;
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    Cn期間->setFixedSize(px(panelW), px(boxTop * 2 + boxH));
    Label9->setGeometry(px(90), px(boxTop), px(600), px(boxH));
    txt開始->setGeometry(px(toLeft - 60 - boxW), px(boxTop), px(boxW), px(boxH));
    Lblから->setGeometry(px(toLeft), px(boxTop), px(endLeft - toLeft), px(boxH));
    Lblから->setAlignment(Qt::AlignCenter);
    txt終了->setGeometry(px(endLeft), px(boxTop), px(boxW), px(boxH));
    for (ImDate* d : {txt開始, txt終了}) {
        if (eraForms_)
            d->setFormats(QStringLiteral("ggg ee年mm月dd日"), QStringLiteral("ggg ee年mm月dd日"),
                          QStringLiteral("ggg ee年 mm月"));
        else
            d->setFormats(QStringLiteral("yyyy年mm月dd日"), QStringLiteral("yyyy年mm月dd日"),
                          QStringLiteral("yyyy年mm月"));
    }
    // The list uses a shorter pattern than the boxes; MitumoriListModel::value applies it when a
    // date cell is read.
    dat明細->setDateFormat(eraForms_ ? QStringLiteral("ee/mm/dd") : QStringLiteral("yy/mm/dd"));

    vk::grid::Grid* g = Grid見積一覧;
    struct ColumnLayout {
        int col;
        const char* caption;
        int width;
        Qt::Alignment align;
    };
    const ColumnLayout columns[] = {
        {colCheck, "", 400, Qt::AlignCenter},
        {colDate, "日　付", 1400, Qt::AlignCenter},
        {colNo, "No.", 1300, Qt::AlignCenter},
        {colName, "顧　客　名", 4400, Qt::AlignLeft | Qt::AlignVCenter},
        {colPerson, "担　当", 1030, Qt::AlignLeft | Qt::AlignVCenter},
        {colAmount, "金　額", 1300, Qt::AlignRight | Qt::AlignVCenter},
        {colRank, "ランク", 900, Qt::AlignCenter},
    };
    for (const ColumnLayout& s : columns) {
        g->setCaption(s.col, QString::fromUtf8(s.caption));
        g->setWidthTwips(s.col, s.width);
        g->setAlignment(s.col, s.align);
        g->setColumnVisible(s.col, true);
        g->setLocked(s.col, s.col != colCheck);  // only the marks can be changed
    }
    // The customer code is a field of the work table and so keeps a column, though the table above
    // leaves it out. Removing the column would shift the numbers of those after it.
    g->setColumnVisible(colCode, false);
    g->setLocked(colCode, true);
    g->setCheckBox(colCheck, true);
    g->setNumberFormat(colAmount, QStringLiteral("#,###"));
    g->refresh();
}

// Brings the filters and the list back to their starting state. A failed delete is reported, but
// the filters are still reset. The dates stay empty until a box is left, a search runs or a
// hand-over sets them.
void MitumoriList::Clear見積一覧()
{
    if (!WorkDB.exec(QStringLiteral("delete from w見積一覧")))
        ReportDbError(QStringLiteral("一覧を消去"), WorkDB);
    Grid見積一覧->refresh();
    txt開始->setNull();
    txt終了->setNull();
    cmb表示順->setItems({QStringLiteral("日付順"), QStringLiteral("ランク順"), QStringLiteral("担当者順")});
    cmb表示順->setText(QString());
    AddCmd顧客名in見積一覧();
}

void MitumoriList::AddCmd顧客名in見積一覧()
{
    bool ok = false;
    const QStringList names = store::CustomerStore(DataDB).names(false, &ok);
    // If the names cannot be read or there are none, the box keeps both its entries and its
    // current text.
    if (!ok || names.isEmpty())
        return;
    cmb顧客名->clearList();
    cmb顧客名->addItems(names);
    cmb顧客名->setText(QString());
}

// ---- the search -------------------------------------------------------------------------

bool MitumoriList::Read見積一覧()
{
    // The current month is the default when both dates are empty. With one date given, the other
    // limit stays unset in the query, so that side of the period is open.
    if (txt開始->isNull() && txt終了->isNull()) {
        txt開始->setDate(Get月初日());
        txt終了->setDate(Get月末日());
    }

    using Query = store::EstimateStore::ListQuery;
    Query q;
    q.customerName = cmb顧客名->text();
    if (!txt開始->isNull())
        q.from = txt開始->date();
    if (!txt終了->isNull())
        q.to = txt終了->date();
    // An empty box or 日付順 matches neither comparison and leaves the query's own default order in
    // place.
    const QString order = cmb表示順->text();
    if (order == QStringLiteral("ランク順"))
        q.order = Query::Order::Rank;
    else if (order == QStringLiteral("担当者順"))
        q.order = Query::Order::Person;
    q.limit = kMaxRows;

    // The found headers replace the list inside SQLite, in one transaction:
    // a search that fails writes nothing of its own, and then the rows of
    // the search before go too, so that nothing is listed that was not read.
    const bool written = store::EstimateStore(DataDB).copyList(q, WorkDB, QStringLiteral("w見積一覧"));
    if (!written) {
        ReportDbError(QStringLiteral("見積書を検索"), WorkDB);
        WorkDB.exec(QStringLiteral("delete from w見積一覧"));
    }
    // The grid is reloaded after success and failure alike, so it shows what the work table now
    // holds. The focus moves to the list if there are rows to select; an empty result still
    // returns true, because the search itself worked.
    Grid見積一覧->refresh();
    if (written && Grid見積一覧->rowCount() > 0) {
        Grid見積一覧->setCurrentRow(0);
        Grid見積一覧->setFocus(Qt::OtherFocusReason);
    }
    return written;
}

void MitumoriList::cmd読込_Click()
{
    Read見積一覧();
}

void MitumoriList::txt終了_Enter()
{
    // Leaving the box reads what was typed; a date the box refuses keeps the
    // focus there (it has said why), and nothing is searched.
    if (!vk::LeaveFocusedControl(cmb顧客名, Qt::TabFocusReason))
        return;
    // The end date is completed before the test below. If the start date is still empty nothing is
    // searched, unlike the 読込 button, which accepts a period with one open side.
    if (txt終了->isNull())
        txt終了->setDate(Get月末日());
    if (!txt開始->isNull() && !txt終了->isNull())
        Read見積一覧();
}

// Centres the notice anew on each call, since the window may have been resized. Events are
// processed before the search because it blocks the interface, and the notice would otherwise not
// be painted in time.
void MitumoriList::searchWithNotice()
{
    lblMsg->move((width() - lblMsg->width()) / 2, (height() - lblMsg->height()) / 2);
    lblMsg->raise();
    lblMsg->show();
    vk::sys::DoEvents();
    Read見積一覧();
    lblMsg->hide();
}

// Shifts the start date by whole months and lets Get期間 derive both limits from the result. The old
// end date is not used, so a period typed by hand, say ten days, is replaced by the derived one.
// Both boxes must be filled.
void MitumoriList::monthStep(int months)
{
    if (txt開始->isNull() || txt終了->isNull())
        return;
    QDate from, to;
    Get期間(Add日付(txt開始->date(), QStringLiteral("m"), months), from, to, 0);
    txt開始->setDate(from);
    txt終了->setDate(to);
    searchWithNotice();
}

// Needs a valid date and a customer code to act. The code merely shows that a hand-over is
// waiting; the search filters by the name, and Get期間 turns the date into the period.
void MitumoriList::CheckHandOver()
{
    if (ListDate.isNull() || !ListDate.isValid() || ListKokyakuCode.isEmpty())
        return;
    QDate from, to;
    Get期間(ListDate, from, to, 0);
    cmb顧客名->setText(ListKokyakuName);
    txt開始->setDate(from);
    txt終了->setDate(to);
    // Consumed before the search, so an activation during it does not repeat it.
    ListKokyakuCode.clear();
    // Cleared along with the code for the same reason: searchWithNotice processes pending events,
    // and one of them could activate the screen again.
    ListDate = QDate();
    searchWithNotice();
}

// ---- marks and delete ---------------------------------------------------------------------

bool MitumoriList::ChkGrid見積一覧()
{
    vk::grid::Grid* g = Grid見積一覧;
    // An empty list, or one without a current row, returns false without a message. The message
    // appears when there are rows but none is marked.
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return false;
    for (int r = 0; r < g->rowCount(); ++r) {
        // The first marked row becomes the current one, so the user sees what the following
        // question is about. One mark is enough to answer true.
        if (vk::isTrue(dat明細->WorkTableModel::value(r, colCheck))) {
            g->setCurrentRow(r);
            return true;
        }
    }
    ShowMsg(QStringLiteral("行指定"), QStringLiteral("指定なし"), QString());
    return false;
}

// An open cell edit is written first; left pending, it could be stored after the update and undo
// it for that row. The statement has no condition, so all rows of the list get the same mark, and
// the refresh brings them into the grid.
void MitumoriList::OnOff見積一覧(bool on)
{
    Grid見積一覧->commitEdit();
    if (!WorkDB.exec(QStringLiteral("update w見積一覧 set チェック = ?"), {on ? 1 : 0}))
        ReportDbError(QStringLiteral("チェックを変更"), WorkDB);
    Grid見積一覧->refresh();
    cmb顧客名->setFocus(Qt::OtherFocusReason);
}

// Runs in fixed steps: store the open edit, require a mark, ask, collect the numbers, delete,
// search again. The commit comes first so that a mark changed just before still counts. False
// means that nothing was deleted.
bool MitumoriList::Delete見積一覧()
{
    Grid見積一覧->commitEdit();
    if (!ChkGrid見積一覧()) {
        cmb顧客名->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票確認2"), QStringLiteral("指定された見積書")))
        return false;

    bool ok = false;
    // The numbers are taken from the work table rather than the grid, so every marked estimate is
    // included, not just the current row.
    const auto marked = WorkDB.rows(QStringLiteral("select 伝票番号 from w見積一覧 where %1 order by rowid").arg(vk::trueCondition(QStringLiteral("チェック"))),
                                    {}, &ok);
    if (!ok) {
        ReportDbError(QStringLiteral("見積書を削除"), WorkDB);
        return false;
    }
    // Lines and tax row, then the header, of every marked estimate: all or none.
    QStringList numbers;
    for (const vk::Row& r : marked)
        numbers << vk::nzText(r.value(0));
    if (!store::EstimateStore(DataDB).remove(numbers)) {
        ReportDbError(QStringLiteral("見積書を削除"), DataDB);
        return false;
    }
    // A new search with the current filters drops the deleted estimates from the list. The focus
    // is then set here because an empty result would not move it to the grid.
    Read見積一覧();
    Grid見積一覧->setFocus(Qt::OtherFocusReason);
    return true;
}

void MitumoriList::cmd削除_Click()
{
    Delete見積一覧();
}

// A double-click elsewhere in a row flips its mark. In the check cell a second flip would undo the
// first: 0 becomes 1 by the click and would be 0 again.
void MitumoriList::gridDoubleClick()
{
    vk::grid::Grid* g = Grid見積一覧;
    const int r = g->currentRow();
    if (r < 0 || r >= g->rowCount())
        return;
    // In the check cell the first click of the double-click has already flipped it.
    if (g->col() == colCheck)
        return;
    const bool on = vk::isTrue(dat明細->WorkTableModel::value(r, colCheck));
    if (!dat明細->setValue(r, colCheck, on ? 0 : 1))
        ReportDbError(QStringLiteral("チェックを変更"), WorkDB);
    g->update();
    // The rows are drawn on the viewports of the views, which an update of the grid widget alone
    // need not repaint. Each split is asked in turn, as it may show the changed mark.
    for (int s = 0; s < g->splitCount(); ++s)
        if (auto* v = g->splitView(s))
            v->viewport()->update();
}

// ---- open, lookup, print ---------------------------------------------------------------------

void MitumoriList::cmd見積書_Click()
{
    vk::grid::Grid* g = Grid見積一覧;
    const int r = g->currentRow();
    if (r < 0 || r >= g->rowCount())
        return;
    const QString no = vk::nzText(dat明細->WorkTableModel::value(r, colNo));
    if (no.isEmpty())
        return;
    // The number is handed over in a shared variable and must be set before the form is loaded and
    // shown, so that it is there when the estimate screen looks for it. If loading gives no form,
    // nothing is shown.
    MitumoriOpenNo = no;
    if (vk::Form* f = vk::Forms::load(QStringLiteral("Mitumori"))) {
        f->setWindowStateNormal();
        f->Show();
    }
}

void MitumoriList::cmd顧客参照_Click()
{
    qint64 code = 0;
    // A lookup that returns false leaves the filters and the focus as they were. A code of 0 means
    // no customer was chosen and returns to the name box.
    if (!LookupCustomerCode(&code))
        return;
    if (code != 0) {
        // Read顧客マスタ works on the shared CurKokyaku record: the code goes in there and the name is
        // read back from it. This sets the filter without starting a search.
        CurKokyaku.code = code;
        Read顧客マスタ(QStringLiteral("code"));
        cmb顧客名->setText(CurKokyaku.顧客名);
        cmb表示順->setFocus(Qt::OtherFocusReason);
    } else {
        cmb顧客名->setFocus(Qt::OtherFocusReason);
    }
}

void MitumoriList::cmd印刷_Click()
{
    // Shows the panel in the middle of the screen and raises it above the grid, which would
    // otherwise cover it. Printing begins when one of its buttons is pressed.
    SelEnt->adjustSize();
    SelEnt->move((width() - SelEnt->width()) / 2, (height() - SelEnt->height()) / 2);
    SelEnt->raise();
    SelEnt->show();
    cmd印刷サブ.first()->setFocus(Qt::OtherFocusReason);
}

void MitumoriList::cmd印刷サブ_Click(int index)
{
    // The panel is hidden first for every button. Cancel, index 2, matches neither branch and so
    // does nothing more.
    SelEnt->hide();
    if (index == 0)
        Prn見積一覧(false);
    else if (index == 1)
        Prn見積一覧(true);
}

void MitumoriList::Prn見積一覧(bool preview)
{
    auto dateText = [](ImDate* box) {
        // Qt's own pattern is used here, where MM is the month and mm would be minutes, unlike the
        // screen formats in Forminit. 5 March 2024 gives 2024/03/05, and an empty box gives empty
        // text.
        return box->isNull() ? QString() : box->date().toString(QStringLiteral("yyyy/MM/dd"));
    };
    // The report conditions travel in shared variables and must be set before run. They come from
    // the filter boxes as they stand now, which may have changed since the list was searched.
    PrnListKokyaku = cmb顧客名->text();
    PrnListFrom = dateText(txt開始);
    PrnListTo = dateText(txt終了);
    rpt見積一覧 rpt;
    rpt.run();
    // Errors are checked between building the report and showing it, so a failed run reaches
    // neither the preview nor the printer.
    if (!rpt.lastError().isEmpty()) {
        vk::dlg::showError(QStringLiteral("見積一覧を印刷できませんでした。\n") + rpt.lastError());
        return;
    }
    if (preview)
        rpt.preview(this);
    else
        rpt.print(this);
}

// ---- keys, clear, menu, close -------------------------------------------------------------------

void MitumoriList::Form_KeyDown(int& keyCode, int shift)
{
    // Each handled key is set to 0 before its command runs, so the focused control does not
    // process it too. Other keys keep their code and go on. The assignments must match the
    // captions in the key legend of the constructor.
    switch (keyCode) {
    case vk::vbKeyF2: keyCode = 0; cmdメニュー_Click(); break;
    case vk::vbKeyF3: keyCode = 0; cmd顧客参照_Click(); break;
    case vk::vbKeyF6: keyCode = 0; cmd削除_Click(); break;
    case vk::vbKeyF7: keyCode = 0; cmd印刷_Click(); break;
    case vk::vbKeyF8: keyCode = 0; cmd見積書_Click(); break;
    case vk::vbKeyF9: keyCode = 0; cmdクリア_Click(); break;
    case vk::vbKeyF11: keyCode = 0; cmd全選択_Click(); break;
    case vk::vbKeyF12: keyCode = 0; cmd全解除_Click(); break;
    case vk::vbKeyEscape:
        keyCode = 0;
        cmd閉じる_Click();
        break;
    default: break;
    }
}

// Resets the filters and empties the list in the work table; the stored estimates are not touched.
void MitumoriList::cmdクリア_Click()
{
    Clear見積一覧();
    cmb顧客名->setFocus(Qt::OtherFocusReason);
}

void MitumoriList::cmdメニュー_Click()
{
    ShowMainMenu();
}

void MitumoriList::cmd閉じる_Click()
{
    CloseScreen(this);
}
