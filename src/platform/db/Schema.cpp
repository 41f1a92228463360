/*
 * Brings a database file up to the newest schema its scripts describe. schemaScripts() picks the
 * numbered resource files above a given version, splitSqlScript() cuts a script into statements,
 * and applySchema() runs them, with the file's user_version as the record of what has been done. A
 * new SQLite file has user_version 0, so script numbers have to start at 1.
 */
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace vk {

QStringList splitSqlScript(const QString& script)
{
    QStringList out;
    QString cur;
    bool inSingle = false, inDouble = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!inSingle && !inDouble && c == '-' && i + 1 < script.size() && script.at(i + 1) == '-') {
            // The skip stops on the newline, which the for loop then steps over; adding one back
            // keeps the words on either side of the comment apart.
            while (i < script.size() && script.at(i) != '\n')
                ++i;
            cur += '\n';
            continue;
        }
        // A doubled quote inside a string, as in 'it''s', flips the flag twice and so leaves it
        // set.
        if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == '"' && !inSingle)
            inDouble = !inDouble;
        if (c == ';' && !inSingle && !inDouble) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

bool applySchema(Database& db, const QVector<SchemaScript>& scripts, QString* error)
{
    bool ok = false;
    const int current = db.scalar("PRAGMA user_version", {}, &ok).toInt();
    if (!ok) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // The list must already be in ascending order. With user_version 2 and scripts 1 to 4, the
    // first two are skipped, and a failure in 4 leaves 3 committed and the file at version 3.
    for (const auto& s : scripts) {
        if (s.version <= current)
            continue;
        Transaction t(db);
        if (!t.ok()) {
            if (error)
                *error = db.lastError();
            return false;
        }
        for (const QString& stmt : splitSqlScript(s.text)) {
            if (!db.exec(stmt)) {
                if (error)
                    *error = QStringLiteral("schema %1: %2\n%3").arg(s.version).arg(db.lastError(), stmt.left(200));
                return false;
            }
        }
        // The number is written inside the script's own transaction, so the two are kept or lost
        // together.
        if (!db.exec(QStringLiteral("PRAGMA user_version = %1").arg(s.version)) || !t.commit()) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}

QVector<SchemaScript> schemaScripts(const QString& kind, int after)
{
    QVector<SchemaScript> out;
    const QDir dir(":/schema/" + kind);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        // NNN_<anything>.sql
        qsizetype digits = 0;
        while (digits < name.size() && name.at(digits).isDigit() && name.at(digits).unicode() < 128)
            ++digits;
        if (digits == 0 || digits == name.size() || name.at(digits) != '_' || !name.endsWith(QLatin1String(".sql")))
            continue;
        bool ok = false;
        const int version = QStringView(name).left(digits).toInt(&ok);
        if (!ok || version <= after)
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out.push_back({version, QString::fromUtf8(f.readAll())});
    }
    // The directory's name order puts 10_ before 9_, so the scripts are sorted again by number.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return out;
}

bool applySchema(Database& db, const QString& kind, QString* error)
{
    bool ok = false;
    const int current = db.scalar("PRAGMA user_version", {}, &ok).toInt();
    if (!ok) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return applySchema(db, schemaScripts(kind, current), error);
}

}  // namespace vk
