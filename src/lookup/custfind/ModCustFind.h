#pragma once
// ModCustFind: the state of the customer lookup library PrjCustFind, one
// copy for as long as the library is loaded, shared by every ClsCustFind
// object and by the dialog FrmCustFind.
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

namespace custfind {

// The paths handed in, copied from pcDataFile and pcWorkFile by FormShow.
extern QVariant CustDataFile;
extern QVariant CustWorkFile;
// The chosen customer's code as text: empty from the start of FormShow
// until the dialog's choice.
extern QString CustRetCode;

// The connection to the work file, open while the dialog is loaded: the
// grid shows w顧客参照 through it and the searches refill that table.
vk::Database& CustWorkDB();

// The work table of the matches.
inline const QString kLookupTable = QStringLiteral("w顧客参照");

// The work of FormShow once the paths are copied and the result emptied:
// the dialog modal to the calling window.
bool ShowCustFind();

}  // namespace custfind
