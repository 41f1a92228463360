#pragma once
// The layout settings of the stationery "Q-707": the family's dialog without
// title position and rule colour, with the title offset Ｔ1 and the four
// stamp titles shown. クリア empties the title (the stationery prints
// "お見積書" for it); the stamp titles take at most 10 characters and the
// title 20; the focus runs title, LM, TM, Ｔ1, the stamp titles and
// 自社情報印刷 before the font groups.
#include "print/SetPrn.h"

class SetPrnQ707 : public SetPrn {
    Q_OBJECT
public:
    SetPrnQ707();
    void Clear印刷設定() override;
};
