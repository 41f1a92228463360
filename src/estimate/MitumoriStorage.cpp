// The estimate storage side of the estimate screen: checking, saving (with
// the registration of the customer and the products), reading back and
// deleting a stored estimate, the number box and the estimate list button.
//
// The screen copies between its boxes and lines and an estimate document;
// the estimate store does the rest. A save is one transaction on the data
// file; the screen is only changed after it committed, so a failed save
// leaves the stored estimate, the counter and the screen as they were.
#include "estimate/Mitumori.h"
#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "core/msg.h"
#include "platform/dialogs/Dialogs.h"
#include "store/EstimateStore.h"

#include <QRegularExpression>

using estimate::boxMoney;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

bool digitsOnly(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

// The totals of the lines a save stores, by the screen's rules for its
// total boxes: the header's totals and the tax row cover exactly those lines.
void totalsOfStoredLines(store::EstimateDocument& doc, const QDate& date)
{
    store::EstimateHeader& h = doc.header;
    const estimate::EstimateTotals t = estimate::ComputeTotals(
        doc.storedLines(),
        {store::shown(h.税区分), RoundingOf(store::shown(h.税端数)), TaxSettingsOf(JisyaRec), date});
    h.粗利 = t.profit;
    h.金額 = t.grand;
    h.消費税 = t.tax ? store::Money(*t.tax) : std::nullopt;
    h.税抜計 = t.net ? store::Money(*t.net) : std::nullopt;
}

}  // namespace

// ---- the document on the screen --------------------------------------------------------

bool Mitumori::documentOnScreen(store::EstimateDocument* doc)
{
    store::EstimateHeader& h = doc->header;
    h = store::EstimateHeader{};
    h.伝票番号 = txt伝票番号->text();
    if (!txt日付->isNull()) {
        // A new estimate takes the time of day once, here; a read one keeps its own.
        const QTime time = dt時間->value().isNull() ? QTime::currentTime() : dt時間->time();
        h.日付 = QDateTime(txt日付->date(), QTime(time.hour(), time.minute(), time.second()));
    }
    bool whole = false;
    const qint64 code = txt顧客コード->text().trimmed().toLongLong(&whole);
    if (whole)
        h.顧客コード = code;
    h.顧客名 = cmb顧客名->text();
    h.敬称 = cmb敬称->text();
    h.ふりがな = txtふりがな->text();
    h.担当者 = cmb担当->text();
    h.郵便番号 = txt郵便番号->text();
    h.住所1 = txt住所1->text();
    h.住所2 = txt住所2->text();
    h.税区分 = cmb税区分->text();
    h.税端数 = cmb税端数->text();
    h.電話番号 = txt電話番号->text();
    h.FAX = txtFAX->text();
    h.ランク = cmbランク->text();
    h.納期 = txt納期->text();
    h.支払条件 = cmb支払条件->text();
    h.受渡場所 = cmb受渡場所->text();
    h.有効期限 = cmb有効期限->text();
    h.件名 = txt件名->text();
    h.クイック読込 = Chkクイック->isChecked();
    h.消費税 = boxMoney(txt税計);
    h.税抜計 = boxMoney(txt税抜計);
    h.金額 = boxMoney(txt合計);
    h.粗利 = boxMoney(num粗利計);

    return store::EstimateWorkTable(WorkDB).read(&doc->lines);
}

bool Mitumori::writeLineCodes(const store::EstimateDocument& before, const store::EstimateDocument& after)
{
    QVector<const store::EstimateLine*> changed;
    for (int i = 0; i < after.lines.size() && i < before.lines.size(); ++i)
        if (after.lines.at(i).商品コード != before.lines.at(i).商品コード)
            changed.push_back(&after.lines.at(i));
    if (changed.isEmpty())
        return true;
    const bool ok = store::EstimateWorkTable(WorkDB).writeCodes(changed);
    if (!ok)
        ReportDbError(s("商品コードを明細行に記入"), WorkDB);
    Grid明細->refresh();
    return ok;
}

