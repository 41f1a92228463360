/*
 * Lays out and fills an estimate printed on ready-made paper. The constructor places named boxes
 * in the header and detail bands, and the format methods find them again by those names. At report
 * start the detail table is bound, the stored offsets become margins and the page counter
 * restarts, so this has to come before the first header is formatted. Header values come from the
 * shared records JisyaRec and PrnMitumori and from the layout row; detail values arrive through
 * bound columns and are then adjusted row by row.
 */
#include "print/q707/Rpt707.h"

#include "core/ModVok.h"
#include "platform/report/Format.h"
#include "print/PrintRecord.h"
#include "print/common/EstimateBody.h"
#include "print/common/EstimateHeader.h"
#include "print/q707/FitFontSize.h"

#include <algorithm>
#include <cmath>

using namespace vk::rpt;
using vk::rpt::est::AddLabel;
using vk::rpt::est::AddText;
using vk::rpt::est::Mincho;
using vk::rpt::est::SetText;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr double kPrintWidth = 10935;
// Both the title label and the limit on its downward movement use this height, so a taller title
// needs only this value changed.
constexpr double kTitleHeight = 354;

// Registers a factory under the layout key when the program initialises its statics; each call of
// the factory builds a fresh report.
const LayoutReportRegistrar reg("Q707", [] { return std::make_unique<rpt見積書707>(); });

TextBox* text(Section& s, const char* name, double left, double top, double width, double height, double size,
              Align align = Align::Left)
{
    return AddText(s, name, left, top, width, height, Mincho(size), align);
}

// The own company's block of the stationery: postal code, address, telephone
// and fax, and the person in charge of the estimate.
QString companyBlock()
{
    // Each piece brings its own line end, so an empty field leaves no blank line. The person in
    // charge comes last and has none.
    QString s;
    if (!JisyaRec.郵便番号.isEmpty())
        s = QStringLiteral("〒") + Format郵便番号(JisyaRec.郵便番号) + kCrLf;
    if (!JisyaRec.住所.isEmpty())
        s += JisyaRec.住所 + kCrLf;
    if (!JisyaRec.電話番号.isEmpty()) {
        s += QStringLiteral("TEL ") + JisyaRec.電話番号;
        // The telephone ends the line only when no fax follows; otherwise the fax is appended to
        // the same line and ends it.
        if (JisyaRec.FAX.isEmpty())
            s += kCrLf;
    }
    if (!JisyaRec.FAX.isEmpty())
        s += QStringLiteral("  FAX ") + JisyaRec.FAX + kCrLf;
    if (!PrnMitumori.担当者.isEmpty())
        s += QStringLiteral("   　　　　　　担当  ") + PrnMitumori.担当者;
    return s;
}

// The customer's block: the postal code and the two address lines as the
// other layouts print them, then telephone and fax on one line.
QString customerBlock()
{
    const PrnMitumoriRec& p = PrnMitumori;
    QString s = vk::rpt::est::CustomerBlock();
    if (!p.電話番号.isEmpty())
        s += QStringLiteral("TEL ") + p.電話番号 + QStringLiteral("    ");
    // Exactly one line end closes the telephone and fax line, whichever of the two is filled; with
    // both empty nothing is added.
    if (!p.FAX.isEmpty())
        s += QStringLiteral("FAX  ") + p.FAX + kCrLf;
    else if (!p.電話番号.isEmpty())
        s += kCrLf;
    return s;
}

// A stored size, or the layout's own where the row holds 0 (or less).
double sizeOr(double stored, double fallback)
{
    return stored > 0 ? stored : fallback;
}

// Changes one text box and passes over a missing one. An empty font name or an absent bold value
// keeps what the box has, while the size is overwritten regardless.
void setFont(Report& r, const char* name, const QString& fontName, double size, std::optional<bool> bold)
{
    TextBox* t = r.textBox(QString::fromUtf8(name));
    if (!t)
        return;
    if (!fontName.isEmpty())
        t->font.name = fontName;
    t->font.size = size;
    if (bold)
        t->font.bold = *bold;
}

}  // namespace

