#pragma once
// Shared set-up of the A4 Type A/B report tests: the print record, the
// company settings, the print table w見積明細印刷 and the layout rows, all
// written directly into a fresh data folder.
#include "core/ModVok.h"
#include "print/PrintRecord.h"
#include "print/a4/Rpt見積書A401.h"
#include "print/a4/Rpt見積書A401B.h"
#include "support/TestSupport.h"

#include <QMetaType>
#include <QVariant>
#include <memory>

namespace a4test {

enum Layout { TypeA = 0, TypeB = 1 };

inline const char* Key(int layout) { return layout == TypeA ? "MA4" : "MA4B"; }

inline std::unique_ptr<RptA4Body> Make(int layout)
{
    if (layout == TypeA)
        return std::make_unique<Rpt見積書A401>();
    return std::make_unique<Rpt見積書A401B>();
}

struct Ln {
    QVariant name, qty, unit, price, amount;
    bool subtotal = false;
};

inline bool AddLines(const QVector<Ln>& lines)
{
    bool ok = WorkDB.begin();
    int no = 0;
    for (const Ln& l : lines) {
        ok = ok && WorkDB.exec(QStringLiteral("insert into w見積明細印刷 (行番号, 商品名, 数量, 単位, 単価, 金額, 小計) "
                                              "values (?, ?, ?, ?, ?, ?, ?)"),
                               {++no, l.name, l.qty, l.unit, l.price, l.amount, l.subtotal ? 1 : 0});
    }
    return ok && WorkDB.commit();
}

// n lines "品i", quantity 1, unit "個", unit price and amount i * 100.
inline bool AddPlainLines(int n)
{
    QVector<Ln> lines;
    for (int i = 1; i <= n; ++i)
        lines << Ln{QStringLiteral("品%1").arg(i), 1, QStringLiteral("個"), i * 100, i * 100};
    return AddLines(lines);
}

inline void FillRecord()
{
    PrnMitumori = PrnMitumoriRec();
    PrnMitumori.伝票番号 = QStringLiteral("1024");
    PrnMitumori.日付 = QStringLiteral("令和 06年04月01日");
    PrnMitumori.顧客名 = QStringLiteral("株式会社山田商店");
    PrnMitumori.敬称 = QStringLiteral("御中");
    PrnMitumori.郵便番号 = QStringLiteral("1234567");
    PrnMitumori.住所1 = QStringLiteral("東京都千代田区1-1");
    PrnMitumori.住所2 = QStringLiteral("山田ビル3F");
    PrnMitumori.件名 = QStringLiteral("事務機器一式");
    PrnMitumori.有効期限 = QStringLiteral("30日");
    PrnMitumori.支払条件 = QStringLiteral("月末締め翌月払い");
    PrnMitumori.受渡場所 = QStringLiteral("貴社指定場所");
    PrnMitumori.納期 = QStringLiteral("受注後2週間");
    PrnMitumori.税抜計 = QStringLiteral("100,000");
    PrnMitumori.消費税 = QStringLiteral("10,000");
    PrnMitumori.合計 = QStringLiteral("110,000");
    PrnMitumori.税区分 = QStringLiteral("外税");

    JisyaRec.自社名 = QStringLiteral("ボック商事株式会社");
    JisyaRec.郵便番号 = QStringLiteral("7654321");
    JisyaRec.住所 = QStringLiteral("大阪府大阪市北区2-2");
    JisyaRec.電話番号 = QStringLiteral("06-1111-2222");
    JisyaRec.FAX = QStringLiteral("06-1111-3333");
    JisyaRec.税計算 = true;
    JisyaRec.小数使用 = QStringLiteral("しない");
}

// Stores a layout row with the given fields (the others Null) and loads it
// into the cache as the launcher does; answers the slot.
inline int StoreLayoutRow(const QString& key, const QVariantMap& fields)
{
    QStringList cols{QStringLiteral("型番")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{key};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    if (!vktest::DataExec(QStringLiteral("delete from 印刷フォーム where 型番 = ?"), {key}) ||
        !vktest::DataExec(QStringLiteral("insert into 印刷フォーム (%1) values (%2)")
                              .arg(cols.join(','), marks.join(',')),
                          values))
        return -2;
    PrnFormIdx = Read印刷フォーム(key);
    return PrnFormIdx;
}

}  // namespace a4test

Q_DECLARE_METATYPE(a4test::Ln)