// ---- the number box ------------------------------------------------------------------

void Mitumori::Propose伝票番号()
{
    txt伝票番号->setText(GetSetMax番号("見積書番号", "Get", "").toString());
    knownNo_ = txt伝票番号->text();
    loadedNo_.clear();
}

void Mitumori::txt伝票番号_LostFocus()
{
    const QString number = txt伝票番号->text();
    if (!number.isEmpty()) {
        // Only another number is read: leaving the box keeps what was typed.
        if (number != knownNo_)
            Read見積書();
        return;
    }
    if (JisyaRec.見積書番号)
        Propose伝票番号();
}

// ---- reading -------------------------------------------------------------------------

void Mitumori::putHeader(const store::EstimateHeader& h)
{
    const auto text = [](const store::Text& t, const std::function<void(const QString&)>& put) {
        if (t)
            put(*t);
    };
    const auto firstEntry = [](vk::input::ComboBox* box) { return box->count() > 0 ? box->itemText(0) : QString(); };
    text(h.顧客名, [&](const QString& t) { cmb顧客名->setEditText(t); });
    text(h.敬称, [&](const QString& t) { cmb敬称->setEditText(t); });
    Chkクイック->setChecked(h.クイック読込);
    text(h.ふりがな, [&](const QString& t) { txtふりがな->setText(t); });
    text(h.担当者, [&](const QString& t) { cmb担当->setEditText(t); });
    text(h.郵便番号, [&](const QString& t) { txt郵便番号->setText(t); });
    text(h.住所1, [&](const QString& t) { txt住所1->setText(t); });
    text(h.住所2, [&](const QString& t) { txt住所2->setText(t); });
    text(h.税区分, [&](const QString& t) { cmb税区分->setEditText(t); });
    // A stored estimate without a rank shows none, not the previous one's.
    cmbランク->setEditText(store::shown(h.ランク));
    text(h.税端数, [&](const QString& t) { cmb税端数->setEditText(t); });
    text(h.電話番号, [&](const QString& t) { txt電話番号->setText(t); });
    text(h.FAX, [&](const QString& t) { txtFAX->setText(t); });
    txt納期->setText(store::shown(h.納期));
    const auto listText = [&](const store::Text& t, vk::input::ComboBox* box) {
        box->setEditText(t ? *t : firstEntry(box));
    };
    listText(h.支払条件, cmb支払条件);
    listText(h.受渡場所, cmb受渡場所);
    listText(h.有効期限, cmb有効期限);
    txt件名->setText(store::shown(h.件名));
    // The customer code of the first stored row (of the header row when the
    // estimate has no rows, so that it still shows its customer).
    if (h.顧客コード)
        txt顧客コード->setText(QString::number(*h.顧客コード));
}

void Mitumori::Read見積書()
{
    const QString number = txt伝票番号->text();
    knownNo_ = number;
    loadedNo_.clear();
    Clear見積書(false);
    bool ok = false;
    const auto doc = store::EstimateStore(DataDB).read(number, &ok);
    if (!ok) {
        ReportDbError(s("見積書を読込"), DataDB);
        return;
    }
    if (!doc)
        return;
    putHeader(doc->header);
    loadedNo_ = number;
    if (doc->header.日付.isValid()) {
        txt日付->setDate(doc->header.日付.date());
        dt時間->setTime(doc->header.日付.time());
    }

    // The stored lines fill the reset lines from the first; what does not fit
    // in the 100 lines takes none.
    if (!store::EstimateWorkTable(WorkDB).fill(doc->lines))
        ReportDbError(s("明細行を読込"), WorkDB);
    Grid明細->setFetchRowStyle(true);
    Grid明細->refresh();
    if (!txt顧客コード->text().isEmpty()) {
        CurKokyaku.code = txt顧客コード->text().trimmed().toLongLong();
        Read顧客マスタ(QStringLiteral("code"));
    }
    Calc明細();
}