// The slot is looked up on each call, so a changed selection takes effect at the next call. The
// fallback is static because a reference to it is returned.
const PrnFormRec& rpt見積書707::LayoutRow()
{
    static const PrnFormRec defaults;
    const PrnFormRec* slot = PrnFormSlot();
    return slot ? *slot : defaults;
}

rpt見積書707::rpt見積書707()
{
    caption = QStringLiteral("見積書");
    printWidth = kPrintWidth;

    Section& h = PageHeader;
    h.height = kHeaderHeight;
    AddLabel(h, "lblタイトル", "お見積書", 425, 142, 2551, kTitleHeight, Mincho(14.5))->alignment = Align::Center;
    text(h, "txtcday", 7512, 680, 2764, 283, 12);
    text(h, "txtNo", 7512, 1063, 1842, 283, 12, Align::Center);
    text(h, "txt顧客情報", 425, 638, 5173, 779, 10);
    text(h, "txt顧客名", 425, 1417, 5740, 426, 14.5);
    text(h, "txt自社名", 6375, 1635, 4365, 495, 12);
    text(h, "txt自社名2", 6375, 2130, 4440, 285, 11, Align::Center);
    text(h, "txt自社情報", 6450, 2415, 4365, 1050, 10);
    text(h, "txt件名", 1417, 2197, 4465, 283, 11.5);
    text(h, "txt有効期限", 1417, 2551, 4465, 284, 11.5);
    text(h, "txt支払条件", 1417, 2906, 4465, 212, 11.5);
    text(h, "txt受渡場所", 1417, 3210, 4465, 283, 11.5);
    text(h, "txt納期", 1417, 3580, 4465, 284, 11.5);
    text(h, "txt印鑑1", 7299, 3555, 709, 213, 10, Align::Center);
    text(h, "txt印鑑2", 8079, 3555, 779, 213, 10, Align::Center);
    text(h, "txt印鑑3", 8929, 3555, 709, 213, 10, Align::Center);
    text(h, "txt印鑑4", 9780, 3555, 708, 213, 10, Align::Center);
    // This caption is only the initial text; PageHeader_Format replaces it on the first page and
    // on later ones.
    text(h, "txt合計金額", 3189, 3969, 2693, 354, 18, Align::Right)->text = QStringLiteral("合計金額");
    AddLabel(h, "Label1", "Page", 9213, 71, 496, 283, Mincho(11.5));
    text(h, "Field4", 9780, 71, 354, 283, 11.5, Align::Right)->summary = Summary::PageNumber;
    // The ends differ in x as well as y, which gives a slanted stroke between page number and page
    // count.
    h.addLine(QStringLiteral("Line1"), 10346, 71, 10205, 283);
    text(h, "Field5", 10417, 71, 355, 283, 11.5)->summary = Summary::PageCount;

    Section& d = Detail;
    d.height = kDetailHeight;
    // Binds a box to a column of the detail table. The fraction boxes sit just right of their
    // whole parts: the quantity ends at 4310 + 850 = 5160 and its fraction starts at 5173, so both
    // read as one number.
    auto field = [&](const char* name, double left, double width, const char* column, Align align,
                     const char* format) {
        TextBox* t = text(d, name, left, 0, width, 283, 11.5, align);
        t->dataField = QString::fromUtf8(column);
        t->outputFormat = QString::fromUtf8(format);
        return t;
    };
    field("txt商品名", 425, 3898, "商品名", Align::Left, "");
    field("txt数量", 4310, 850, "数量", Align::Right, "#,###");
    field("txt数量小数部", 5173, 284, "数量小数部", Align::Left, "");
    field("txt単位", 5480, 540, "単位", Align::Center, "");
    field("txt単価", 6024, 1100, "単価", Align::Right, "#,###");
    field("txt単価小数部", 7120, 284, "単価小数部", Align::Left, "");
    field("txt金額", 7583, 1346, "金額", Align::Right, "#,###");

    PageFooter.height = kFooterHeight;
}

PageSetup rpt見積書707::designedPage() const
{
    PageSetup page;
    page.paperSize = PaperA4;
    page.orientation = Orientation::Portrait;
    page.topMargin = kBaseTop;
    page.leftMargin = kBaseLeft;
    page.rightMargin = kRightMargin;
    page.bottomMargin = kBottomMargin;
    return page;
}

