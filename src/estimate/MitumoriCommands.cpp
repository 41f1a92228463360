// The estimate screen's commands: tool-bar buttons, function keys, the number
// buttons, the lookups, the conditions and registration panels, the gross
// profit toggle and the hand-over from the estimate list.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/WebPage.h"
#include "core/msg.h"
#include "lookup/postfind/ClsPostFind.h"
#include "platform/sys/Sys.h"
#include "store/EstimateStore.h"

#include <QFileInfo>
#include <QMouseEvent>

using namespace vk::input;

namespace {

// A click on a panel (the subject row of the conditions panel).
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    // A click counts when the left button is released inside the widget, so pressing and then
    // dragging off cancels it. The cast to QWidget holds because the filter is installed on a
    // widget only. Returning false lets the panel handle the event as well.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
                f_();
        }
        return false;
    }

private:
    std::function<void()> f_;
};

// The estimate number of the box as a number; false when it is not one.
bool numberOf(const QString& text, qint64* n)
{
    // toLongLong gives 0 on failure and *n is written either way, so the result has to be tested
    // before the number is used. Blanks around the digits are accepted.
    bool ok = false;
    *n = text.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace

void Mitumori::connectCommands()
{
    // One table ties each button to its handler. cmd確定 and CSCmdBtn1 share one, so both close the
    // conditions panel in the same way.
    const std::pair<CmdButton*, void (Mitumori::*)()> clicks[] = {
        {cmdメニュー, &Mitumori::cmdメニュー_Click},   {cmd商品詳細, &Mitumori::cmd商品詳細_Click},
        {cmd支払条件, &Mitumori::cmd支払条件_Click},   {cmd商品, &Mitumori::cmd商品_Click},
        {cmd顧客参照, &Mitumori::cmd顧客参照_Click},   {cmd登録, &Mitumori::cmd登録_Click},
        {cmd削除, &Mitumori::Delete見積書},            {cmd一覧, &Mitumori::cmd一覧_Click},
        {cmdクリア, &Mitumori::cmdクリア_Click},       {cmd行削除, &Mitumori::cmd行削除_Click},
        {cmd行挿入, &Mitumori::cmd行挿入_Click},       {cmd小計, &Mitumori::cmd小計_Click},
        {cmd行モード, &Mitumori::cmd行モード_Click},   {cmd閉じる, &Mitumori::cmd閉じる_Click},
        {cmdMonBef, &Mitumori::cmdMonBef_Click},       {cmdMonNext, &Mitumori::cmdMonNext_Click},
        {cmd郵便, &Mitumori::cmd郵便_Click},           {cmd粗利表示, &Mitumori::cmd粗利表示_Click},
        {cmd確定, &Mitumori::cmd確定_Click},           {CSCmdBtn1, &Mitumori::cmd確定_Click},
        {cmd条件クリア, &Mitumori::cmd条件クリア_Click},
    };
    for (const auto& [button, method] : clicks)
        connect(button, &QPushButton::clicked, this, [this, m = method] { (this->*m)(); });
    // The index is captured by value, because each button must keep its own number after the loop
    // has moved on; cmd登録サブ_Click chooses the action by it.
    for (int i = 0; i < 5; ++i)
        connect(cmd登録サブ[i], &QPushButton::clicked, this, [this, i] { cmd登録サブ_Click(i); });
    imContainer3D2->installEventFilter(new ClickFilter(this, [this] { imContainer3D2_Click(); }));
}

// ---- keys and activation ----------------------------------------------------------

void Mitumori::Form_KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    // The function keys run the same methods as the buttons, so a check added to a handler covers
    // both ways in. keyCode is left unchanged, also for a key that was handled.
    switch (keyCode) {
    case vk::vbKeyF2: cmdメニュー_Click(); break;
    case vk::vbKeyF3: cmd商品_Click(); break;
    case vk::vbKeyF4: cmd顧客参照_Click(); break;
    case vk::vbKeyF5: cmd登録_Click(); break;
    case vk::vbKeyF6: Delete見積書(); break;
    case vk::vbKeyF7: cmd一覧_Click(); break;
    case vk::vbKeyF9: cmdクリア_Click(); break;
    case vk::vbKeyF11: cmd行削除_Click(); break;
    case vk::vbKeyF12: cmd行挿入_Click(); break;
    default: break;
    }
}

