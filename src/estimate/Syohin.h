#pragma once
// The current-product record: filled from 商品マスタ by name or by code by
// the estimate screen's lookups, read by the line grid and the product entry.
#include "platform/sys/Currency.h"

#include <QVariant>

struct SyohinRec {
    qint32 code = 0;      // 0: not found
    QVariant 商品名;      // text or Null
    QVariant 商品区分;    // text or Null
    QVariant 単位;        // text
    vk::Currency 単価;
    vk::Currency 仕入単価;
    vk::Currency 粗利;
    bool 非課税 = false;
    QVariant ふりがな;    // text or Null
};
extern SyohinRec CurSyohin;
