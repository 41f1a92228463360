#include "lookup/itemfind/ModItemFind.h"

#include "lookup/common/LookupForm.h"
#include "lookup/itemfind/FrmItemFind.h"

namespace itemfind {

QVariant ItemDataFile;
QVariant ItemAppMode;
QVariant ItemFrmStyle;
bool ItemSingle = true;
bool ItemDecimal = false;
ChosenProduct ItemChosen;
int ItemMarkCnt = 0;
QString ItemCodes;

// The module's objects live as long as the library: made on first use and
// never destroyed, so that nothing of them runs after the application.
vk::Database& ItemDataDB()
{
    static auto* db = new vk::Database;
    return *db;
}

vk::grid::ArrayModel& ItemGridStore()
{
    static auto* store = new vk::grid::ArrayModel(
        {"チェック", "code", "商品名", "商品区分", "単位", "単価", "仕入単価", "粗利", "非課税", "ふりがな"});
    return *store;
}

bool ShowItemFind()
{
    return lookup::ShowLookupDialog<FrmItemFind>(QStringLiteral("ClsItemFind"));
}

}  // namespace itemfind
