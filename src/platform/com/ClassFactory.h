#pragma once
// The class factory of the lookup libraries: an object of a lookup class is
// created from its class identifier ("PrjCustFind.ClsCustFind", ...).
//
// A lookup object is a QObject: its input and output properties are dynamic
// properties under their own names (setProperty("pcDataFile", ...),
// property("pccode")), and its methods are invokable by their ASCII names
// (QMetaObject::invokeMethod(obj, "FormShow")). The interface header of each
// class (src/lookup/<library>/<class>.h) names them and adds typed accessors.
//
// The libraries are Qt plug-ins in the program's lookup folder
// (<program folder>/lookup/). A library's plug-in object implements
// LookupLibrary and lists the class ids it creates in its metadata:
//
//   class PrjItemFind : public QObject, public vk::com::LookupLibrary {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "PrjItemFind.json")
//       Q_INTERFACES(vk::com::LookupLibrary)
//   public:
//       QObject* createObject(const QString& classId) override;
//   };
//
// with PrjItemFind.json holding {"classes": ["PrjItemFind.ClsItemFind"]}.
// The factory reads the metadata of the folder's libraries without loading
// them and loads only the one that lists the class; a loaded library stays
// loaded (its state is kept between uses) until the program ends.
//
// When no library lists the class, or the library cannot be loaded or does
// not create the object, no object is created, the reason goes to standard
// error, and the caller does nothing.
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace vk::com {

// What a lookup library's plug-in object implements.
class LookupLibrary {
public:
    virtual ~LookupLibrary() = default;
    // A new object of the class, owned by the caller; nullptr when the
    // library cannot create it.
    virtual QObject* createObject(const QString& classId) = 0;
};

// A new object of the class, owned by the caller; nullptr when no installed
// lookup library provides the class.
QObject* CreateObject(const QString& classId);

// Registers a class built into the program (or a test) under a class id;
// such a class is created before any library is looked for. An empty
// factory removes the registration.
void RegisterClass(const QString& classId, std::function<QObject*()> factory);

// The folder searched for the libraries: <program folder>/lookup, or the
// folder set here (tests); an empty folder restores the default.
QString LookupFolder();
void SetLookupFolder(const QString& folder);

// The same, released when the pointer goes.
inline std::unique_ptr<QObject> CreateOwned(const QString& classId)
{
    return std::unique_ptr<QObject>(CreateObject(classId));
}

// One use of a lookup class: the object created by its class id, released
// with the handle. Empty (false) when the class could not be created; then
// set() does nothing, get() gives an invalid QVariant and invoke() false.
class LookupObject {
public:
    explicit LookupObject(const QString& classId) : obj_(CreateObject(classId)) {}
    explicit operator bool() const { return obj_ != nullptr; }
    QObject* object() const { return obj_.get(); }

    QVariant get(const char* property) const { return obj_ ? obj_->property(property) : QVariant(); }
    void set(const char* property, const QVariant& v)
    {
        if (obj_)
            obj_->setProperty(property, v);
    }
    // Runs an invokable method without arguments; false when there is no
    // object or it has no such method, or when the method answers a bool
    // and answered false (a show method that could not show its dialog).
    bool invoke(const char* method);

private:
    std::unique_ptr<QObject> obj_;
};

}  // namespace vk::com

#define VK_COM_LOOKUP_LIBRARY_IID "jp.vok.com.LookupLibrary/1.0"
Q_DECLARE_INTERFACE(vk::com::LookupLibrary, VK_COM_LOOKUP_LIBRARY_IID)
