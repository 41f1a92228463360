/*
 * Builds and fills the head of an estimate's first page, taking texts from the estimate
 * (PrnMitumori), the own company and its tax setting (JisyaRec) and, if there is one, the stored
 * layout row. A layout first adds its controls, then calls FillFirstPageHeader, which writes the
 * texts, arranges the totals for tax on or off and sets title and fonts; colouring is a separate
 * step. FillStampHead joins both for the layouts with stamp boxes. Controls are addressed by name
 * and an absent one is skipped silently, which lets one routine serve layouts with different
 * controls, but also means that a mistyped name goes unnoticed.
 */
#include "print/common/EstimateHeader.h"

#include "core/ModVok.h"
#include "platform/report/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateBody.h"

namespace vk::rpt::est {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The kind test is what makes the cast below valid: a line or shape of that name gives nullptr,
// like a missing control.
TextControl* textControl(Report& r, const char* name)
{
    Control* c = r.control(QString::fromUtf8(name));
    if (!c || (c->kind() != Control::Kind::Label && c->kind() != Control::Kind::TextBox))
        return nullptr;
    return static_cast<TextControl*>(c);
}

void setVisible(Report& r, const char* name, bool visible)
{
    if (Control* c = r.control(QString::fromUtf8(name)))
        c->visible = visible;
}

void setTop(Report& r, const char* name, double top)
{
    if (Control* c = r.control(QString::fromUtf8(name)))
        c->top = top;
}

void setLine(Report& r, const char* name, const QLineF& l)
{
    if (Line* line = r.line(QString::fromUtf8(name))) {
        line->x1 = l.x1();
        line->y1 = l.y1();
        line->x2 = l.x2();
        line->y2 = l.y2();
    }
}

void setFont(Report& r, const char* name, double size, const QString& fontName)
{
    if (TextControl* t = textControl(r, name)) {
        if (size > 0)  // a stored 0 would draw nothing: the designed size stays
            t->font.size = size;
        // An empty name keeps the designed family; SetTitleAndFonts relies on this when it passes
        // QString() to change the size alone.
        if (!fontName.isEmpty())
            t->font.name = fontName;
    }
}
}  // namespace

Label* AddLabel(Section& s, const char* name, const char* caption, double left, double top,
                double width, double height, const Font& font)
{
    Label* l = s.addLabel(QString::fromUtf8(name), QString::fromUtf8(caption), left, top, width, height);
    l->font = font;
    return l;
}

TextBox* AddText(Section& s, const char* name, double left, double top, double width,
                 double height, const Font& font, Align align)
{
    TextBox* t = s.addTextBox(QString::fromUtf8(name), left, top, width, height);
    t->font = font;
    t->alignment = align;
    return t;
}

void SetText(Report& r, const char* name, const QString& text)
{
    if (TextBox* t = r.textBox(QString::fromUtf8(name)))
        t->text = text;
}

void Hide(Report& r, const char* name)
{
    setVisible(r, name, false);
}

void SetFilled(Report& r, const char* name, qint64 back, qint64 fore)
{
    if (TextControl* t = textControl(r, name)) {
        // The back style is set too, since a transparent box would not show its back colour.
        t->backStyle = BackStyle::Normal;
        t->backColor = back;
        t->foreColor = fore;
    }
}

void SetLineColor(Report& r, const char* name, qint64 color)
{
    // A line is looked for first and a shape only if there is none, so callers can mix both in one
    // list of names.
    if (Line* l = r.line(QString::fromUtf8(name)))
        l->lineColor = color;
    else if (Shape* s = r.shape(QString::fromUtf8(name)))
        s->lineColor = color;
}

void SetEveryRuleColor(Report& r, qint64 color)
{
    // Reaches only the controls already added to these three bands, so call it after the design is
    // complete. Text and fill colours stay as they are.
    for (const Section* s : {&r.PageHeader, &r.Detail, &r.PageFooter}) {
        for (Control* c : s->controls()) {
            if (c->kind() == Control::Kind::Line)
                static_cast<Line*>(c)->lineColor = color;
            else if (c->kind() == Control::Kind::Shape)
                static_cast<Shape*>(c)->lineColor = color;
        }
    }
}