void rpt見積書707::ActiveReport_ReportStart()
{
    setDataSource(WorkDB, QStringLiteral("w見積書明細印刷"));
    // Starting again from the designed margins keeps the offsets from adding up when the report is
    // run more than once.
    PageSettings = designedPage();

    // The offsets are twips as stored. Whatever they hold, the header, a row
    // and the footer stay on the sheet and no control leaves it at the right.
    const PrnFormRec& row = LayoutRow();
    const QSizeF sheet = SheetSizeTwips(PageSettings);
    // The room left for the top margin once header, one row, footer and bottom margin are taken
    // off the sheet.
    const double topRoom = std::floor(sheet.height() - kBottomMargin - kFooterHeight - kHeaderHeight - kDetailHeight);
    const double leftRoom = std::floor(sheet.width() - kRightMargin - DesignRight(*this));
    // The inner max keeps the upper limit from falling below the lower one, for which std::clamp
    // is undefined. A stored TM of 100 gives a top margin of 540; one of -500 would give -60 and
    // becomes 0.
    PageSettings.leftMargin = std::clamp(double(row.LM) + kBaseLeft, 0.0, std::max(0.0, leftRoom));
    PageSettings.topMargin = std::clamp(double(row.TM) + kBaseTop, 0.0, std::max(0.0, topRoom));

    PageHeader.height = kHeaderHeight;
    Detail.height = kDetailHeight;
    // Without this reset a second run would treat its first page as a later one and leave out the
    // terms and the total.
    頁番号 = 1;
}

void rpt見積書707::PageHeader_Format()
{
    const PrnFormRec& row = LayoutRow();
    const PrnMitumoriRec& p = PrnMitumori;

    SetText(*this, "txtNo", p.伝票番号);
    SetText(*this, "txtcday", p.日付);

    // The title moves by T1 (twips); it stays within the header band, or
    // above it within the top margin.
    if (Label* title = label(QStringLiteral("lblタイトル"))) {
        // With T1 at 0 the title stands at 170, not at the 142 of the constructor. The lowest
        // place is 4880 - 354 = 4526. With a top margin of 440, a T1 of -700 would give -530 and
        // is held at -440. The margin read here is the one set at report start.
        title->top = std::clamp(double(row.T1) + 170, -PageSettings.topMargin, kHeaderHeight - kTitleHeight);
        title->caption = row.タイトル1.isEmpty() ? QStringLiteral("お見積書") : row.タイトル1;
    }
    if (Control* c = control(QStringLiteral("txt自社名")))
        c->top = 1630;

    // Cleared first, so the boxes stay empty when the layout row turns the company's details off.
    // The empty second name also decides the place of the company block further down.
    SetText(*this, "txt自社情報", QString());
    SetText(*this, "txt自社名", QString());
    SetText(*this, "txt自社名2", QString());
    if (row.自社情報印刷) {
        SetText(*this, "txt自社情報", companyBlock());
        SetText(*this, "txt自社名", JisyaRec.自社名);
        SetText(*this, "txt自社名2", JisyaRec.自社名2);
    }

    SetText(*this, "txt顧客情報", customerBlock());
    SetText(*this, "txt顧客名", p.顧客名 + QStringLiteral(" ") + p.敬称);

    // The counter tells the first page from the rest; it still holds the number of the page being
    // formatted, as it is raised at the end of this method.
    if (頁番号 == 1) {
        SetText(*this, "txt有効期限", p.有効期限);
        SetText(*this, "txt支払条件", p.支払条件);
        SetText(*this, "txt受渡場所", p.受渡場所);
        SetText(*this, "txt件名", p.件名);
        SetText(*this, "txt納期", p.納期);
        SetText(*this, "txt印鑑1", row.印鑑タイトル1);
        SetText(*this, "txt印鑑2", row.印鑑タイトル2);
        SetText(*this, "txt印鑑3", row.印鑑タイトル3);
        SetText(*this, "txt印鑑4", row.印鑑タイトル4);
        // An estimate without a total leaves the box empty.
        SetText(*this, "txt合計金額", p.合計.isEmpty() ? QString() : QStringLiteral("\\") + p.合計);
    } else {
        // The boxes belong to the report and not to a page, so the first page's texts have to be
        // removed explicitly.
        for (const char* n : {"txt有効期限", "txt支払条件", "txt受渡場所", "txt件名", "txt納期", "txt印鑑1",
                              "txt印鑑2", "txt印鑑3", "txt印鑑4"})
            SetText(*this, n, QString());
        SetText(*this, "txt合計金額", QStringLiteral("**********"));
    }

    // The fallbacks 16 and 11 take the place of the constructor's sizes when the row stores none.
    // The second name line shares font and size with the company block, not with the first name.
    setFont(*this, "txt顧客名", row.顧客名フォント, sizeOr(row.顧客名サイズ, 16), row.顧客名太字);
    setFont(*this, "txt顧客情報", row.顧客情報フォント, sizeOr(row.顧客情報サイズ, 11), std::nullopt);
    setFont(*this, "txt自社名", row.自社名フォント, sizeOr(row.自社名サイズ, 16), row.自社名太字);
    setFont(*this, "txt自社情報", row.自社情報フォント, sizeOr(row.自社情報サイズ, 11), std::nullopt);
    setFont(*this, "txt自社名2", row.自社情報フォント, sizeOr(row.自社情報サイズ, 11), std::nullopt);

    // Without a second name line the company block moves up into its place.
    if (Control* c = control(QStringLiteral("txt自社名2")))
        c->top = 2130;
    if (Control* c = control(QStringLiteral("txt自社情報"))) {
        const TextBox* second = textBox(QStringLiteral("txt自社名2"));
        // Reads the text assigned above, so it must stay after the company boxes are filled.
        c->top = second && second->text.isEmpty() ? 2130 : 2415;
    }

    ++頁番号;
}

