#pragma once
// Stored estimates written straight into the data file, as the save writes
// them: one 見積書ヘッダ row and its 見積書 rows (lines and the tax row).
#include "core/ModVok.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace listtest {

struct Estimate {
    QString no;
    QDateTime date;
    qint64 code = 0;
    QString name;
    QString person;
    QVariant amount;  // Null allowed
    QVariant rank;    // Null allowed
    int lines = 2;
};

inline QString stamp(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline bool AddEstimate(const Estimate& e)
{
    if (!vktest::DataExec(QStringLiteral("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 担当者, 金額, "
                                         "ランク, 税区分) values (?, ?, ?, ?, ?, ?, ?, '外税')"),
                          {e.no, stamp(e.date), e.code, e.name, e.person, e.amount, e.rank}))
        return false;
    for (int i = 0; i < e.lines; ++i) {
        if (!vktest::DataExec(QStringLiteral("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 商品名, "
                                             "数量, 単価, 金額) values (?, ?, 1, ?, ?, ?, 1, 100, 100)"),
                              {e.no, e.code, stamp(e.date), i, QStringLiteral("品%1").arg(i)}))
            return false;
    }
    return vktest::DataExec(QStringLiteral("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 日付, 行番号, 金額) "
                                           "values (?, ?, 5, ?, 1, 10)"),
                            {e.no, e.code, stamp(e.date)});
}

inline QDateTime at(int y, int m, int d, int hh = 10, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

inline int headerCount(const QString& no)
{
    return vktest::Scalar(QStringLiteral("select count(*) from 見積書ヘッダ where 伝票番号 = ?"), {no}).toInt();
}

inline int lineCount(const QString& no)
{
    return vktest::Scalar(QStringLiteral("select count(*) from 見積書 where 伝票番号 = ?"), {no}).toInt();
}

// The numbers listed in w見積一覧, in stored order.
inline QStringList ListedNumbers()
{
    QStringList out;
    for (const auto& r : WorkDB.rows(QStringLiteral("select 伝票番号 from w見積一覧 order by rowid")))
        out << r.value(0).toString();
    return out;
}

inline bool SetEra(const QVariant& era)
{
    const bool ok = vktest::DataExec(QStringLiteral("update 自社情報 set 年号 = ?"), {era});
    Load自社情報();
    JisyaRec.年号 = era.isNull() ? QString() : era.toString();  // a Null field leaves it unset
    return ok;
}

}  // namespace listtest
