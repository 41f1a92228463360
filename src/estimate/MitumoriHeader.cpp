// The estimate screen's header: the reset in two depths, the customer block,
// the postal code, the pick lists with their registration into the code
// master, and the keys that move through the header.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "platform/sys/Sys.h"
#include "store/CodeListStore.h"
#include "store/CustomerStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

using namespace vk::input;

namespace {

const QStringList kTaxClasses = {QStringLiteral("外税"), QStringLiteral("内税"), QStringLiteral("非課税")};
const QStringList kTaxRoundings = {QStringLiteral("切り捨て"), QStringLiteral("四捨五入"),
                                   QStringLiteral("切り上げ")};
const QStringList kPapers = {QStringLiteral("A4 Type A"), QStringLiteral("A4 Type B"), QStringLiteral("A4 Type C"),
                             QStringLiteral("A4 Type D"), QStringLiteral("A4 Type E"), QStringLiteral("A4 Type F"),
                             QStringLiteral("A4 Type G"), QStringLiteral("A5 Type A"), QStringLiteral("A5 Type B"),
                             QStringLiteral("Q-707")};

// Keeps text out of a box that takes list values only: paste by keys, the
// context menu, the middle button and dropped text are refused as typing is.
class ListOnlyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* ke = static_cast<QKeyEvent*>(e);
            const bool paste = ke->matches(QKeySequence::Paste) ||
                               (ke->key() == Qt::Key_Insert && (ke->modifiers() & Qt::ShiftModifier));
            if (paste) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::InputMethod: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
        default: return false;
        }
    }
};

void makeListOnly(ComboBox* box)
{
    box->setDiscardKeyPress(true);
    box->setDiscardDelete(true);
    auto* f = new ListOnlyFilter(box);
    box->installEventFilter(f);
    if (QLineEdit* le = box->lineEdit()) {
        le->installEventFilter(f);
        le->setAcceptDrops(false);
        le->setContextMenuPolicy(Qt::NoContextMenu);
    }
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Enter fills the first entry of the list into an empty box.
void firstEntryOnEnter(ComboBox* box)
{
    box->setKeyPressHandler([box](int& ascii) {
        if (ascii == 13 && box->text().isEmpty() && box->count() > 0)
            box->setText(box->itemText(0));
    });
}

}  // namespace

void Mitumori::connectHeader()
{
    // Keys that move the focus; the key itself still reaches the box.
    auto moves = [](ComboBox* box, QWidget* enter, QWidget* right, QWidget* left) {
        box->setKeyDownHandler([enter, right, left](int& key, int) {
            QWidget* to = key == vk::vbKeyReturn ? enter
                          : key == vk::vbKeyRight ? right
                          : key == vk::vbKeyLeft  ? left
                                                  : nullptr;
            if (to)
                to->setFocus(Qt::OtherFocusReason);
        });
    };
    moves(cmb担当, cmb顧客名, cmb顧客名, txt日付);
    moves(cmb顧客名, cmb敬称, cmb敬称, cmb担当);
    moves(cmbランク, cmb顧客名, cmb顧客名, cmb担当);
    moves(cmb敬称, txt電話番号, txt電話番号, cmb顧客名);
    moves(cmb有効期限, cmb支払条件, cmb支払条件, txt納期);
    moves(cmb支払条件, cmb受渡場所, cmb受渡場所, cmb有効期限);
    moves(cmb受渡場所, txt納期, txt納期, cmb支払条件);
    moves(cmb税区分, cmb税端数, cmb税端数, Grid明細);
    moves(cmb税端数, cmb税区分, cmb税区分, cmb税区分);

    for (ComboBox* box : {cmb敬称, cmb担当, cmb支払条件, cmb受渡場所, cmb有効期限})
        firstEntryOnEnter(box);
    for (ComboBox* box : {cmb税区分, cmb税端数, cmb見積書用紙})
        makeListOnly(box);

    // Delivery date: Enter and Down to the subject, Up to the second address line.
    class NoukiKeys : public QObject {
    public:
        NoukiKeys(Mitumori* f) : QObject(f), f_(f) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent*>(e)->key();
                if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down)
                    f_->txt件名->setFocus(Qt::OtherFocusReason);
                else if (k == Qt::Key_Up)
                    f_->txt住所2->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }

    private:
        Mitumori* f_;
    };
    txt納期->installEventFilter(new NoukiKeys(this));

    onLeave(cmb顧客名, [this] { cmb顧客名_LostFocus(); });
    onLeave(txt郵便番号, [this] { txt郵便番号_LostFocus(); });
    for (ComboBox* box : {cmb担当, cmb敬称, cmbランク, cmb有効期限, cmb支払条件, cmb受渡場所})
        onLeave(box, [this, box] { codeListLostFocus(box); });
    onLeave(cmb税区分, [this] { Calc明細(); });
    onLeave(cmb税端数, [this] { Calc明細(); });
    // The tax rate follows the estimate's date: a new date (typed and left,
    // or picked in the calendar) recomputes the totals, so that the screen,
    // the paper and the stored estimate carry the tax of that date.
    connect(txt日付, &ImDate::valueChanged, this, [this] { Calc明細(); });
    if (QLineEdit* le = cmb顧客名->lineEdit())
        connect(le, &QLineEdit::textEdited, this, [this] { lookupName_.clear(); });
    // A name chosen in the list fills the header from the master at once,
    // also while another control holds the focus (the name box then is
    // never left, and a save would write an empty header over the customer).
    connect(cmb顧客名, &QComboBox::activated, this, [this] { cmb顧客名_LostFocus(); });
}

