#pragma once
// An estimate as the estimate screen, the save, the read and the print
// dispatch pass it around: its header and its lines.
#include "store/Values.h"

#include <QDateTime>
#include <QVector>

namespace store {

struct EstimateHeader {
    QString 伝票番号;                  // the estimate number, digits
    QDateTime 日付;                    // the estimate's date with its time of day
    std::optional<qint64> 顧客コード;  // nullopt or 0: no customer (stored as 0)
    Text 顧客名, 敬称, ふりがな, 担当者, 郵便番号, 住所1, 住所2, 税区分, 税端数, 電話番号, FAX;
    Text ランク;                       // an empty rank is stored as Null
    Text 納期, 支払条件, 受渡場所, 有効期限, 件名;
    bool クイック読込 = false;         // Null reads as false
    Money 消費税, 税抜計, 金額;        // the totals; nullopt: no total (Null)
    Money 粗利;                        // gross-profit total
};

struct EstimateLine {
    int 行番号 = 0;          // the line's place on the screen (1 to 100); a save numbers its rows 0, 1, 2 ...
    // 0: not a product of the master; nullopt: none given (the empty line
    // slots of the estimate screen's work table), stored as 0.
    std::optional<qint64> 商品コード = 0;
    Text 商品名;             // nullopt: an empty line
    Text 単位, 備考, 商品区分, ふりがな;
    Money 数量, 単価, 金額, 粗利, 仕入単価;
    bool 非課税 = false, 行挿入 = false, 小計 = false;
    // The caller's own key of the line (the screen's work row), carried
    // through a save untouched so that new product codes find their line.
    qint64 sourceRow = 0;

    // The name as it is stored: leading and trailing half-width blanks removed.
    QString storedName() const { return trimBlanks(shown(商品名)); }
    // A save stores exactly the lines whose stored name is not empty (a line
    // after an empty line too, a subtotal line as well); a line whose name is
    // only blanks is neither stored nor registered.
    bool isStored() const { return !storedName().isEmpty(); }
    // A line of the printed estimate: every line with a name (an empty text
    // counts), subtotal lines and lines after an empty line included.
    bool isPrinted() const { return 商品名.has_value(); }
};

struct EstimateDocument {
    EstimateHeader header;
    // The lines in screen order. From the screen: all of its lines, empty
    // ones included; from a read: the stored lines.
    QVector<EstimateLine> lines;

    // The lines a save stores, in order.
    QVector<const EstimateLine*> storedLines() const
    {
        QVector<const EstimateLine*> out;
        for (const EstimateLine& l : lines)
            if (l.isStored())
                out.push_back(&l);
        return out;
    }
};

}  // namespace store
