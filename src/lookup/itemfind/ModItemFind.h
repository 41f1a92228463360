#pragma once
// ModItemFind: the state of the product lookup library PrjItemFind, one copy
// for as long as the library is loaded, shared by every ClsItemFind object
// and by the dialog FrmItemFind.
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/sys/Currency.h"

#include <QString>
#include <QVariant>

namespace itemfind {

// The inputs, copied from the object's properties by show().
extern QVariant ItemDataFile;   // pcDataFileName
extern QVariant ItemAppMode;    // pcアプリモード, never read
extern QVariant ItemFrmStyle;   // pcFrmStyle, never read
extern bool ItemSingle;         // pc単数選択; switched by the dialog's mode button
extern bool ItemDecimal;        // pc小数モード: prices shown with two decimals

// The product of a single choice; its code is Null when there is none.
struct ChosenProduct {
    QVariant code, 商品名, 商品区分, 単位, ふりがな;
    vk::Currency 単価, 仕入単価, 粗利;
    bool 非課税 = false;
};
extern ChosenProduct ItemChosen;
// The products of a multiple choice: their number and their codes, each
// followed by a comma.
extern int ItemMarkCnt;
extern QString ItemCodes;

// The connection to the data file, open while the dialog is loaded.
vk::Database& ItemDataDB();

// The grid's rows: check flag, code, 商品名, 商品区分, 単位, 単価, 仕入単価,
// 粗利, 非課税, ふりがな; the products of the last search and one blank row
// after them. Created on first use, kept while the library is loaded.
vk::grid::ArrayModel& ItemGridStore();
enum ItemColumn { cチェック, cCode, c商品名, c商品区分, c単位, c単価, c仕入単価, c粗利, c非課税, cふりがな };

// The most products one search lists (the blank row comes after them).
inline constexpr int kItemRowsMax = 2000;

// The work of show() once the inputs are copied and the result emptied: the
// dialog modal to the calling window. False, and no dialog shown, when the
// data file cannot be opened.
bool ShowItemFind();

}  // namespace itemfind