void Mitumori::onLeave(QWidget* w, std::function<void()> handler)
{
    leaves_.append({w, std::move(handler)});
}

void Mitumori::focusChanged(QWidget* old, QWidget* now)
{
    // The focus went to another control of this screen (not to a popup list,
    // another window or nowhere).
    if (!old || !now || now->window() != this || old->window() != this)
        return;
    const QList<Leave> leaves = leaves_;
    for (const Leave& l : leaves) {
        const bool wasIn = l.widget == old || l.widget->isAncestorOf(old);
        const bool isIn = l.widget == now || l.widget->isAncestorOf(now);
        if (wasIn && !isIn) {
            l.handler();
            return;
        }
    }
}

// ---- reset ------------------------------------------------------------------------------

void Mitumori::resetTaxLists(const QString& taxClass, const QString& rounding)
{
    cmb税区分->setItems(kTaxClasses);
    cmb税区分->setText(taxClass.isEmpty() ? kTaxClasses.first() : taxClass);
    cmb税端数->setItems(kTaxRoundings);
    cmb税端数->setText(rounding.isEmpty() ? kTaxRoundings.first() : rounding);
}

void Mitumori::Clear見積書(bool full)
{
    if (full)
        txt伝票番号->setText(QString());
    for (ImText* t : {txtふりがな, txt住所1, txt住所2, txt電話番号, txtFAX})
        t->setText(QString());
    txt日付->setDate(QDate::currentDate());
    dt時間->setNull();
    txt郵便番号->setText(QString());
    for (ComboBox* c : {cmb敬称, cmb顧客名, cmb税区分, cmb税端数, cmb担当})
        c->setEditText(QString());
    // No estimate is stored under the previous customer's code.
    txt顧客コード->setText(QString());
    lookupName_.clear();
    // The subject and the delivery date belong to one estimate: neither is
    // carried to the next customer's.
    txt件名->setText(QString());
    txt納期->setText(QString());
    num粗利計->setValue(0);
    // The product drop-down is refilled below only when the master changed.
    Clear見積明細();
    // A new estimate starts with the settings' tax class and rounding.
    resetTaxLists(JisyaRec.税区分, JisyaRec.税端数);
    cmb見積書用紙->setItems(kPapers);
    cmb見積書用紙->setText(JisyaRec.見積書用紙.isEmpty() ? kPapers.first() : JisyaRec.見積書用紙);
    Chkクイック->setChecked(JisyaRec.顧客クイック);
    if (JisyaRec.税計算) {
        txt税計->setValue(QVariant());
        txt税抜計->setValue(QVariant());
    }
    txt合計->setValue(QVariant());
    if (full) {
        AddCmd顧客名in見積();
        Read担当in見積();
        Read敬称in見積();
        Readランクin見積();
        Read支払条件();
        Read有効期限();
        Read受渡場所();
        Read単位in見積();
        Read摘要in見積();
    }
    Read商品名in見積();
}

void Mitumori::Clear個人情報_見積()
{
    for (ImText* t : {txtふりがな, txt住所1, txt住所2, txt電話番号, txtFAX, txt郵便番号})
        t->setText(QString());
    for (ComboBox* c : {cmb敬称, cmb顧客名, cmb税区分, cmb税端数, cmb担当})
        c->setEditText(QString());
    txt顧客コード->setText(QString());
    lookupName_.clear();
    resetTaxLists(JisyaRec.税区分, JisyaRec.税端数);
}