void rpt見積書707::Detail_Format()
{
    // The fraction boxes print their digits as the setting 小数使用 says.
    const QString setting = JisyaRec.小数使用;
    const bool both = setting == QStringLiteral("数量＋単価");
    const bool quantity = both || setting == QStringLiteral("数量");
    const bool unitPrice = both || setting == QStringLiteral("単価");
    // Works from the bound value and not from the text, which is emptied first; a fraction of 5
    // prints as "05", and a part the setting leaves out prints nothing.
    auto fraction = [this](const char* name, bool shown) {
        if (TextBox* t = textBox(QString::fromUtf8(name))) {
            t->text.clear();
            if (shown)
                t->text = FormatNumber(t->value, QStringLiteral("00"));
        }
    };
    fraction("txt数量小数部", quantity);
    fraction("txt単価小数部", unitPrice);

    // A value between -1 and 0: its whole part 0 prints as "-0", so that the
    // fraction beside it does not read as a positive value.
    auto sign = [this](const char* name, const char* negativeField) {
        TextBox* t = textBox(QString::fromUtf8(name));
        // The null test comes first because a null would also convert to 0. A whole part other
        // than 0 keeps its formatted text.
        if (!t || vk::isNullValue(t->value) || t->value.toDouble() != 0)
            return;
        // The sign of such a value is lost in a whole part of 0, so a separate column carries it:
        // for -0.25 the whole part is 0, the flag is set, and the boxes show "-0" and "25".
        const QVariant negative = field(QString::fromUtf8(negativeField));
        if (!vk::isNullValue(negative) && vk::isTrue(negative))
            t->text = QStringLiteral("-0");
    };
    sign("txt数量", "数量負");
    sign("txt単価", "単価負");

    // The product name at the largest size that fits its printed column.
    if (TextBox* name = textBox(QStringLiteral("txt商品名"))) {
        // The fitting takes its input from globals, so all three are set before the call. It runs
        // for each row because the box keeps the size of the row before. Sixteen kanji at size 12
        // take 16 × 4.2 = 67.2 mm and fit in 68; seventeen take 71.4 and drop to size 11, where
        // they need 65.45.
        FitText = name->text;
        FitWidth = kNameWidthMm;
        FitLineMode = 0;
        GetFitFontSize();
        name->font.size = FitFontSize;
    }
}
