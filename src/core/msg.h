#pragma once
// The message module: every confirmation, notice and warning of the program
// goes through ShowMsg, looked up by kind and key in one fixed table.
#include <QString>

// Shows the box of the row (kind, key) with the subject inserted; true only
// when the row is a question and the user chose Yes. A pair that is not in
// the table shows nothing and gives false.
bool ShowMsg(const QString& kind, const QString& key, const QString& subject);
bool ShowMsg登録(const QString& key, const QString& subject);
