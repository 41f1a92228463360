#pragma once
// The product lookup: class ClsItemFind of the library PrjItemFind (class id
// "PrjItemFind.ClsItemFind"), created through the class factory
// (platform/com/ClassFactory.h).
//
// One use is one object: create it, set pcFrmStyle (0), pc単数選択 (True: the
// dialog starts in single choice), pc小数モード and pcDataFileName, show()
// (the dialog, modal to the calling window, which is active again once it
// has closed; show returns then), the return method, then read pc単数選択:
// True after a single choice, with pc商品コード (Null: no product chosen,
// the dialog closed without a choice; the caller then changes nothing) and
// the other product properties; False after a multiple choice, with
// pcMarkCnt and pcCodes ("12,34,": each code followed by a comma, in the
// dialog's order). Release the object. show() answers false, without
// showing the dialog, when the data file cannot be opened.
//
// For the library: its object is a QObject holding these dynamic properties
// and the invokable methods "bool show()" and "QVariant SetRetVal()" (the
// return method Ret商品コード under an ASCII name, as moc wants; an empty
// QVariant). It opens the data file with a connection of its own, closed
// with its dialog, and shows no message box.
//
//   property         in/out   content
//   pc商品コード      out      chosen product's code; Null when a single choice ended without one
//   pc商品名          out      text
//   pc商品区分        out      text
//   pc単位            out      text
//   pc単価            out      currency
//   pc仕入単価        out      currency
//   pc粗利            out      currency
//   pc非課税          out      flag
//   pcふりがな        out      text
//   pcアプリモード    in       no effect
//   pcDataFileName   in       full path of the data file
//   pcFrmStyle       in       no effect (callers pass 0)
//   pc単数選択        in/out   in: start in single choice; out: the mode the dialog ended in
//   pc小数モード      in       True: prices shown with decimals
//   pcMarkCnt        out      number of products marked in multiple choice
//   pcCodes          out      their codes, each followed by a comma
#include "platform/com/ClassFactory.h"

#include <QStringList>

namespace lookup {

class ClsItemFind : public vk::com::LookupObject {
public:
    static constexpr const char* kClassId = "PrjItemFind.ClsItemFind";
    ClsItemFind() : LookupObject(QString::fromLatin1(kClassId)) {}

    void setFrmStyle(int style) { set("pcFrmStyle", style); }
    void setSingleChoice(bool single) { set("pc単数選択", single); }
    void setDecimalMode(bool decimals) { set("pc小数モード", decimals); }
    void setDataFileName(const QString& path) { set("pcDataFileName", path); }

    bool show() { return invoke("show"); }
    bool SetRetVal() { return invoke("SetRetVal"); }

    bool singleChoice() const { return get("pc単数選択").toBool(); }
    // Single choice.
    QVariant itemCode() const { return get("pc商品コード"); }
    QVariant itemName() const { return get("pc商品名"); }
    QVariant itemClass() const { return get("pc商品区分"); }
    QVariant unit() const { return get("pc単位"); }
    QVariant unitPrice() const { return get("pc単価"); }
    QVariant purchasePrice() const { return get("pc仕入単価"); }
    QVariant grossProfit() const { return get("pc粗利"); }
    bool taxExempt() const { return get("pc非課税").toBool(); }
    QVariant kana() const { return get("pcふりがな"); }
    // Multiple choice.
    int markCount() const { return int(get("pcMarkCnt").toLongLong()); }
    QString codes() const { return get("pcCodes").toString(); }
    // The fields of pcCodes in order (the empty field after the last comma included).
    QStringList codeList() const { return codes().split(QLatin1Char(',')); }
};

}  // namespace lookup
