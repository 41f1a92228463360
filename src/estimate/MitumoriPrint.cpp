// The print dispatch of the estimate screen.
#include "estimate/Mitumori.h"

void Mitumori::Exec見積印刷(bool preview)
{
    Q_UNUSED(preview);
    // Filling the print record and w見積明細印刷 and running the chosen layout goes here.
}
