// The layout settings dialog at work: clearing it, reading its layout's row
// into it, registering the row, and its font and colour picks.
#include "print/SetPrn.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/Format.h"
#include "print/PrintRecord.h"
#include "store/LayoutStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <cmath>

using namespace vk::input;

namespace {

// The letters and the space-separated name are partly full-width and must stay so for the font to
// be found by this name.
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

// A point size as the size box shows it: the shortest form ("16", "10.5").
QString sizeText(double points)
{
    return vk::sys::FormatNumber(points, QStringLiteral("0.#"));
}

// A size box's text as a size: 1 to 72 points with at most one decimal.
bool parseSize(const QString& text, double* out)
{
    double v = 0;
    if (!vk::sys::ParseNumber(text, &v) || v < 1 || v > 72)
        return false;
    // The tolerance absorbs binary rounding in the multiplication. 10.5 gives 105 and passes;
    // 10.25 gives 102.5, half a unit from a whole number, and is refused.
    const double tenths = v * 10.0;
    if (std::fabs(tenths - std::round(tenths)) > 1e-6)
        return false;
    *out = v;
    return true;
}

}  // namespace

// Clearing has to come first: Read印刷設定 returns at once without a stored row, and even with one it
// leaves some boxes untouched when their field is Null.
void SetPrn::Form_Load()
{
    Clear印刷設定();
    Read印刷設定();
}

// An exclusive button group does not let its checked button be unchecked, so exclusivity is lifted
// while all three are cleared and then restored.
void SetPrn::clearPosition()
{
    position_->setExclusive(false);
    Opt左->setChecked(false);
    Opt中央->setChecked(false);
    Opt右->setChecked(false);
    position_->setExclusive(true);
}

// Keeps the number and the swatch in step; the box is what Entry印刷設定 stores, the swatch only shows
// it. Both pointers are null in a member without that colour, and the call then does nothing.
void SetPrn::setColour(QLabel* swatch, ImNumber* box, qint64 winRgb)
{
    if (!swatch || !box)
        return;
    box->setValue(winRgb);
    setWinColor(swatch, QPalette::Window, winRgb);
}

// Resets the boxes only; the stored row changes when the user registers. These start values differ
// from the ones used for Null fields: the company name clears to 16 points, but a row without a
// size shows 14.
void SetPrn::Clear印刷設定()
{
    txtタイトル1->setText(QStringLiteral("見積書"));
    clearPosition();
    numT1->setValue(0);
    numTM->setValue(0);
    numLM->setValue(0);
    Chk自社情報印刷->setChecked(true);
    txt自社名サイズ->setText(QStringLiteral("16"));
    txt自社名フォント->setText(kMincho);
    chk自社名太字->setChecked(false);
    txt自社情報サイズ->setText(QStringLiteral("12"));
    txt自社情報フォント->setText(kMincho);
    txt顧客名サイズ->setText(QStringLiteral("16"));
    txt顧客名フォント->setText(kMincho);
    chk顧客名太字->setChecked(false);
    txt顧客情報サイズ->setText(QStringLiteral("11"));
    txt顧客情報フォント->setText(kMincho);
    setColour(Pic罫線色, num白紙罫線色, p_.clearRuleColour);
    setColour(Picタイトル文字色, numタイトル文字色, kClearタイトル文字色);
    for (ImText* t : {txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4})
        t->setText(QString());
}

