#pragma once
// The bulk deletes of the maintenance screen, one function per delete, each
// the statements of that delete on one connection (those of estimates,
// customers, products and code lists through their stores). They run inside the
// caller's transaction and stop at the first statement that fails (false;
// db.lastError() says why), so the caller rolls the whole button back.
#include "platform/db/Database.h"

#include <QVector>

namespace hosyu {

// Every estimate (lines, then headers); the estimate counter becomes Null.
bool DelAllMitumoriList(vk::Database& db);
// Every customer; the customer counter becomes Null.
bool DelAllKokyaku(vk::Database& db);
// Every product.
bool DelAllSyohin(vk::Database& db);
// Empties the names of every code list; the rows stay, free for new names.
bool DelAllCodeMaster(vk::Database& db);
// Every layout settings row.
bool DeletePrintInfo(vk::Database& db);
// The company settings back to the reset row: every field Null but the
// seventeen switches and values of a fresh start.
bool Delete自社情報(vk::Database& db);
// One customer and the estimates that carry its code.
bool DelKokyaku(vk::Database& db, qint64 code);

// The codes of the customers with the name (compared as the master compares
// names), in code order. ok is false when they cannot be read (db.lastError()
// says why): that is no answer, not "no such customer".
QVector<qint64> KokyakuCodesByName(vk::Database& db, const QString& name, bool* ok);
bool KokyakuExists(vk::Database& db, qint64 code, bool* ok);

}  // namespace hosyu