// ---- checking and saving -------------------------------------------------------------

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
    // The lines the save would store, read from the work table itself; a
    // refused cell has said why.
    if (!Grid明細->commitEdit())
        return false;
    store::EstimateDocument doc;
    if (!documentOnScreen(&doc)) {
        ReportDbError(s("明細行を読込"), WorkDB);
        return false;
    }
    if (doc.storedLines().isEmpty())
        return refuse("商品未登録", Grid明細);
    return !RefuseUnnamedLine(doc);
}

bool Mitumori::RefuseUnnamedLine(const store::EstimateDocument& doc)
{
    const int i = estimate::FirstUnnamedPricedLine(doc.lines);
    if (i < 0)
        return false;
    ShowMsg("入力", "必須入力なし", QStringLiteral("%1行目の商品名が").arg(i + 1));
    Grid明細->setFocus();
    Grid明細->setCurrentCell(i, c商品名);
    return true;
}

bool Mitumori::ConfirmNumberReplace()
{
    const QString number = txt伝票番号->text();
    if (number == loadedNo_ || number == confirmedNo_)
        return true;
    bool ok = false;
    const bool stored = store::EstimateStore(DataDB).exists(number, &ok);
    if (!ok) {
        ReportDbError(s("見積書を登録"), DataDB);
        return false;
    }
    if (stored && !ShowMsg("登録", "上書き確認", number))
        return false;
    confirmedNo_ = number;
    return true;
}

void Mitumori::Entry見積書(bool fresh)
{
    // Checked before anything is written: the number is digits, the
    // customer code a whole number (empty: 0).
    const QString number = txt伝票番号->text();
    if (!digitsOnly(number) || number.size() > 18) {
        ShowMsg("入力", "範囲外", s("伝票番号"));
        txt伝票番号->setFocus();
        return;
    }
    qint64 customerCode = 0;
    const QString codeText = txt顧客コード->text().trimmed();
    if (!codeText.isEmpty()) {
        bool whole = false;
        customerCode = codeText.toLongLong(&whole);
        if (!whole) {
            ShowMsg("入力", "範囲外", s("顧客コード"));
            txt顧客コード->setFocus();
            return;
        }
    }
    if (!Grid明細->commitEdit())
        return;  // the refused cell has said why and keeps the focus

    store::EstimateDocument doc;
    if (!documentOnScreen(&doc)) {
        ReportDbError(s("明細行を読込"), WorkDB);
        return;
    }
    // No header is stored without its lines.
    if (doc.storedLines().isEmpty()) {
        ShowMsg登録(s("商品未登録"), QString());
        Grid明細->setFocus();
        return;
    }
    if (RefuseUnnamedLine(doc))
        return;
    if (!ConfirmNumberReplace())
        return;
    confirmedNo_.clear();

    doc.header.顧客コード = customerCode;
    totalsOfStoredLines(doc, DateOf(txt日付->value()));
    const store::EstimateDocument before = doc;
    if (!store::EstimateStore(DataDB).save(doc, {JisyaRec.顧客登録, JisyaRec.商品登録})) {
        // Rolled back: nothing stored, the screen as it was.
        ReportDbError(s("見積書を登録"), DataDB);
        return;
    }

    // The codes the registration gave or matched, back onto the screen.
    txt顧客コード->setText(QString::number(doc.header.顧客コード.value_or(0)));
    writeLineCodes(before, doc);
    if (JisyaRec.顧客登録)
        AddCmd顧客名in見積();

    if (fresh) {
        Clear見積書(true);
        Propose伝票番号();
    } else {
        knownNo_ = number;
        loadedNo_ = number;
    }
    txt伝票番号->setFocus();
}

void Mitumori::Show見積一覧()
{
    vk::Form* list = vk::Forms::load(QStringLiteral("MitumoriList"));
    if (!list)
        return;
    list->setWindowStateNormal();
    list->Show();
}
