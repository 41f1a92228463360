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

// Scripts found as resources ":/schema/<kind>/NNN_*.sql", ordered by NNN.
QVector<SchemaScript> schemaScripts(const QString& kind);

}  // namespace vk
