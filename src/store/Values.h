#pragma once
// The field values of the stores' structs: a text or an amount that may be
// Null in the file. A Null field is std::nullopt; an empty text is an empty
// QString, stored as an empty text (never as Null).
#include "platform/sys/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace store {

using Text = std::optional<QString>;         // a text field; nullopt is Null
using Money = std::optional<vk::Currency>;   // an amount or quantity; nullopt is Null

// A value read from a field.
Text textOf(const QVariant& v);
Money moneyOf(const QVariant& v);               // rounded to four decimals
std::optional<qint64> wholeOf(const QVariant& v);  // Null: nullopt
std::optional<bool> flagOf(const QVariant& v);     // Null: nullopt; true for 1 and -1

// A stored date and time: the text "yyyy-MM-dd HH:mm:ss" is read without
// the general date parser (a list reads many); other forms as
// vk::toDateTime reads them. Invalid for Null or an unreadable text.
QDateTime dateTimeOf(const QVariant& v);

// The bound form of a value: nullopt binds Null, a text binds as text (an
// empty QString as an empty text, not as Null).
QVariant bindText(const Text& t);
QVariant bindText(const QString& t);
QVariant bindMoney(const Money& m);

// The program's one gross-profit rule: amount − quantity × purchase price,
// formed exactly; 0 when the purchase price is 0 or not given; an amount or a
// quantity not given counts as 0. An estimate line uses it with its amount
// and quantity, a product with its unit price and a quantity of one.
vk::Currency grossProfit(const Money& amount, const Money& quantity, const Money& cost);

// Sets a field of a record for a write and names it among the fields that
// the write stores (the company settings, the layout rows).
template <class T, class V, class Field>
void setField(std::optional<T>& member, const V& value, QList<Field>& fields, Field f)
{
    member = value;
    fields << f;
}

// The text as shown, "" for Null.
inline QString shown(const Text& t)
{
    return t.value_or(QString());
}

// Leading and trailing half-width blanks removed (full-width blanks stay), as
// the name columns take a name.
QString trimBlanks(const QString& t);

// A like pattern as the searches take it (* any text, ? one character, # one
// digit, [..] and [!..] a character class) as a GLOB pattern for
// "lower(field) glob lower(?)": letter case does not count.
// containing wraps it in * on both sides (a contains-match), prefix adds *
// at the end (a begins-with match).
enum class Match { Exact, Prefix, Contains };
QString globPattern(const QString& likePattern, Match match);

}  // namespace store