// Takes over an estimate number left in the global MitumoriOpenNo. With none waiting, activation
// changes nothing, so coming back to the screen keeps what was being edited.
void Mitumori::Form_Activate()
{
    if (MitumoriOpenNo.isEmpty())
        return;
    txt伝票番号->setText(MitumoriOpenNo);
    Read見積書();
    // Cleared before DoEvents, so an activation that arrives while events are processed finds no
    // number and does not read the estimate a second time.
    MitumoriOpenNo.clear();
    vk::sys::DoEvents();
    txt伝票番号->setFocus();
}

// ---- tool bar -------------------------------------------------------------------------

void Mitumori::cmdメニュー_Click()
{
    vk::Forms::show(QStringLiteral("FrmMainMenu"));
}

void Mitumori::cmdHint_Click()
{
    ShowHint(objectName(), QStringLiteral("cmdHint"), windowTitle());
}

void Mitumori::cmd閉じる_Click()
{
    CloseScreen(this);
}

void Mitumori::cmdクリア_Click()
{
    Clear見積書(true);
    Propose伝票番号();
    txt伝票番号->setFocus();
}

void Mitumori::Delete見積書()
{
    const QString number = txt伝票番号->text();
    if (number.isEmpty())
        return;
    if (!ShowMsg("削除", "伝票確認2", number + QStringLiteral(" ")))
        return;
    // Lines and header go together or not at all.
    if (!store::EstimateStore(DataDB).remove({number})) {
        ReportDbError(QStringLiteral("見積書を削除"), DataDB);
        return;
    }
    // Reached only after a successful removal; a refused question or a database error leaves the
    // estimate on the screen. The steps from here are those of cmdクリア_Click.
    Clear見積書(true);
    Propose伝票番号();
    txt伝票番号->setFocus();
}

void Mitumori::cmd一覧_Click()
{
    // The list screen receives the customer and the date through globals. An empty code or date
    // box does not overwrite them, so they keep the values they had.
    if (!txt顧客コード->text().isEmpty()) {
        ListKokyakuCode = txt顧客コード->text();
        ListKokyakuName = cmb顧客名->text();
    }
    if (!txt日付->isNull())
        ListDate = txt日付->date();
    StackForm("PUSH", this);
    Show見積一覧();
}

void Mitumori::cmd支払条件_Click()
{
    Cn見積条件->show();
    Cn見積条件->raise();
}

void Mitumori::cmd確定_Click()
{
    Cn見積条件->hide();
    cmb顧客名->setFocus();
}

void Mitumori::cmd条件クリア_Click()
{
    txt件名->setText(QString());
    cmb有効期限->setEditText(QString());
    cmb支払条件->setEditText(QString());
    cmb受渡場所->setEditText(QString());
    txt納期->setText(QString());
}

void Mitumori::cmd粗利表示_Click()
{
    // The visibility of the profit panel is itself the switch; no separate flag exists. The grid
    // layout is changed in the same branch so that panel and grid agree.
    if (Cn粗利->isVisible()) {
        Cn粗利->hide();
        SetGridForm2(false);
    } else {
        Cn粗利->show();
        SetGridForm2(true);
    }
}

void Mitumori::cmd行モード_Click()
{
    // The button's caption holds the current mode and is swapped between the two texts. Changing
    // either text means changing it wherever it is compared, since any other caption is left alone
    // and the button would stop switching.
    const QString c = cmd行モード->text();
    if (c == QStringLiteral("行移動"))
        cmd行モード->setText(QStringLiteral("行コピー"));
    else if (c == QStringLiteral("行コピー"))
        cmd行モード->setText(QStringLiteral("行移動"));
}

void Mitumori::cmd行削除_Click()
{
    DeleteLine();
}

void Mitumori::cmd行挿入_Click()
{
    InsertLine();
}

void Mitumori::cmd小計_Click()
{
    Create小計();
}

// ---- number buttons -------------------------------------------------------------------