void Mitumori::AddCmd顧客名in見積()
{
    bool ok = false;
    const QStringList names = store::CustomerStore(DataDB).names(true, &ok);
    if (!ok || names.isEmpty())
        return;  // the list keeps its entries
    cmb顧客名->clearList();
    vk::sys::DoEvents();
    cmb顧客名->addItems(names);
    cmb顧客名->setEditText(QString());
}

// ---- customer block -----------------------------------------------------------------------

void Mitumori::fillHeaderFromCustomer()
{
    txt顧客コード->setText(QString::number(CurKokyaku.code));
    txtふりがな->setText(CurKokyaku.ふりがな);
    txt住所1->setText(CurKokyaku.住所1);
    txt住所2->setText(CurKokyaku.住所2);
    txt電話番号->setText(CurKokyaku.電話番号);
    txtFAX->setText(CurKokyaku.FAX);
    txt郵便番号->setText(CurKokyaku.郵便番号);
    Chkクイック->setChecked(CurKokyaku.クイック読込);
    cmb敬称->setText(CurKokyaku.敬称);
    cmb税区分->setText(CurKokyaku.税区分);
    cmb税端数->setText(CurKokyaku.税端数);
}

void Mitumori::cmb顧客名_LostFocus()
{
    if (!Chk入力桁数(cmb顧客名, 50))
        return;
    const QString name = cmb顧客名->text();
    if (name.isEmpty()) {
        Clear個人情報_見積();
        return;
    }
    if (!lookupName_.isEmpty() && name == lookupName_)
        return;  // filled from the record the lookup chose by its code
    lookupName_.clear();
    CurKokyaku.顧客名 = name;
    Read顧客マスタ(QStringLiteral("名称"));
    if (CurKokyaku.code == 0) {
        txt顧客コード->setText(QString());
        return;
    }
    fillHeaderFromCustomer();
}

void Mitumori::txt郵便番号_LostFocus()
{
    if (txt郵便番号->text().isEmpty() || !txt住所1->text().isEmpty())
        return;
    txt住所1->setText(Seek住所with郵便番号(txt郵便番号->text()));
}

// ---- pick lists ----------------------------------------------------------------------------

void Mitumori::fillCodeList(ComboBox* box, const QString& kcode, bool byCodeOnly, bool doEvents)
{
    box->clearList();
    if (doEvents)
        vk::sys::DoEvents();
    bool ok = false;
    const QStringList names = store::CodeListStore(DataDB).names(
        kcode, byCodeOnly ? store::CodeListStore::Order::Code : store::CodeListStore::Order::DisplayOrder, &ok);
    if (!ok)
        return;
    box->addItems(names);
    box->setEditText(QString());
}

void Mitumori::Read担当in見積() { fillCodeList(cmb担当, QStringLiteral("担当"), false, true); }
void Mitumori::Read敬称in見積() { fillCodeList(cmb敬称, QStringLiteral("敬称"), true, false); }
void Mitumori::Readランクin見積() { fillCodeList(cmbランク, QStringLiteral("ランク"), false, true); }
void Mitumori::Read支払条件() { fillCodeList(cmb支払条件, QStringLiteral("支払条件"), false, true); }
void Mitumori::Read受渡場所() { fillCodeList(cmb受渡場所, QStringLiteral("受渡場所"), false, true); }
void Mitumori::Read有効期限() { fillCodeList(cmb有効期限, QStringLiteral("有効期限"), false, true); }
void Mitumori::Read商品区分() { fillCodeList(cmb商品区分, QStringLiteral("商品区分"), false, false); }

void Mitumori::codeListLostFocus(ComboBox* box)
{
    struct Kind {
        ComboBox* box;
        const char* kind;
        void (Mitumori::*filler)();
    };
    const Kind kinds[] = {
        {cmb担当, "担当", &Mitumori::Read担当in見積},     {cmb敬称, "敬称", &Mitumori::Read敬称in見積},
        {cmbランク, "ランク", &Mitumori::Readランクin見積}, {cmb有効期限, "有効期限", &Mitumori::Read有効期限},
        {cmb支払条件, "支払条件", &Mitumori::Read支払条件}, {cmb受渡場所, "受渡場所", &Mitumori::Read受渡場所},
    };
    if (!Chk入力桁数(box, 40))
        return;
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (box == cmb敬称 && !JisyaRec.敬称登録)
        return;
    for (const Kind& k : kinds) {
        if (k.box != box)
            continue;
        if (!AutoEntryコードマスタ(QString::fromUtf8(k.kind), text))
            return;
        (this->*k.filler)();
        box->setText(text);
        return;
    }
}
