#pragma once
// Schema runner: a file's schema is a list of numbered scripts; each file
// records the number of the last script applied (PRAGMA user_version), and
// opening it applies the scripts it has not seen yet, each in one transaction.
#include "platform/db/Database.h"

namespace vk {

struct SchemaScript {
    int version;
    QString text;  // statements separated by ';' at the end of a statement
};

// Splits a script into statements (respects quotes and -- comments).
QStringList splitSqlScript(const QString& script);

// Applies every script whose version is above the file's user_version.
// Returns false (and leaves the file as it was before the failing script)
// when a statement fails; error says which.
bool applySchema(Database& db, const QVector<SchemaScript>& scripts, QString* error = nullptr);

// Scripts found as resources ":/schema/<kind>/NNN_*.sql", ordered by NNN;
// only those numbered above `after` (only their text is read).
QVector<SchemaScript> schemaScripts(const QString& kind, int after = 0);

// Applies the scripts of `kind` (schemaScripts) that the file has not seen
// yet; a file that is up to date costs one look at its user_version.
bool applySchema(Database& db, const QString& kind, QString* error = nullptr);

}  // namespace vk
