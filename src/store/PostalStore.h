#pragma once
// The postal dictionary yubin2000.mdb and what the postal lookup reads of
// the data file.
//
// Dictionary (PostalDictionary): the table 郵便番号, one row per postal
// code and town, never written by the program; and the postal lookup's two
// scratch tables 市町村名 (the cities of the prefecture listed last) and 町名
// (the towns of the city listed last), which its city and town type-ahead
// read. A dictionary that cannot be written (a read-only file or medium, a
// file another program holds) keeps its scratch tables as temporary tables
// of the same names on the connection (prepareScratchTables), so that the
// listings work all the same.
//
// Data file (Prefectures, ReadLocalArea): the prefecture list 都道府県 and
// the local-area preset of the 自社情報 row.
//
// Every value goes in bound; a text typed by the user is searched for as it
// stands (its %, _ and \ are no wildcards). A failed statement answers
// false through ok (and no rows), with the reason in the connection's
// lastError().
#include "platform/db/Database.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace store {

// One row of 郵便番号 with its seven fields in the table's order; a Null
// field is an invalid QVariant.
using PostalRow = vk::Row;
enum PostalField : int { f番号, f県かな, f市町村かな, f町名かな, f県漢字, f市町村漢字, f町名漢字, kPostalFields };

class PostalDictionary {
public:
    explicit PostalDictionary(vk::Database& db) : db_(db) {}

    // The address of a postal code: 県漢字, 市町村漢字 and 町名漢字 of its
    // first row joined (a Null part counts as empty); nullopt when no row
    // has the code. The code is compared as given ("100-0001" finds nothing).
    std::optional<QString> addressOf(const QString& code, bool* ok = nullptr);

    // The searches of the postal lookup; each gives at most `limit` rows.
    // Rows of one code (exact) or of the codes beginning with the text, in
    // code order; rows without a city are left out.
    QVector<PostalRow> byCode(const QString& code, bool exact, int limit, bool* ok = nullptr);
    // Rows whose city (or town) reading contains the text, ordered by that
    // reading and then by code; rows without a city are left out.
    enum class Reading { City, Town };
    QVector<PostalRow> byReading(Reading reading, const QString& text, int limit, bool* ok = nullptr);
    // The listings: rows naming a town of a prefecture, of a city of a
    // prefecture, or a town of a city of a prefecture, in the order of the
    // city reading and then the town reading.
    QVector<PostalRow> ofPrefecture(const QString& prefecture, int limit, bool* ok = nullptr);
    QVector<PostalRow> ofCity(const QString& prefecture, const QString& city, int limit, bool* ok = nullptr);
    QVector<PostalRow> ofTown(const QString& prefecture, const QString& city, const QString& town, int limit,
                              bool* ok = nullptr);

    // The scratch tables: writable ones of the file, or, when the file's
    // cannot be written, temporary ones of the same names on this
    // connection (temporary says which). Either way they are empty
    // afterwards. False when neither can be had.
    bool prepareScratchTables(bool* temporary = nullptr);

    struct City {
        QVariant 県漢字, 市町村かな, 市町村漢字;
    };
    struct Town {
        QVariant 町名かな, 町名漢字;
    };
    // A listing's entries replace a scratch table's rows, in order, all or
    // none: the file's table in one transaction, a temporary one as it is.
    bool replaceCities(const QVector<City>& cities);
    bool replaceTowns(const QVector<Town>& towns);
    // The type-ahead: the name of the first city (town) of the scratch table
    // whose reading begins with the kana, by reading and then by the order
    // the entries were added; the empty text when there is none.
    QString firstCity(const QString& kana, bool* ok = nullptr);
    QString firstTown(const QString& kana, bool* ok = nullptr);

private:
    vk::Database& db_;
};

// Opens the postal dictionary at `path` (a file that holds 郵便番号): false
// when it cannot be used, with *cause in the user's words (held by another
// program, damaged, not a dictionary of this system); the connection's
// lastError() keeps the driver's text.
bool OpenPostalDictionary(vk::Database& db, const QString& path, QString* cause);

// The prefecture list 都道府県 of the data file.
class Prefectures {
public:
    explicit Prefectures(vk::Database& data) : db_(data) {}
    // The names in the order of 都道府県コード (a Null name as an empty text).
    QStringList names(bool* ok = nullptr);
    // The first prefecture whose reading かな begins with the kana, by
    // reading; the empty text when there is none.
    QString firstByReading(const QString& kana, bool* ok = nullptr);

private:
    vk::Database& db_;
};

// The local area that the postal lookup opens on: the 自社情報 row's
// YubinLocalEria when its switch YubinLocalEriaSw is on and the text is not
// Null; nullopt otherwise (no row, switch off or Null, no text). ok is false
// when the row cannot be read (no such table or field).
std::optional<QString> ReadLocalArea(vk::Database& data, bool* ok = nullptr);

}  // namespace store
