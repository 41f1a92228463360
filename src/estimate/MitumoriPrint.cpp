// The print dispatch of the estimate screen.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "platform/grid/Grid.h"
#include "print/PrintRecord.h"
#include "store/Estimate.h"

void Mitumori::Exec見積印刷(bool preview)
{
    // A cell still being edited belongs to the estimate that is printed; a
    // refused one has said why, and nothing is printed.
    if (!Grid明細->commitEdit())
        return;
    store::EstimateDocument doc;
    if (!documentOnScreen(&doc)) {
        ReportDbError(QStringLiteral("印刷する明細を作成"), WorkDB);
        return;
    }
    // The paper shows what a save stores: never a line without a name.
    if (RefuseUnnamedLine(doc))
        return;
    ::Exec見積印刷(doc, cmb見積書用紙->text(), preview);
}
