// PrjPostFind: the postal-code lookup library, a plug-in of the class
// factory (platform/com/ClassFactory.h) that creates the class
// "PrjPostFind.ClsPostFind". What callers see of the class is in
// ClsPostFind.h.
#include "lookup/postfind/ModPostFind.h"
#include "platform/com/ClassFactory.h"

namespace postfind {

// One object per lookup. Its properties are plain stored values (dynamic
// properties): pc郵便番号 and pc住所 out, pcData and pcYubin in, pcDtDir
// and pcYubinDir stored and never read; pcErrFile and pcErrCause out, set
// by FormShow.
class ClsPostFind : public QObject {
    Q_OBJECT
public:
    ClsPostFind()
    {
        setProperty("pc郵便番号", QString());
        setProperty("pc住所", QString());
    }

    // Copies the paths into the library, empties the result and shows the
    // dialog modally; returns when it has closed. False when the dialog
    // could not be loaded (a file missing, held, damaged or not the
    // expected database): pcErrFile and pcErrCause then say which and why.
    Q_INVOKABLE bool FormShow()
    {
        PostDictFile = property("pcYubin");
        PostDataFile = property("pcData");
        Ret郵便番号.clear();
        Ret住所.clear();
        PostFailedFile.clear();
        PostFailureCause.clear();
        const bool shown = ShowPostFind();
        setProperty("pcErrFile", PostFailedFile);
        setProperty("pcErrCause", PostFailureCause);
        return shown;
    }

    // Copies the result into pc郵便番号 and pc住所; returns nothing.
    Q_INVOKABLE QVariant SetRetVal()
    {
        setProperty("pc郵便番号", Ret郵便番号);
        setProperty("pc住所", Ret住所);
        return {};
    }
};

class PrjPostFind : public QObject, public vk::com::LookupLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "PrjPostFind.json")
    Q_INTERFACES(vk::com::LookupLibrary)
public:
    QObject* createObject(const QString& classId) override
    {
        if (classId == QLatin1String("PrjPostFind.ClsPostFind"))
            return new ClsPostFind;
        return nullptr;
    }
};

}  // namespace postfind

#include "PrjPostFind.moc"