// Shows the stored row of this dialog's layout key. Each Null field has its own fallback, so a
// partly filled row still gives a complete dialog.
void SetPrn::Read印刷設定()
{
    const std::optional<store::LayoutSettings> row = store::LayoutStore(DataDB).read(p_.key);
    if (!row)
        return;
    // A stored 0 counts as no size: both Null and 0 give the fallback text, while 10.5 gives
    // "10.5".
    auto sizeOr = [](const std::optional<double>& size, const QString& ifNullOrZero) {
        return !size || *size == 0 ? ifNullOrZero : sizeText(*size);
    };
    // With std::nullopt as ifNull a Null field leaves the check box as it was, which after
    // Form_Load is the cleared state. The two bold boxes use this; the company print box falls
    // back to checked.
    auto flag = [](const std::optional<bool>& f, QCheckBox* box, std::optional<bool> ifNull) {
        if (f)
            box->setChecked(*f);
        else if (ifNull)
            box->setChecked(*ifNull);
    };

    txtタイトル1->setText(row->タイトル1.value_or(QStringLiteral("見積書")));
    if (p_.hasPosition) {
        clearPosition();
        const QString pos = row->タイトル位置.value_or(QString());
        if (pos == QStringLiteral("左"))
            Opt左->setChecked(true);
        else if (pos == QStringLiteral("中央"))
            Opt中央->setChecked(true);
        else
            Opt右->setChecked(true);
    }
    numLM->setValue(row->LM.value_or(0));
    numTM->setValue(row->TM.value_or(0));
    numT1->setValue(row->T1.value_or(0));
    txt自社名フォント->setText(row->自社名フォント.value_or(QString()));
    txt自社名サイズ->setText(sizeOr(row->自社名サイズ, QStringLiteral("14")));
    flag(row->自社名太字, chk自社名太字, std::nullopt);
    txt自社情報フォント->setText(row->自社情報フォント.value_or(QString()));
    txt自社情報サイズ->setText(sizeOr(row->自社情報サイズ, QStringLiteral("12")));
    flag(row->自社情報印刷, Chk自社情報印刷, true);
    txt顧客名フォント->setText(row->顧客名フォント.value_or(QString()));
    txt顧客名サイズ->setText(sizeOr(row->顧客名サイズ, QStringLiteral("14")));
    flag(row->顧客名太字, chk顧客名太字, std::nullopt);
    txt顧客情報フォント->setText(row->顧客情報フォント.value_or(QString()));
    txt顧客情報サイズ->setText(sizeOr(row->顧客情報サイズ, QStringLiteral("12")));
    if (p_.hasPosition) {
        // Without a stored colour a plain-paper member keeps the colour it holds.
        const qint64 held = p_.nullRuleColourKeeps ? vk::nzLong(num白紙罫線色->value()) : kClear罫線色;
        setColour(Pic罫線色, num白紙罫線色, row->白紙罫線色.value_or(held));
    }
    if (p_.hasTitleColour)
        setColour(Picタイトル文字色, numタイトル文字色, row->タイトル文字色.value_or(kClearタイトル文字色));
    txt印鑑1->setText(row->印鑑タイトル1.value_or(QString()));
    txt印鑑2->setText(row->印鑑タイトル2.value_or(QString()));
    txt印鑑3->setText(row->印鑑タイトル3.value_or(QString()));
    txt印鑑4->setText(row->印鑑タイトル4.value_or(QString()));
}