void SetForeColor(Report& r, const char* name, qint64 color)
{
    if (TextControl* t = textControl(r, name))
        t->foreColor = color;
}

void Hide(Report& r, Names names)
{
    for (const char* n : names)
        Hide(r, n);
}

void SetFilled(Report& r, Names names, qint64 back, qint64 fore)
{
    for (const char* n : names)
        SetFilled(r, n, back, fore);
}

void SetLineColor(Report& r, Names names, qint64 color)
{
    for (const char* n : names)
        SetLineColor(r, n, color);
}

void SetForeColor(Report& r, Names names, qint64 color)
{
    for (const char* n : names)
        SetForeColor(r, n, color);
}

void SetTop(Report& r, const char* name, double top)
{
    setTop(r, name, top);
}

// Moves the control without touching its size; SetBox sets both.
void SetPlace(Report& r, const char* name, double left, double top)
{
    if (Control* c = r.control(QString::fromUtf8(name))) {
        c->left = left;
        c->top = top;
    }
}

void SetBox(Report& r, const char* name, double left, double top, double width, double height)
{
    if (Control* c = r.control(QString::fromUtf8(name))) {
        c->left = left;
        c->top = top;
        c->width = width;
        c->height = height;
    }
}

// Shifts or tilts the line while both x ends stay where they were designed.
void SetLineY(Report& r, const char* name, double y1, double y2)
{
    if (Line* l = r.line(QString::fromUtf8(name))) {
        l->y1 = y1;
        l->y2 = y2;
    }
}

// Postal code and address take a line each and leave no gap when empty; telephone and fax share
// the last line.
QString OwnCompanyBlock()
{
    QString s;
    if (!JisyaRec.郵便番号.isEmpty())
        s = QStringLiteral("〒") + Format郵便番号(JisyaRec.郵便番号) + kCrLf;
    if (!JisyaRec.住所.isEmpty())
        s += JisyaRec.住所 + kCrLf;
    if (!JisyaRec.電話番号.isEmpty())
        s += QStringLiteral("TEL ") + JisyaRec.電話番号;
    if (!JisyaRec.FAX.isEmpty())
        s += QStringLiteral(" FAX ") + JisyaRec.FAX + kCrLf;
    else
        s += kCrLf;
    return s;
}

// Each filled part ends with its own line break and an empty one adds nothing, so a customer
// without address data gives an empty text.
QString CustomerBlock()
{
    QString s;
    if (!PrnMitumori.郵便番号.isEmpty())
        s = QStringLiteral("〒") + Format郵便番号(PrnMitumori.郵便番号) + kCrLf;
    if (!PrnMitumori.住所1.isEmpty())
        s += PrnMitumori.住所1 + kCrLf;
    if (!PrnMitumori.住所2.isEmpty())
        s += PrnMitumori.住所2 + kCrLf;
    return s;
}

void SetStampTitles(Report& r, const PrnFormRec& slot)
{
    SetText(r, "txt印鑑1", slot.印鑑タイトル1);
    SetText(r, "txt印鑑2", slot.印鑑タイトル2);
    SetText(r, "txt印鑑3", slot.印鑑タイトル3);
    SetText(r, "txt印鑑4", slot.印鑑タイトル4);
}

