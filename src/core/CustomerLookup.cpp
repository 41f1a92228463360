// The customer lookup library as the screens call it.
#include "core/ModVok.h"
#include "platform/com/ClassFactory.h"

bool LookupCustomerCode(qint64* code)
{
    *code = 0;
    auto find = vk::com::CreateOwned(QStringLiteral("PrjCustFind.ClsCustFind"));
    if (!find)
        return false;
    find->setProperty("pcDataFile", DataFile);
    find->setProperty("pcWorkFile", WorkFile);
    if (!QMetaObject::invokeMethod(find.get(), "FormShow"))
        return false;
    QMetaObject::invokeMethod(find.get(), "SetRetVal");
    bool isNumber = false;
    const qint64 value = find->property("pccode").toString().trimmed().toLongLong(&isNumber);
    if (isNumber)
        *code = value;
    return true;
}