// The checks run in the order sizes, margins, colours and stop at the first refused value with the
// focus moved to it. Only after the user's Yes are the row and the list of fields to write put
// together.
bool SetPrn::Entry印刷設定()
{
    // Every value is checked before the question; a wrong one keeps the dialog as it is.
    struct SizeBox {
        ImText* box;
        const char* field;
        double ifEmpty;
        const char* subject;
    };
    // field is the key under which the checked size waits in sizeValues; the set calls below look
    // it up by the same spelling, and a mismatch would store 0.
    const SizeBox sizes[] = {
        {txt自社名サイズ, "自社名サイズ", 14, "自社名のサイズ"},
        {txt自社情報サイズ, "自社情報サイズ", 12, "自社情報のサイズ"},
        {txt顧客名サイズ, "顧客名サイズ", 14, "顧客名のサイズ"},
        {txt顧客情報サイズ, "顧客情報サイズ", 11, "顧客情報のサイズ"},
    };
    QHash<QString, double> sizeValues;
    for (const SizeBox& s : sizes) {
        double v = s.ifEmpty;
        // A blank box skips the parse and keeps ifEmpty, so it stores 14, 12, 14 or 11 points.
        // "73" or "10.25" is refused.
        if (!s.box->text().trimmed().isEmpty() && !parseSize(s.box->text(), &v)) {
            ShowMsg("入力", "範囲外", QString::fromUtf8(s.subject));
            s.box->setFocus();
            return false;
        }
        sizeValues.insert(QString::fromUtf8(s.field), v);
    }
    struct MarginBox {
        ImNumber* box;
        const char* subject;
    };
    const MarginBox margins[] = {
        {numTM, "トップマージン(TM)"}, {numLM, "レフトマージン(LM)"}, {numT1, "Ｔ1"}};
    for (const MarginBox& m : margins) {
        const QVariant v = m.box->value();
        // An emptied margin passes here and becomes 0 in marginOf.
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        // Only whole numbers within five digits pass, negative ones too: -120 is accepted, 12.5 is
        // refused.
        if (d != std::trunc(d) || d < -99999 || d > 99999) {
            ShowMsg("入力", "範囲外", QString::fromUtf8(m.subject));
            m.box->setFocus();
            return false;
        }
    }

    // Colours are Windows RGB numbers: 0 (black) to &HFFFFFF (white).
    struct ColourBox {
        ImNumber* box;
        QLabel* swatch;
        QString subject;
    };
    const ColourBox colours[] = {{num白紙罫線色, Pic罫線色, p_.ruleLabel},
                                 {numタイトル文字色, Picタイトル文字色, QStringLiteral("タイトル文字の色")}};
    for (const ColourBox& c : colours) {
        // The box is null in a member without that colour, so it is tested before its value is
        // read.
        if (!c.box || c.box->value().isNull())
            continue;
        const double d = c.box->value().toDouble();
        if (d != std::trunc(d) || d < 0 || d > kMaxColour) {
            ShowMsg("入力", "範囲外", c.subject);
            c.swatch->setFocus();
            return false;
        }
    }

    if (!ShowMsg("登録", "確認", p_.subject))
        return false;

    using F = store::LayoutField;
    store::LayoutSettings row;
    QList<F> fields;
    // fields starts empty and goes to the store with the row, so a setting skipped below for this
    // member is not among the fields written.
    const auto set = [&](auto& member, const auto& value, F f) { store::setField(member, value, fields, f); };
    // An emptied font box stores Null; an emptied margin box no offset: 0.
    auto fontOrNull = [](ImText* t) { return t->text().isEmpty() ? store::Text() : store::Text(t->text()); };
    auto marginOf = [](ImNumber* n) { return n->value().isNull() ? qint64(0) : qint64(n->value().toLongLong()); };
    row.型番 = p_.key;
    set(row.タイトル1, txtタイトル1->text(), F::タイトル1);
    // With no option checked this stores 右, the same fallback that Read印刷設定 uses.
    if (p_.hasPosition)
        set(row.タイトル位置,
            Opt左->isChecked() ? QStringLiteral("左") : Opt中央->isChecked() ? QStringLiteral("中央") : QStringLiteral("右"),
            F::タイトル位置);
    set(row.TM, marginOf(numTM), F::TM);
    set(row.LM, marginOf(numLM), F::LM);
    set(row.T1, marginOf(numT1), F::T1);
    set(row.自社名フォント, fontOrNull(txt自社名フォント), F::自社名フォント);
    set(row.自社名サイズ, sizeValues.value("自社名サイズ"), F::自社名サイズ);
    set(row.自社名太字, chk自社名太字->isChecked(), F::自社名太字);
    set(row.自社情報フォント, fontOrNull(txt自社情報フォント), F::自社情報フォント);
    set(row.自社情報サイズ, sizeValues.value("自社情報サイズ"), F::自社情報サイズ);
    set(row.自社情報印刷, Chk自社情報印刷->isChecked(), F::自社情報印刷);
    set(row.顧客名フォント, fontOrNull(txt顧客名フォント), F::顧客名フォント);
    set(row.顧客名サイズ, sizeValues.value("顧客名サイズ"), F::顧客名サイズ);
    set(row.顧客名太字, chk顧客名太字->isChecked(), F::顧客名太字);
    set(row.顧客情報サイズ, sizeValues.value("顧客情報サイズ"), F::顧客情報サイズ);
    set(row.顧客情報フォント, fontOrNull(txt顧客情報フォント), F::顧客情報フォント);
    // hasPosition also decides about the rule colour, so a member with it must have created
    // num白紙罫線色: the pointer is not tested here. The same holds for hasTitleColour and its box. An
    // emptied colour box stores 0, black.
    if (p_.hasPosition)
        set(row.白紙罫線色, qint64(num白紙罫線色->value().toLongLong()), F::白紙罫線色);
    if (p_.hasTitleColour)
        set(row.タイトル文字色, qint64(numタイトル文字色->value().toLongLong()), F::タイトル文字色);
    set(row.印鑑タイトル1, txt印鑑1->text(), F::印鑑タイトル1);
    set(row.印鑑タイトル2, txt印鑑2->text(), F::印鑑タイトル2);
    set(row.印鑑タイトル3, txt印鑑3->text(), F::印鑑タイトル3);
    set(row.印鑑タイトル4, txt印鑑4->text(), F::印鑑タイトル4);
    const bool ok = store::LayoutStore(DataDB).write(row, fields);
    if (!ok)
        ReportDbError(QStringLiteral("印刷設定を登録"), DataDB);
    return ok;
}

