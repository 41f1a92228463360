#pragma once
// The postal-code lookup: class ClsPostFind of the library PrjPostFind
// (class id "PrjPostFind.ClsPostFind"), created through the class factory
// (platform/com/ClassFactory.h).
//
// One use is one object: create it, set pcData and pcYubin, FormShow() (the
// dialog, modal to the calling window, which is active again once it has
// closed; FormShow returns then), SetRetVal(), read pc郵便番号 and pc住所,
// release it. A non-empty pc郵便番号 is the user's choice; an empty one
// means the dialog was closed without one (also when the user chose on an
// empty row): the caller then changes nothing. The caller checks
// beforehand that the dictionary exists and shows its own message;
// FormShow() answers false, without showing the dialog or creating a file,
// when a file is missing, held by another program, damaged or not the
// database it should be: pcErrFile then names the file and pcErrCause says
// why in the user's words, for the caller's message.
//
// For the library: its object is a QObject holding these dynamic properties
// (a new object holds empty texts) and the invokable methods
// "bool FormShow()" and "QVariant SetRetVal()" (an empty QVariant); the
// library opens the files it is given with connections of its own and shows
// no message box.
//
//   property    in/out  content
//   pc郵便番号   out     the chosen postal code ("" when none)
//   pc住所       out     the chosen address: prefecture, city, town and street number
//   pcDtDir      in      stored, never read
//   pcYubinDir   in      stored, never read
//   pcData       in      full path of the data file
//   pcYubin      in      full path of the postal dictionary
//   pcErrFile    out     the file the dialog could not use ("" when it showed)
//   pcErrCause   out     why, in the user's words ("" when it showed)
#include "platform/com/ClassFactory.h"

namespace lookup {

class ClsPostFind : public vk::com::LookupObject {
public:
    static constexpr const char* kClassId = "PrjPostFind.ClsPostFind";
    ClsPostFind() : LookupObject(QString::fromLatin1(kClassId)) {}

    void setDataFile(const QString& path) { set("pcData", path); }
    void setYubinFile(const QString& path) { set("pcYubin", path); }

    // False when there is no object or the dialog could not be shown.
    bool FormShow() { return invoke("FormShow"); }
    bool SetRetVal() { return invoke("SetRetVal"); }

    QString postalCode() const { return get("pc郵便番号").toString(); }
    QString address() const { return get("pc住所").toString(); }
    QString failedFile() const { return get("pcErrFile").toString(); }
    QString failureCause() const { return get("pcErrCause").toString(); }
};

}  // namespace lookup
