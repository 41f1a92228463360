#pragma once
// The money rules of an estimate: rounding an amount to whole yen in one of
// the three rounding modes, and the consumption-tax rate of a date. Plain
// functions over values: the tax settings come in as a TaxSettings value and
// the rounding as a Rounding, parsed once from its stored text; nothing here
// reads the program's globals (ModVok.h has the forms that take them from
// JisyaRec).
#include "platform/sys/Currency.h"

#include <QDate>
#include <QString>

// The rounding modes of the settings, the customers and the estimates.
enum class Rounding {
    切り捨て,  // towards zero
    四捨五入,  // halves away from zero
    切り上げ,  // away from zero
};

// The stored texts "切り捨て" and "四捨五入" select their mode; any other text
// ("切り上げ", an empty text, a text of another program) rounds away from zero.
Rounding RoundingOf(const QString& text);

// Limits of an amount that the rounding accepts: −9999999999.99 to
// 9999999999.99, the limits themselves included.
bool InCalc端数Range(const vk::Exact& amount);

// The amount rounded to a whole number by the mode; 0 outside the limits.
// 切り捨て nudges a positive amount up by 1e-8 first (the noise of a product),
// 切り上げ rounds every fraction above 0.00001 away from zero.
vk::Currency Calc端数(const vk::Exact& amount, Rounding mode);
vk::Currency Calc端数(double amount, Rounding mode);

// The tax settings of the company (自社情報) as a value.
struct TaxSettings {
    bool 税計算 = true;  // tax is computed on estimates at all
    double 税率 = 0;     // per cent from 税実施 on; 0: not set
    QDate 税実施;        // invalid: not set
    double 税率2 = 0;    // per cent before 税実施; 0: the earlier 3 %
};

// The consumption-tax rate (0.05 for 5 %) on a date: 5 % unless the date,
// 税実施 and 税率 are all given; then 税率 from 税実施 on, and before it 税率2,
// or 3 % when that is not set.
double Get消費税率(const TaxSettings& settings, const QDate& date);