// The cache slot is read again whatever the outcome, so a report that uses this slot gets the
// stored row. The returned slot number is not needed, and PrnFormIdx stays as it is.
void SetPrn::cmd登録_Click()
{
    Entry印刷設定();
    Read印刷フォーム(p_.key);
}

void SetPrn::cmd閉じる_Click()
{
    CloseScreen(this);
}

// Opens the font dialog on what the boxes hold and writes the choice back to them. startSize
// counts only when the size box is blank. The size needs merely to be above 0 here; the limit of
// 72 points is checked on registering. Without a bold box the weight is neither passed in nor
// taken back.
void SetPrn::selectFont(ImText* fontBox, ImText* sizeBox, double startSize, QCheckBox* bold)
{
    double size = startSize;
    if (!sizeBox->text().trimmed().isEmpty()) {
        if (!vk::sys::ParseNumber(sizeBox->text(), &size) || size <= 0)
            return;  // not a size: the dialog does not open
    }
    QFont font(fontBox->text().isEmpty() ? kMincho : fontBox->text());
    font.setPointSizeF(size);
    if (bold)
        font.setBold(bold->isChecked());
    if (!vk::dlg::chooseFont(this, font))
        return;  // cancelled: the boxes stay as they were
    fontBox->setText(font.family());
    // QFont answers -1 for a font whose size was set in pixels; the size box then keeps its text.
    if (font.pointSizeF() > 0)
        sizeBox->setText(sizeText(font.pointSizeF()));
    if (bold)
        bold->setChecked(font.bold());
}

void SetPrn::SelectFont自社名() { selectFont(txt自社名フォント, txt自社名サイズ, 16, chk自社名太字); }
void SetPrn::SelectFont自社情報() { selectFont(txt自社情報フォント, txt自社情報サイズ, 11, nullptr); }
void SetPrn::SelectFont顧客名() { selectFont(txt顧客名フォント, txt顧客名サイズ, 16, nullptr); }
void SetPrn::SelectFont顧客情報() { selectFont(txt顧客情報フォント, txt顧客情報サイズ, 11, nullptr); }

// The box holds a Windows RGB number, with red in the lowest byte: pure red is 255, pure blue
// 16711680. QColor orders its channels the other way, so both directions go through the vk::sys
// converters.
void SetPrn::PickColour(QLabel* swatch, ImNumber* box)
{
    if (!swatch || !box)
        return;
    QColor c = vk::sys::WinColor(vk::nzLong(box->value()));
    if (!vk::dlg::chooseColour(this, c) || !c.isValid())
        return;  // cancelled: the swatch keeps its colour
    setColour(swatch, box, vk::sys::WinRgb(c));
}

// Turns a double click on a font or size box into the font dialog of its group, and one on a
// swatch into the colour dialog. Returning true ends the event there, so the box does not also
// handle the double click itself; everything else goes on to the base form.
bool SetPrn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txt自社名フォント || watched == txt自社名サイズ) {
            SelectFont自社名();
            return true;
        }
        if (watched == txt自社情報フォント || watched == txt自社情報サイズ) {
            SelectFont自社情報();
            return true;
        }
        if (watched == txt顧客名フォント || watched == txt顧客名サイズ) {
            SelectFont顧客名();
            return true;
        }
        if (watched == txt顧客情報フォント || watched == txt顧客情報サイズ) {
            SelectFont顧客情報();
            return true;
        }
        // The pointer test covers members without this swatch, where Pic罫線色 is null.
        if (watched == Pic罫線色 && Pic罫線色) {
            PickColour(Pic罫線色, num白紙罫線色);
            return true;
        }
        if (watched == Picタイトル文字色 && Picタイトル文字色) {
            PickColour(Picタイトル文字色, numタイトル文字色);
            return true;
        }
    }
    return vk::Form::eventFilter(watched, event);
}

