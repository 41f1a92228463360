// The customer lookup library as the screens call it, and what they tell
// when the postal-code lookup cannot show its dialog.
#include "core/ModVok.h"
#include "lookup/custfind/ClsCustFind.h"
#include "lookup/postfind/ClsPostFind.h"

bool LookupCustomerCode(qint64* code)
{
    *code = 0;
    lookup::ClsCustFind find;
    if (!find)
        return false;
    find.setDataFile(DataFile);
    find.setWorkFile(WorkFile);
    if (!find.FormShow())
        return false;
    find.SetRetVal();
    bool isNumber = false;
    const qint64 value = find.code().trimmed().toLongLong(&isNumber);
    if (isNumber)
        *code = value;
    return true;
}

void ReportPostFindFailure(const lookup::ClsPostFind& find)
{
    // The library wrote the driver's own text to standard error.
    if (!find.failedFile().isEmpty())
        ReportFileError(QString::fromUtf8("郵便番号検索を表示"), find.failedFile(), find.failureCause(), QString());
}
