/*
 * Edits the named entries of one category at a time in a grid of 99 fixed lines. Reading copies
 * the stored entries from DataDB into a work table in WorkDB, the grid edits that table, and
 * registering or deleting writes all its lines back. loaded_ names the category the lines belong
 * to and is empty when they belong to none; dirty_ tells of unsaved names or places. syncCategory
 * brings the lines into step with the category box and must run before a save, since the save goes
 * to loaded_ and not to the box.
 */
#include "masters/codemaster/CodeMaster.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "masters/MasterParts.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Sys.h"
#include "store/CodeListStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

using namespace vk::input;

namespace {
vk::FormRegistrar<CodeMaster> reg("CodeMaster");

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The codes run from 01 to 99, one line each.
constexpr int kLines = 99;
constexpr qint64 kNoPlace = 99;  // 表示順 of an entry without a particular place

}  // namespace

// The order here is the order in the box; opening and clearing the screen select the first one.
QStringList CodeMaster::Categories()
{
    return {s("単位"),     s("担当"), s("敬称"),     s("摘要"),     s("顧客区分"),
            s("商品区分"), s("ランク"), s("支払条件"), s("有効期限"), s("受渡場所")};
}

CodeMaster::CodeMaster() : vk::Form(staticFormName())
{
    setWindowTitle(s("コード表"));
    setKeyPreview(true);
    resize(500, 640);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(masters::MakeButtonBar(this,
                                            {{&cmdメニュー, "cmdメニュー", "ﾒﾆｭｰ", "F2"},
                                             {&cmd登録, "cmd登録", "登録", "F5"},
                                             {&cmd削除, "cmd削除", "行削除", "F6"},
                                             {&cmdクリア, "cmdクリア", "クリア", "F9"},
                                             {&cmd閉じる, "cmd閉じる", "閉じる", "ESC"}},
                                            &cmdHint));

    auto* head = new ImContainer3D(this);
    head->setObjectName(s("Cn区分"));
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(6, 4, 6, 4);
    auto* label = new QLabel(s("区分"), head);
    label->setObjectName(s("Label1"));
    hl->addWidget(label);
    cmb区分 = new ComboBox(head);
    cmb区分->setObjectName(s("cmb区分"));
    cmb区分->setMinimumWidth(twipsToPixels(2400, this));
    cmb区分->setMaxVisibleItems(10);
    // A category is only picked from the list.
    cmb区分->setDiscardKeyPress(true);
    cmb区分->setDiscardDelete(true);
    cmb区分->setImeMode(ImeMode::Disabled);
    hl->addWidget(cmb区分);
    cmd読込 = new CmdButton(s("読込"), head);
    cmd読込->setObjectName(s("cmd読込"));
    cmd読込->setMinimumSize(64, 30);
    hl->addWidget(cmd読込);
    hl->addStretch(1);
    outer->addWidget(head);

    Gridコードマスタ = new vk::grid::Grid(this);
    Gridコードマスタ->setObjectName(s("Gridコードマスタ"));
    outer->addWidget(Gridコードマスタ, 1);

    vk::grid::Grid* g = Gridコードマスタ;
    g->onClick = [this, g] {
        // A click anywhere on a line marks it or takes its mark away (the
        // check cell itself has toggled already).
        if (g->col() != cチェック)
            g->toggleCheck(cチェック);
    };
    g->onBeforeColUpdate = [this, g](int col, const QVariant&, bool& cancel) {
        if (col == cチェック) {
            double n = 0;
            // A mark is 0, 1 or -1. Anything else is refused and the stored mark is set to 0,
            // provided there is a current line.
            if (!vk::sys::ToNumber(g->value(col), &n) || (n != 0 && n != 1 && n != -1)) {
                cancel = true;
                if (g->currentRow() >= 0)
                    datコードマスタ->setValue(g->currentRow(), col, 0);
            }
        } else if (col == c表示順) {
            // An empty place is no particular place; a place is a whole number
            // from 0 to 32767. Anything else is refused, never stored as
            // another place: a text is refused by the grid as not a number,
            // a number out of that range here.
            const QVariant v = g->value(col);
            double n = 0;
            // A blank place becomes 99. Of typed numbers, 12 is kept, while 1.5, -1 and 40000 are
            // refused with the message below.
            if (vk::isNullValue(v) || g->editText().trimmed().isEmpty()) {
                g->setValue(col, kNoPlace);
            } else if (!vk::sys::ToNumber(v, &n)) {
                cancel = true;
            } else if (n != std::floor(n) || n < 0 || n > 32767) {
                cancel = true;
                ShowMsg(s("入力"), s("範囲外"), s("表示順"));
            }
        }
    };
    g->onAfterColUpdate = [this](int col) {
        // Marks do not count as changes, because they are never stored in the category.
        if (col == cSname || col == c表示順)
            dirty_ = true;
    };
    g->onKeyDown = [this, g](int& code, int) {
        if (code != vk::vbKeyReturn || g->col() != cSname)
            return;
        // Return in the name column is used up here. It moves to the name on the next line, but
        // only if the current cell could be committed; a refused value keeps the cursor where it
        // is.
        code = 0;
        if (g->eof())
            return;
        if (g->commitEdit() && g->moveNext())
            g->setCol(cSname);
    };
    g->onKeyPress = [g](int& ascii) {
        // Clearing the character drops the typed key, so a code cannot be overtyped.
        if (g->col() == cCode)
            ascii = 0;
    };
    g->onRowColChange = [g](int, int) { g->setInputMethod(g->col() == cSname); };
    // Without this, text still being edited would not be in the work table when another control
    // acts on it.
    g->onLostFocus = [g] { g->commitEdit(); };

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { cmd削除_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd読込, &QPushButton::clicked, this, [this] { cmd読込_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    // The signal reports focus changes of the whole application, so the handler has to pick out
    // those of this screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { focusChanged(o, n); });

    QWidget* order[] = {cmb区分, cmd読込, Gridコードマスタ, cmdメニュー, cmd登録, cmd削除, cmdクリア, cmd閉じる, cmdHint};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

CodeMaster::~CodeMaster()
{
    // Grid and model are both children of the form. Detaching the model first keeps the grid from
    // using it while the children are being destroyed.
    Gridコードマスタ->setModel(nullptr);
}

// ---- opening ---------------------------------------------------------------------------

void CodeMaster::Form_Load()
{
    show();
    // Forminit creates the model and fills the box, so it has to come before the lines are cleared
    // and the first category is chosen.
    Forminit();
    Clearコード明細();
    cmb区分->setCurrentIndex(0);
    Readコードマスタ();
}

void CodeMaster::Forminit()
{
    vk::grid::Grid* g = Gridコードマスタ;
    // The model is made once; a later call keeps it and sets the columns again.
    if (!datコードマスタ) {
        datコードマスタ = new vk::grid::WorkTableModel(WorkDB, s("wコードマスタ"), s("order by 行番号"), {}, this);
        // The column constants address the grid by position, so they and this field order must
        // agree.
        datコードマスタ->setFields({s("行番号"), s("チェック"), s("code"), s("sname"), s("表示順")});
        g->setModel(datコードマスタ);
    }
    g->setCaption(c行番号, s("行番号"));
    g->setColumnVisible(c行番号, false);
    g->setLocked(c行番号, true);
    g->setCaption(cチェック, QString());
    g->setCheckBox(cチェック, true);
    g->setWidthTwips(cチェック, 360);
    g->setAlignment(cチェック, Qt::AlignCenter);
    g->setCaption(cCode, s("code"));
    g->setColumnVisible(cCode, false);
    g->setLocked(cCode, true);
    g->setCaption(cSname, s("名　　　称"));
    g->setWidthTwips(cSname, 4200);
    g->setMaxLength(cSname, 255);
    g->setCaption(c表示順, s("表示順"));
    g->setWidthTwips(c表示順, 900);
    g->setAlignment(c表示順, Qt::AlignRight | Qt::AlignVCenter);
    g->setNumeric(c表示順, true);
    g->setRecordSelectors(true);
    g->refresh();

    cmb区分->setItems(Categories());
}

// ---- the lines -------------------------------------------------------------------------

void CodeMaster::Clearコード明細()
{
    // An edit in progress belongs to the old lines and must not be written into the new ones.
    Gridコードマスタ->cancelEdit();
    QVector<vk::Row> rows;
    rows.reserve(kLines);
    // Codes are padded to two digits, 01 to 99, because reading finds a line by comparing its
    // code. Each line starts without a name, unmarked and with place 99.
    for (int n = 1; n <= kLines; ++n)
        rows.push_back({QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), 0, kNoPlace});
    {
        vk::Transaction tx(WorkDB);
        if (!(tx.ok() && WorkDB.exec(s("delete from wコードマスタ")) &&
              vk::insertRows(WorkDB, s("wコードマスタ"), {s("code"), s("チェック"), s("表示順")}, rows) && tx.commit()))
            ReportDbError(s("コード表の明細を作成"), WorkDB);
    }
    Gridコードマスタ->refresh();
    // With loaded_ empty, registering and deleting refuse to write, so blank lines cannot replace
    // a stored category.
    loaded_.clear();
    dirty_ = false;
}

void CodeMaster::Readコードマスタ()
{
    const QString kcode = cmb区分->text();
    Clearコード明細();
    if (kcode.isEmpty()) {
        cmb区分->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool ok = false;
    const QVector<store::CodeEntry> entries = store::CodeListStore(DataDB).category(kcode, &ok);
    if (!ok) {
        // The lines were cleared above and loaded_ is still empty, so a failed read cannot lead to
        // a save over the stored entries.
        ReportDbError(s("コード表を読込"), DataDB);
        return;
    }
    // Line n holds code n; a stored code without a line is passed over, and
    // of a code stored twice the later entry (by 表示順, code) wins.
    {
        vk::Transaction tx(WorkDB);
        vk::Statement put(WorkDB, s("update wコードマスタ set sname = ?, 表示順 = ? where code = ?"));
        ok = tx.ok();
        for (const store::CodeEntry& e : entries) {
            if (!ok)
                break;
            // A missing place and a place of 0 both become 99; a place of 5 stays 5.
            const qint64 place = e.表示順.value_or(0) == 0 ? kNoPlace : *e.表示順;
            ok = put.exec({store::bindText(e.sname), place, e.code});
        }
        ok = ok && tx.commit();
    }
    Gridコードマスタ->refresh();
    // The work table may not hold the category's entries now, so the lines are cleared again and
    // stay without a category.
    if (!ok) {
        ReportDbError(s("コード表の明細を作成"), WorkDB);
        Clearコード明細();
        return;
    }
    // Set only after the commit, since from here on a save replaces this category.
    loaded_ = kcode;
    dirty_ = false;
    if (!entries.isEmpty()) {
        Gridコードマスタ->setFirstRow(0);
        Gridコードマスタ->setCurrentCell(0, cSname);
        Gridコードマスタ->setFocus(Qt::OtherFocusReason);
    }
}

// Returns false only when the user keeps the unsaved lines; the box then goes back to the loaded
// category. True does not promise that the read worked: after a failed one loaded_ is empty.
bool CodeMaster::syncCategory()
{
    const QString shown = cmb区分->text();
    // syncing_ stops a second entry. The question and the focus moves below can set off
    // focusChanged, which calls this method again.
    if (shown == loaded_ || syncing_)
        return true;
    syncing_ = true;
    // The commit comes before the test of dirty_, because committing a changed cell is what sets
    // it.
    Gridコードマスタ->commitEdit();
    // Unsaved lines of one category never go under another: they are
    // dropped only when the user agrees.
    if (dirty_ && !ShowMsg(s("クリア"), s("確認"), QString())) {
        cmb区分->setText(loaded_);
        syncing_ = false;
        return false;
    }
    Readコードマスタ();
    syncing_ = false;
    return true;
}

bool CodeMaster::saveLines(bool freeMarked)
{
    bool ok = false;
    const QVector<vk::Row> rows = WorkDB.rows(s("select code, sname, 表示順, チェック from wコードマスタ order by 行番号"),
                                              {}, &ok);
    // Stopping here matters, because an empty result would otherwise replace the whole category.
    if (!ok) {
        ReportDbError(s("コード表の明細を読込"), WorkDB);
        return false;
    }
    QVector<store::CodeEntry> entries;
    entries.reserve(rows.size());
    for (const vk::Row& r : rows) {
        store::CodeEntry e;
        e.code = vk::nzText(r.value(0));
        e.sname = freeMarked && vk::isTrue(r.value(3)) ? store::Text() : store::textOf(r.value(1));
        if (e.sname && e.sname->isEmpty())
            e.sname.reset();  // an emptied name frees the entry
        e.表示順 = store::wholeOf(r.value(2));
        entries.push_back(e);
    }
    if (!store::CodeListStore(DataDB).replaceCategory(loaded_, entries)) {
        ReportDbError(s("コード表を登録"), DataDB);
        return false;
    }
    return true;
}

// Saves the lines and then clears them. With confirm false it neither asks nor reports success,
// and it returns false if no category is loaded.
bool CodeMaster::Entryコードマスタ(bool confirm)
{
    // A cell whose value was refused is never saved as another value: the
    // refusal has been shown, the cell keeps the focus.
    if (!Gridコードマスタ->commitEdit())
        return false;
    if (confirm) {
        if (cmb区分->text().isEmpty() || loaded_.isEmpty()) {
            ShowMsg(s("入力"), s("区分なし"), QString());
            cmb区分->setFocus(Qt::OtherFocusReason);
            return false;
        }
        bool ok = false;
        // At least one name is needed before registering goes on.
        const QVariant named = WorkDB.scalar(
            s("select 1 from wコードマスタ where sname is not null and sname <> '' limit 1"), {}, &ok);
        Gridコードマスタ->moveFirst();
        if (!ok || vk::isNullValue(named))
            return false;  // nothing to register: a category is emptied only by row delete
        if (!ShowMsg(s("登録"), s("確認"), loaded_))
            return false;
    } else if (loaded_.isEmpty()) {
        return false;
    }
    if (!saveLines(false))
        return false;
    if (confirm)
        ShowMsg(s("登録"), s("完了"), QString());
    // This also empties loaded_, while the box keeps its category. Leaving the box then reads the
    // saved entries afresh.
    Clearコード明細();
    cmb区分->setFocus(Qt::OtherFocusReason);
    return true;
}

void CodeMaster::Deleteコードマスタ()
{
    // The mark being edited has to be in the work table before the query looks for marks.
    if (!Gridコードマスタ->commitEdit())
        return;
    bool ok = false;
    const QVariant marked =
        WorkDB.scalar(s("select 1 from wコードマスタ where %1 limit 1").arg(vk::trueCondition(s("チェック"))), {}, &ok);
    Gridコードマスタ->moveFirst();
    // Without a marked line or a loaded category there is nothing to delete, and the user is not
    // asked.
    if (!ok || vk::isNullValue(marked) || loaded_.isEmpty()) {
        cmb区分->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!ShowMsg(s("削除"), s("伝票確認2"), s("指定されたデータ")))
        return;
    // An entry is never removed: it keeps its code and place and loses its
    // name. The rest of the lines are written as they stand.
    if (!saveLines(true))
        return;
    Clearコード明細();
    cmb区分->setFocus(Qt::OtherFocusReason);
    Gridコードマスタ->refresh();
}

// ---- buttons and keys ----------------------------------------------------------------------

void CodeMaster::cmd登録_Click()
{
    // If the user refuses to drop unsaved lines, the box returns to their category and the
    // registration goes on for that one. If the user agrees, it works on the lines just read.
    syncCategory();
    Entryコードマスタ(true);
}

void CodeMaster::cmd削除_Click()
{
    syncCategory();
    Deleteコードマスタ();
}

void CodeMaster::cmdクリア_Click()
{
    Clearコード明細();
    // The box shows the first category although no lines are loaded, so leaving it triggers the
    // read.
    cmb区分->setCurrentIndex(0);
    cmb区分->setFocus(Qt::OtherFocusReason);
}

void CodeMaster::cmd読込_Click()
{
    Gridコードマスタ->commitEdit();
    // The question is asked here only when the same category is read again. For a different one
    // syncCategory asks, so the user is not asked twice.
    if (dirty_ && cmb区分->text() == loaded_ && !ShowMsg(s("クリア"), s("確認"), QString()))
        return;
    if (cmb区分->text() != loaded_) {
        syncCategory();
        return;
    }
    Readコードマスタ();
}

void CodeMaster::cmdメニュー_Click()
{
    StackForm(s("PUSH"), this);
    // A form that cannot be loaded comes back as null and is passed over.
    if (vk::Form* estimate = vk::Forms::load(s("Mitumori")))
        estimate->setWindowStateNormal();
    if (vk::Form* menu = vk::Forms::load(s("FrmMainMenu"))) {
        menu->setWindowStateNormal();
        menu->Show();
    }
}

void CodeMaster::cmd閉じる_Click()
{
    if (vk::Form* hint = vk::Forms::get(s("Hint")))
        vk::Forms::unload(hint);
    CloseScreen(this);
}

void CodeMaster::Form_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vk::vbKeyF2: keyCode = 0; cmdメニュー_Click(); break;
    case vk::vbKeyF5: cmd登録_Click(); break;
    case vk::vbKeyF6: cmd削除_Click(); break;
    case vk::vbKeyF9: cmdクリア_Click(); break;
    case vk::vbKeyEscape:
        keyCode = 0;
        CloseScreen(this);
        break;
    default: break;
    }
}

void CodeMaster::focusChanged(QWidget* old, QWidget* now)
{
    // Leaving the category box for another control of this screen.
    if (!now || now->window() != this || !masters::Within(old, cmb区分) || masters::Within(now, cmb区分))
        return;
    syncCategory();
}
