// The customer lookup library as the screens call it.
#include "core/ModVok.h"
#include "lookup/custfind/ClsCustFind.h"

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
