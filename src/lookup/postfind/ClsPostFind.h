#pragma once
// The postal-code lookup: class ClsPostFind of the library PrjPostFind
// (class id "PrjPostFind.ClsPostFind"), created through the class factory
// (platform/com/ClassFactory.h).
//
// One use is one object: create it, set pcData and pcYubin, FormShow() (the
// dialog, modal to the calling window; returns when it has closed),
// SetRetVal(), read pc郵便番号 and pc住所, release it. A non-empty
// pc郵便番号 is the user's choice; an empty one means the dialog was closed
// without one. The caller checks beforehand that the dictionary exists.
//
// For the library: its object is a QObject holding these dynamic properties
// (a new object holds empty texts) and the invokable methods FormShow() and
// SetRetVal(); the library opens the files it is given with connections of
// its own and shows no message box.
//
//   property    in/out  content
//   pc郵便番号   out     the chosen postal code ("" when none)
//   pc住所       out     the chosen address: prefecture, city, town and street number
//   pcDtDir      in      stored, never read
//   pcYubinDir   in      stored, never read
//   pcData       in      full path of the data file
//   pcYubin      in      full path of the postal dictionary
#include "platform/com/ClassFactory.h"

namespace lookup {

class ClsPostFind : public vk::com::LookupObject {
public:
    static constexpr const char* kClassId = "PrjPostFind.ClsPostFind";
    ClsPostFind() : LookupObject(QString::fromLatin1(kClassId)) {}

    void setDataFile(const QString& path) { set("pcData", path); }
    void setYubinFile(const QString& path) { set("pcYubin", path); }

    bool FormShow() { return invoke("FormShow"); }
    bool SetRetVal() { return invoke("SetRetVal"); }

    QString postalCode() const { return get("pc郵便番号").toString(); }
    QString address() const { return get("pc住所").toString(); }
};

}  // namespace lookup
