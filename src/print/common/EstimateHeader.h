#pragma once
// Pieces of the first-page head that the estimate layouts fill alike: the
// address blocks, the stamp titles, the totals with the tax block, the title
// and the fonts of the four text groups, and small design helpers. A
// control a layout does not have is passed over.
#include "platform/report/Report.h"

#include <QLineF>
#include <QString>
#include <initializer_list>

struct PrnFormRec;

namespace vk::rpt::est {

Label* AddLabel(Section& s, const char* name, const char* caption, double left, double top,
                double width, double height, const Font& font);
TextBox* AddText(Section& s, const char* name, double left, double top, double width,
                 double height, const Font& font, Align align = Align::Left);

using Names = std::initializer_list<const char*>;

void SetText(Report& r, const char* name, const QString& text);
void Hide(Report& r, const char* name);
void Hide(Report& r, Names names);
// A label or text box drawn as a filled box: back colour and text colour.
void SetFilled(Report& r, const char* name, qint64 back, qint64 fore);
void SetFilled(Report& r, Names names, qint64 back, qint64 fore);
// The line colour of a rule or a box.
void SetLineColor(Report& r, const char* name, qint64 color);
void SetLineColor(Report& r, Names names, qint64 color);
// The colour of every line and shape of the three bands.
void SetEveryRuleColor(Report& r, qint64 color);
// The text colour of a label or text box.
void SetForeColor(Report& r, const char* name, qint64 color);
void SetForeColor(Report& r, Names names, qint64 color);
// The top of a control; the y of both ends of a rule.
void SetTop(Report& r, const char* name, double top);
// The place of a control: its left and top, or its whole box.
void SetPlace(Report& r, const char* name, double left, double top);
void SetBox(Report& r, const char* name, double left, double top, double width, double height);
void SetLineY(Report& r, const char* name, double y1, double y2);

// The own company's postal code, address, telephone and fax (JisyaRec),
// and the customer's postal code and two address lines (PrnMitumori), one
// piece a line, empty pieces left out.
QString OwnCompanyBlock();
QString CustomerBlock();

// txt印鑑1..4 from the layout row.
void SetStampTitles(Report& r, const PrnFormRec& slot);

// The places of the totals by 税計算.
// A value of 0 (a top of -1) keeps the designed one.
struct TaxBlock {
    struct On {
        double 税抜計Top, 税額Top, 合計Top, 合計Height, lbl税抜計Top, lbl税Top, lbl合計Top;
        QLineF line;
        double amountsLeft = 1772;  // the three amounts
        double labelsHeight = 0;    // the three labels
    } taxOn;
    struct Off {
        double 合計Top, lbl合計Top;
        QLineF line;
        double 合計Left = 0, 合計Height = 0;
        double noteTop = -1;  // Lbl税メッセージ
    } taxOff;
};
// With 税計算 on: the before-tax total and the tax show; off: only the
// total, and the note that tax is not included when the estimate's tax
// class is "外税". With places, the totals move to them; without, they
// stay where they are.
void SetTaxBlock(Report& r, const TaxBlock* places);

struct HeaderFonts {
    double leftLeft = 140;    // the title's left edge for "左"
    double centreLeft = 3900; // ... for "中央"
    double rightLeft = 0;     // ... for "右" (and any other text)
    double defaultLeft = -1;  // ... without a stored row (-1: as for "右")
    QString defaultTitle;  // the title without a stored row
    double 自社名 = 0, 自社情報 = 0, 顧客名 = 0, 顧客情報 = 0;  // sizes without a stored row
};
// The title's caption and place and the fonts of txt自社名, txt自社情報,
// txt顧客名 and txt顧客情報 from the layout row, or the built-in values.
void SetTitleAndFonts(Report& r, const PrnFormRec* slot, const HeaderFonts& defaults);

// The portrait head with four stamp boxes that A4 Types B and C share: the
// frame with its dividers and the four titles filled with back and written
// in fore (the last title lastWidth wide), the places of its totals, and its
// title and sizes without a stored row.
void AddStampBoxes(Section& h, double lastWidth, qint64 back, qint64 fore);
TaxBlock StampHeadTaxPlaces();
HeaderFonts StampHeadFonts();
// The first page's head of those two: filled (FillFirstPageHeader) with the
// stamp head's places and fonts, Shape3 (the date and number frame) at its
// place, the caption boxes filled with rule and written in title, the two
// sentences and the head's rules in rule.
void FillStampHead(Report& r, const PrnFormRec* slot, Names captionBoxes, qint64 rule, qint64 title);

// The first page's header: number, date, company and customer blocks,
// conditions, stamp titles, total, tax block, honorific, title and fonts;
// the places of the tax block (none: the totals keep theirs) and the fonts
// by layout.
void FillFirstPageHeader(Report& r, const PrnFormRec* slot, const TaxBlock* tax, const HeaderFonts& fonts);

}  // namespace vk::rpt::est