// A null p leaves the totals where the layout designed them, while visibility and, with tax on,
// the amounts are still set. Both branches state the visibility of the two tax captions and the
// note, so the result does not depend on an earlier call.
void SetTaxBlock(Report& r, const TaxBlock* p)
{
    if (JisyaRec.税計算) {
        setVisible(r, "lbl税", true);
        setVisible(r, "lbl税抜計", true);
        setVisible(r, "Lbl税メッセージ", false);
        if (p) {
            for (const char* n : {"txt税抜計", "txt税額", "txt合計金額"}) {
                if (Control* c = r.control(QString::fromUtf8(n)))
                    c->left = p->taxOn.amountsLeft;
            }
            setTop(r, "txt税抜計", p->taxOn.税抜計Top);
            setTop(r, "txt税額", p->taxOn.税額Top);
            setTop(r, "txt合計金額", p->taxOn.合計Top);
            if (Control* c = r.control(QStringLiteral("txt合計金額")))
                c->height = p->taxOn.合計Height;
            setTop(r, "lbl税抜計", p->taxOn.lbl税抜計Top);
            setTop(r, "lbl税", p->taxOn.lbl税Top);
            setTop(r, "lbl合計", p->taxOn.lbl合計Top);
            // A height of 0 keeps the captions as designed.
            if (p->taxOn.labelsHeight > 0) {
                for (const char* n : {"lbl税抜計", "lbl税", "lbl合計"}) {
                    if (Control* c = r.control(QString::fromUtf8(n)))
                        c->height = p->taxOn.labelsHeight;
                }
            }
            setLine(r, "Line合計", p->taxOn.line);
        }
        SetText(r, "txt税抜計", FormatNumber(PrnMitumori.税抜計, QStringLiteral("#,###")));
        SetText(r, "txt税額", FormatNumber(PrnMitumori.消費税, QStringLiteral("#,###")));
    } else {
        setVisible(r, "lbl税", false);
        setVisible(r, "lbl税抜計", false);
        // 消費税 is a text that is never Null (and empty with 税計算 off), so
        // the estimate's tax class alone decides the note.
        setVisible(r, "Lbl税メッセージ", PrnMitumori.税区分 == QStringLiteral("外税"));
        if (p) {
            setTop(r, "txt合計金額", p->taxOff.合計Top);
            if (Control* c = r.control(QStringLiteral("txt合計金額"))) {
                // For left and height, 0 means keep the design. The note's top below uses a
                // negative value for that, because 0 is a real position there.
                if (p->taxOff.合計Left > 0)
                    c->left = p->taxOff.合計Left;
                if (p->taxOff.合計Height > 0)
                    c->height = p->taxOff.合計Height;
            }
            setTop(r, "lbl合計", p->taxOff.lbl合計Top);
            setLine(r, "Line合計", p->taxOff.line);
            if (p->taxOff.noteTop >= 0)
                setTop(r, "Lbl税メッセージ", p->taxOff.noteTop);
        }
    }
}

void SetTitleAndFonts(Report& r, const PrnFormRec* slot, const HeaderFonts& d)
{
    Label* title = r.label(QStringLiteral("lblタイトル"));
    if (slot) {
        if (title) {
            // A stored row with an empty title still prints 見積書.
            title->caption = slot->タイトル1.isEmpty() ? QStringLiteral("見積書") : slot->タイトル1;
            if (slot->タイトル位置 == QStringLiteral("左"))
                title->left = d.leftLeft;
            else if (slot->タイトル位置 == QStringLiteral("中央"))
                title->left = d.centreLeft;
            else
                title->left = d.rightLeft;
        }
        setFont(r, "txt顧客情報", slot->顧客情報サイズ, slot->顧客情報フォント);
        setFont(r, "txt顧客名", slot->顧客名サイズ, slot->顧客名フォント);
        setFont(r, "txt自社名", slot->自社名サイズ, slot->自社名フォント);
        setFont(r, "txt自社情報", slot->自社情報サイズ, slot->自社情報フォント);
    } else {
        if (title) {
            title->caption = d.defaultTitle;
            // A negative defaultLeft means that the layout has no place of its own for this case,
            // and the right-hand one is used.
            title->left = d.defaultLeft >= 0 ? d.defaultLeft : d.rightLeft;
        }
        setFont(r, "txt顧客名", d.顧客名, QString());
        setFont(r, "txt顧客情報", d.顧客情報, QString());
        setFont(r, "txt自社名", d.自社名, QString());
        setFont(r, "txt自社情報", d.自社情報, QString());
    }
}

