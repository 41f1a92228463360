#pragma once
// The customer lookup: class ClsCustFind of the library PrjCustFind (class
// id "PrjCustFind.ClsCustFind"), created through the class factory
// (platform/com/ClassFactory.h).
//
// One use is one object: create it, set pcDataFile and pcWorkFile,
// FormShow() (the dialog, modal to the calling window, which is active
// again once it has closed; FormShow returns then), SetRetVal(), read
// pccode (the chosen customer's code as text, "" when none: the dialog was
// closed without a choice, also in a lookup after an earlier choice, and
// the caller changes nothing), release it.
//
// For the library: its object is a QObject holding these dynamic properties
// and the invokable methods "bool FormShow()" and "QVariant SetRetVal()"
// (an empty QVariant); it opens the files with connections of its own (it
// writes only its scratch table w顧客参照 of the work file) and shows no
// message box.
//
//   property    in/out  content
//   pccode      out     the chosen customer's code as text, "" when none
//   pc顧客名     -       never written by the library
//   pcDataFile  in      full path of the data file
//   pcWorkFile  in      full path of the work file
#include "platform/com/ClassFactory.h"

namespace lookup {

class ClsCustFind : public vk::com::LookupObject {
public:
    static constexpr const char* kClassId = "PrjCustFind.ClsCustFind";
    ClsCustFind() : LookupObject(QString::fromLatin1(kClassId)) {}

    void setDataFile(const QString& path) { set("pcDataFile", path); }
    void setWorkFile(const QString& path) { set("pcWorkFile", path); }

    bool FormShow() { return invoke("FormShow"); }
    bool SetRetVal() { return invoke("SetRetVal"); }

    QString code() const { return get("pccode").toString(); }
};

}  // namespace lookup
