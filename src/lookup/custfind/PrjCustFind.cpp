// PrjCustFind: the customer lookup library, a plug-in of the class factory
// (platform/com/ClassFactory.h) that creates the class
// "PrjCustFind.ClsCustFind". What callers see of the class is in
// ClsCustFind.h.
#include "lookup/custfind/ModCustFind.h"
#include "platform/com/ClassFactory.h"

namespace custfind {

// One object per lookup. Its properties are plain stored values (dynamic
// properties): pccode out, pcDataFile and pcWorkFile in, pc顧客名 never
// written by the library.
class ClsCustFind : public QObject {
    Q_OBJECT
public:
    ClsCustFind() { setProperty("pccode", QString()); }

    // Copies the paths into the library, empties the result and shows the
    // dialog modally; returns when it has closed.
    Q_INVOKABLE bool FormShow()
    {
        CustDataFile = property("pcDataFile");
        CustWorkFile = property("pcWorkFile");
        CustRetCode.clear();
        return ShowCustFind();
    }

    // Copies the chosen customer's code into pccode ("" when none).
    Q_INVOKABLE QVariant SetRetVal()
    {
        setProperty("pccode", CustRetCode);
        return {};
    }
};

class PrjCustFind : public QObject, public vk::com::LookupLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "PrjCustFind.json")
    Q_INTERFACES(vk::com::LookupLibrary)
public:
    QObject* createObject(const QString& classId) override
    {
        if (classId == QLatin1String("PrjCustFind.ClsCustFind"))
            return new ClsCustFind;
        return nullptr;
    }
};

}  // namespace custfind

#include "PrjCustFind.moc"
