// The print dispatch of the estimate screen.
#include "estimate/Mitumori.h"

#include "platform/grid/Grid.h"
#include "print/PrintRecord.h"

void Mitumori::Exec見積印刷(bool preview)
{
    // A cell still being edited belongs to the estimate that is printed.
    Grid明細->commitEdit();
    ::Exec見積印刷(this, preview);
}
