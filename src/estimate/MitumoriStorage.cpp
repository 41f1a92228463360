// The estimate storage side of the estimate screen: reading, checking, saving
// and deleting a stored estimate, the product entry and the estimate list.
#include "estimate/Mitumori.h"

#include "core/ModVok.h"
#include "core/msg.h"

void Mitumori::Read見積書()
{
    Clear見積書(false);
    // Reading the stored header and lines goes here.
}

bool Mitumori::Read見積書ヘッダ()
{
    // Reading the stored header into the controls goes here.
    return false;
}

bool Mitumori::見積書EntryCheck()
{
    const auto refuse = [](const char* key, QWidget* focus) {
        ShowMsg登録(QString::fromUtf8(key), QString());
        focus->setFocus();
        return false;
    };
    if (txt伝票番号->text().isEmpty())
        return refuse("チェック", txt伝票番号);
    if (txt日付->isNull())
        return refuse("チェック", txt日付);
    if (cmb顧客名->text().isEmpty())
        return refuse("チェック", cmb顧客名);
    Grid明細->commitEdit();
    Grid明細->moveFirst();
    if (vk::nzText(Grid明細->value(c商品名)).isEmpty())
        return refuse("商品未登録", Grid明細);
    return true;
}

void Mitumori::Entry見積書(bool fresh)
{
    Q_UNUSED(fresh);
    // Saving the header and lines (with the new customers and products) goes here.
    txt伝票番号->setFocus();
}

bool Mitumori::Del見積書()
{
    vk::Transaction tx(DataDB);
    return tx.ok() && DataDB.exec(QStringLiteral("delete from 見積書 where 伝票番号 = ?"), {txt伝票番号->text()}) &&
           tx.commit();
}

bool Mitumori::Del見積書ヘッダ(const QString& number)
{
    vk::Transaction tx(DataDB);
    return tx.ok() && DataDB.exec(QStringLiteral("delete from 見積書ヘッダ where 伝票番号 = ?"), {number}) &&
           tx.commit();
}

void Mitumori::cmd商品_Click()
{
    // The product entry through the product lookup library goes here.
}

void Mitumori::cmd商品詳細_Click()
{
    // The product detail panel Cn商品詳細 of the product entry goes here.
}

void Mitumori::Clear商品詳細()
{
    Read商品区分();
    Read単位in見積();
}

void Mitumori::Show見積一覧()
{
    vk::Form* list = vk::Forms::load(QStringLiteral("MitumoriList"));
    if (!list)
        return;
    list->setWindowStateNormal();
    list->Show();
}