// Draws four stamp cells under a strip of titles: the frame runs from 6661 to 9921 and from 3400
// to 4300, and the rule at 3700 parts the strip from the stamp space. FillStampHead recolours
// these lines by name.
void AddStampBoxes(Section& h, double lastWidth, qint64 back, qint64 fore)
{
    h.addShape(QStringLiteral("Shape2"), 6661, 3400, 3260, 900);
    h.addLine(QStringLiteral("Line32"), 7512, 3402, 7512, 4300);
    h.addLine(QStringLiteral("Line33"), 8291, 3402, 8291, 4300);
    h.addLine(QStringLiteral("Line34"), 9100, 3402, 9100, 4300);
    h.addLine(QStringLiteral("Line36"), 6661, 3700, 9920, 3700);
    // Each title box starts just right of its cell's left rule. The last width is the caller's:
    // 800 ends the box at 9920, level with the horizontal rule.
    const double left[] = {6670, 7520, 8300, 9120};
    const double width[] = {840, 800, 820, lastWidth};
    for (int i = 0; i < 4; ++i) {
        // Numbers 1 to 4 give the names that SetStampTitles fills. The temporary byte array lives
        // until the call returns, long enough for AddText to convert the name.
        TextBox* t = AddText(h, QStringLiteral("txt印鑑%1").arg(i + 1).toUtf8().constData(), left[i], 3410, width[i],
                             300, Gothic(10), Align::Center);
        t->backStyle = BackStyle::Normal;
        t->backColor = back;
        t->foreColor = fore;
    }
}

TaxBlock StampHeadTaxPlaces()
{
    TaxBlock tax;
    // The braces fill the members in their declared order, so reordering them in TaxBlock would
    // shift these values. With tax off there are fewer lines, and the rule under the total moves
    // up from 4310 to 3910.
    tax.taxOn = {3400, 3730, 3980, 320, 3430, 3730, 4000, QLineF(283, 4310, 4500, 4310)};
    tax.taxOff = {3560, 3600, QLineF(90, 3910, 4500, 3910)};
    return tax;
}

HeaderFonts StampHeadFonts()
{
    // Only the right-hand place is named; the members left out keep the defaults of HeaderFonts.
    return {.rightLeft = 8200, .defaultTitle = QStringLiteral("見積書"), .自社名 = 16, .自社情報 = 10, .顧客名 = 16, .顧客情報 = 12};
}

// Texts for controls that a layout lacks are dropped by SetText, so the list covers the fields of
// differing heads. No colours are set here; callers apply theirs themselves.
void FillFirstPageHeader(Report& r, const PrnFormRec* slot, const TaxBlock* tax, const HeaderFonts& fonts)
{
    SetText(r, "txtNo", PrnMitumori.伝票番号);
    SetText(r, "txtCday", PrnMitumori.日付);
    SetText(r, "txt自社情報", OwnCompanyBlock());
    SetText(r, "txt自社名", JisyaRec.自社名);
    SetText(r, "txt顧客名", PrnMitumori.顧客名);
    SetText(r, "txt顧客情報", CustomerBlock());
    SetText(r, "txt有効期限", PrnMitumori.有効期限);
    SetText(r, "txt支払条件", PrnMitumori.支払条件);
    SetText(r, "txt受渡場所", PrnMitumori.受渡場所);
    SetText(r, "txt納期", PrnMitumori.納期);
    SetText(r, "txt件名", PrnMitumori.件名);
    // Without a stored row the stamp titles keep whatever text the design gave them.
    if (slot)
        SetStampTitles(r, *slot);
    // An empty total leaves the box untouched instead of printing a lone currency mark. The
    // backslash shows as a yen sign in Japanese fonts such as ＭＳ 明朝.
    if (!PrnMitumori.合計.isEmpty())
        SetText(r, "txt合計金額", QStringLiteral("\\") + FormatNumber(PrnMitumori.合計, QStringLiteral("#,###")));
    SetTaxBlock(r, tax);
    SetText(r, "txt敬称", PrnMitumori.敬称);
    SetTitleAndFonts(r, slot, fonts);
}

// The caller supplies both colours: rule fills the caption boxes and colours the lines and the
// note, title is the text colour inside the filled boxes.
void FillStampHead(Report& r, const PrnFormRec* slot, Names captionBoxes, qint64 rule, qint64 title)
{
    const TaxBlock tax = StampHeadTaxPlaces();
    FillFirstPageHeader(r, slot, &tax, StampHeadFonts());
    SetPlace(r, "Shape3", 7016, 590);
    SetFilled(r, captionBoxes, rule, title);
    SetForeColor(r, {"Lbl税メッセージ", "Lbl下記"}, rule);
    SetLineColor(r,
                 {"Line1", "Line19", "Line32", "Line33", "Line34", "Line36", "Line2", "Line13", "Line21", "Line合計",
                  "Shape2"},
                 rule);
}

}  // namespace vk::rpt::est
