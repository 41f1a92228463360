#pragma once
// The estimate on the A5 sheet with a coloured title band, "A5 Type B"
// (layout key 'MA5B'): the A5 estimate of Type A with another head. Its
// title, captions, column headings and the page-subtotal and memo captions
// are filled boxes in the rule colour with their text in the title text
// colour; there is no heading frame and there are no heading rules, the
// headings butting together into one band; the rules and the frame of date
// and number print in the rule colour. The colours come from the layout row
// when the first page's header is laid out, or are the layout's own without
// a row. The rows, page subtotals, page total and footer are Type A's.
#include "print/a5/RptA5.h"

class Rpt見積書A5B : public Rpt見積書A5 {
public:
    Rpt見積書A5B();

    // The first page's head, and the header of every later page.
    void SetHeaderForm1();
    void SetHeaderForm2();
    void PlaceFirstPage() override;

    // The colours without a stored row.
    static constexpr qint64 kBand = 0x769755;
    static constexpr qint64 kBandText = 0xFFFFFF;
    static constexpr double kLaterHeader = 770;
    static constexpr double kHeadingsTopLater = 430;

protected:
    // Type A's start without its colours: this layout colours its first page.
    void ActiveReport_ReportStart() override;
    void PageHeader_Format() override;

private:
    qint64& 帯文字色 = タイトル色;  // the text colour of the filled boxes
};
