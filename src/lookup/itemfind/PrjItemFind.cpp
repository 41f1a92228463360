// PrjItemFind: the product lookup library, a plug-in of the class factory
// (platform/com/ClassFactory.h) that creates the class
// "PrjItemFind.ClsItemFind". What callers see of the class is in
// ClsItemFind.h.
#include "lookup/itemfind/ModItemFind.h"
#include "platform/com/ClassFactory.h"
#include "platform/db/Recordset.h"

namespace itemfind {

// One object per lookup. Its properties are plain stored values (dynamic
// properties under their own names).
class ClsItemFind : public QObject {
    Q_OBJECT
public:
    ClsItemFind()
    {
        setProperty("pcCodes", QString());
        setProperty("pcMarkCnt", 0);
    }

    // Copies the inputs into the library, empties the result and shows the
    // dialog modally; returns when it has closed. False when the dialog
    // could not be loaded (the data file cannot be opened).
    Q_INVOKABLE bool show()
    {
        ItemDataFile = property("pcDataFileName");
        ItemAppMode = property("pcアプリモード");
        ItemFrmStyle = property("pcFrmStyle");
        ItemSingle = vk::isTrue(property("pc単数選択"));
        ItemDecimal = vk::isTrue(property("pc小数モード"));
        ItemChosen = {};
        ItemMarkCnt = 0;
        ItemCodes.clear();
        setProperty("pcCodes", QString());
        return ShowItemFind();
    }

    // The return method (Ret商品コード): copies the dialog's result into the
    // properties. pc単数選択 tells the mode the dialog ended in: after a
    // single choice pc商品コード and the other product properties (the code
    // Null, the others as they were, when no product was chosen); after a
    // multiple choice pcMarkCnt and pcCodes.
    Q_INVOKABLE QVariant SetRetVal()
    {
        setProperty("pc単数選択", ItemSingle);
        if (!ItemSingle) {
            setProperty("pcMarkCnt", ItemMarkCnt);
            setProperty("pcCodes", ItemCodes);
            return {};
        }
        if (vk::isNullValue(ItemChosen.code) || ItemChosen.code.toString().isEmpty()) {
            setProperty("pc商品コード", QVariant());
            return {};
        }
        setProperty("pc商品コード", ItemChosen.code);
        setProperty("pc商品名", ItemChosen.商品名);
        setProperty("pc商品区分", ItemChosen.商品区分);
        setProperty("pc単位", ItemChosen.単位);
        setProperty("pc単価", ItemChosen.単価.toDouble());
        setProperty("pc仕入単価", ItemChosen.仕入単価.toDouble());
        setProperty("pc粗利", ItemChosen.粗利.toDouble());
        setProperty("pc非課税", ItemChosen.非課税);
        setProperty("pcふりがな", ItemChosen.ふりがな);
        return {};
    }
};

class PrjItemFind : public QObject, public vk::com::LookupLibrary {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VK_COM_LOOKUP_LIBRARY_IID FILE "PrjItemFind.json")
    Q_INTERFACES(vk::com::LookupLibrary)
public:
    QObject* createObject(const QString& classId) override
    {
        if (classId == QLatin1String("PrjItemFind.ClsItemFind"))
            return new ClsItemFind;
        return nullptr;
    }
};

}  // namespace itemfind

#include "PrjItemFind.moc"