void Mitumori::cmdMonBef_Click()
{
    qint64 n = 0;
    // Stepping back ends at 1: from 2 the screen goes to 1, and at 1 or below, or with text that
    // is no number, nothing happens. The new number is written in plain digits, so 0012 becomes
    // 11.
    if (txt伝票番号->text().isEmpty() || !numberOf(txt伝票番号->text(), &n) || n <= 1)
        return;
    txt伝票番号->setText(QString::number(n - 1));
    Read見積書();
    txt日付->setFocus();
}

void Mitumori::cmdMonNext_Click()
{
    qint64 n = 0;
    if (txt伝票番号->text().isEmpty() || !numberOf(txt伝票番号->text(), &n))
        return;
    txt伝票番号->setText(QString::number(n + 1));
    Read見積書();
    txt日付->setFocus();
}

// ---- lookups ----------------------------------------------------------------------------

void Mitumori::cmd顧客参照_Click()
{
    qint64 value = 0;
    if (!LookupCustomerCode(&value))
        return;
    // A code of 0 means there is no customer to take over, and a code of 0 after the master read
    // means the same for the record. In both cases the header stays as it is and only the focus
    // moves.
    if (value != 0) {
        CurKokyaku.code = value;
        Read顧客マスタ(QStringLiteral("code"));
        if (CurKokyaku.code != 0) {
            // The header takes the record read by its code; leaving the name
            // box must not read another customer of the same name.
            cmb顧客名->setEditText(CurKokyaku.顧客名);
            fillHeaderFromCustomer();
            // Set before the focus goes into the name box and out again, because leaving that box
            // is the moment at which the name could be looked up anew.
            lookupName_ = CurKokyaku.顧客名;
            cmb顧客名->setFocus();
            cmb敬称->setFocus();
        }
    }
    cmb顧客名->setFocus();
}

void Mitumori::cmd郵便_Click()
{
    // The dictionary is checked before the finder is created, so an unset path or a missing file
    // gives one clear message instead of a failed search.
    if (YubinFile.isEmpty() || !QFileInfo(YubinFile).isFile()) {
        ShowMsg("その他", "ファイルなし", QStringLiteral("郵便番号辞書"));
        return;
    }
    lookup::ClsPostFind find;
    if (!find)
        return;
    find.setDataFile(DataFile);
    find.setYubinFile(YubinFile);
    if (!find.FormShow()) {
        ReportPostFindFailure(find);
        return;
    }
    find.SetRetVal();
    const QString code = find.postalCode();
    // An empty code here is not a failure, which was reported above. The address boxes keep their
    // content and the focus goes to the postal code for typing.
    if (code.isEmpty()) {
        txt郵便番号->setFocus();
        return;
    }
    txt郵便番号->setText(code);
    txt住所1->setText(find.address());
    txt住所1->setFocus();
}

// ---- registration panel -------------------------------------------------------------------

void Mitumori::cmd登録_Click()
{
    Cn登録->show();
    Cn登録->raise();
    cmd登録サブ[0]->setFocus();
}

void Mitumori::cmd登録サブ_Click(int index)
{
    // Button 0 prints and stores, 1 stores only, 2 shows the preview and 3 prints only; any other
    // index just closes the panel. The entry check runs only for the two that store.
    switch (index) {
    case 0:
        if (!見積書EntryCheck()) {
            Cn登録->hide();
            return;
        }
        // Answering No here, or to the replacement question below, leaves the panel open for
        // another choice, whereas a failed entry check closes it so that the boxes can be
        // corrected.
        if (!ShowMsg("登録", "確認", QStringLiteral(" ") + cmb顧客名->text()))
            return;
        // Asked before printing, so a refused save prints nothing either.
        if (!ConfirmNumberReplace())
            return;
        Cn登録->hide();
        Exec見積印刷(false);
        Entry見積書(true);
        break;
    case 1: {
        const bool ok = 見積書EntryCheck();
        Cn登録->hide();
        if (ok)
            Entry見積書(true);
        break;
    }
    case 2:
        Cn登録->hide();
        Exec見積印刷(true);
        break;
    case 3:
        Cn登録->hide();
        Exec見積印刷(false);
        break;
    default:
        Cn登録->hide();
        break;
    }
}

void Mitumori::imContainer3D2_Click()
{
    // Only the program's own fixed address is ever opened.
    OpenVokWebPage();
}
