#include "lookup/custfind/ModCustFind.h"

#include "lookup/common/LookupForm.h"
#include "lookup/custfind/FrmCustFind.h"

namespace custfind {

QVariant CustDataFile;
QVariant CustWorkFile;
QString CustRetCode;

// Made on first use and never destroyed, so that nothing of it runs after
// the application.
vk::Database& CustWorkDB()
{
    static auto* db = new vk::Database;
    return *db;
}

bool ShowCustFind()
{
    return lookup::ShowLookupDialog<FrmCustFind>(QStringLiteral("ClsCustFind"));
}

}  // namespace custfind
