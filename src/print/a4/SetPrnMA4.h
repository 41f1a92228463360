#pragma once
// The layout settings dialog of "A4 Type A" (row 'MA4' of 印刷フォーム), the
// plain black-and-white member of the layout settings dialogs: its rules
// are black unless the user picks a colour, so クリア sets the rule colour
// to black (0), and 読込 leaves the colour as it is when the stored row
// holds none (the family's plain-paper parameters).
#include "print/SetPrn.h"

class SetPrnMA4 : public SetPrn {
public:
    SetPrnMA4();
    // The member parameters of the family for this form.
    static const SetPrnParams& Params();
};
