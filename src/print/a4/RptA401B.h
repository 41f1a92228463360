#pragma once
// The estimate on plain A4 paper, "A4 Type B" (layout key 'MA4B'): the
// coloured member of the plain layouts. Titles, labels, headings and stamp
// titles are filled boxes in the rule colour with text in the title colour.
#include "print/a4/A4Body.h"

class Rpt見積書A401B : public RptA4Body {
public:
    Rpt見積書A401B();

    // The first page's head, and the continuation header of later pages.
    void SetHeaderForm1();
    void SetHeaderForm2();

protected:
    void PageHeader_Format() override;
};
