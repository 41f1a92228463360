#pragma once
// The maintenance screen's tests: a data folder with customers, estimates,
// products, code lists and a layout row; the screen opened from the main
// menu; clicks on its pages; the whole content of the data file as text.
#include "core/ModVok.h"
#include "core_screens/ScreenTest.h"
#include "masters/Hosyu.h"

#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace hosyutest {

// Screens that show master rows; they come with their own modules later.
class MasterProbe : public vk::Form {
public:
    explicit MasterProbe(const QString& name) : vk::Form(name) {}
};
struct KokyakuProbe : MasterProbe { KokyakuProbe() : MasterProbe("Kokyaku") {} };
struct SyohinProbe : MasterProbe { SyohinProbe() : MasterProbe("syohin") {} };
struct CodeMasterProbe : MasterProbe { CodeMasterProbe() : MasterProbe("CodeMaster") {} };
inline vk::FormRegistrar<KokyakuProbe> regKokyaku("Kokyaku");
inline vk::FormRegistrar<SyohinProbe> regSyohin("syohin");
inline vk::FormRegistrar<CodeMasterProbe> regCodeMaster("CodeMaster");

inline const QStringList kDataTables = {"自社情報", "顧客マスタ", "商品マスタ", "コードマスタ",
                                        "見積書ヘッダ", "見積書", "印刷フォーム", "都道府県"};

inline bool addCustomer(qint64 code, const QString& name)
{
    return vktest::DataExec("insert into 顧客マスタ (code, 顧客名, ふりがな, 住所1) values (?, ?, ?, ?)",
                            {code, name, QString("ふりがな%1").arg(code), QString("住所%1").arg(code)});
}

// An estimate of two lines and its tax row for a customer code.
inline bool addEstimate(const QString& no, qint64 customer, const QString& name)
{
    bool ok = vktest::DataExec("insert into 見積書ヘッダ (伝票番号, 日付, 顧客コード, 顧客名, 金額) values (?, ?, ?, ?, ?)",
                               {no, QDateTime(QDate(2024, 5, 1), QTime(10, 0)), customer, name, 1100});
    for (int line = 0; line < 2; ++line)
        ok = ok && vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 行番号, 商品名, 金額) "
                                    "values (?, ?, 1, ?, ?, ?)",
                                    {no, customer, line, QString("商品%1").arg(line), 500});
    return ok && vktest::DataExec("insert into 見積書 (伝票番号, 顧客コード, 伝票区分, 行番号, 金額) values (?, ?, 5, 1, 100)",
                                  {no, customer});
}

// Customers 1 to 4 (2 and 3 share a name), estimates of 1, 2, 3 and of a
// customer never registered (code 0), three products, a layout row and the
// company's details and counters.
inline bool seed()
{
    bool ok = addCustomer(1, "山田商事") && addCustomer(2, "鈴木工業") && addCustomer(3, "鈴木工業") &&
              addCustomer(4, "田中設計");
    ok = ok && addEstimate("101", 1, "山田商事") && addEstimate("102", 2, "鈴木工業") &&
         addEstimate("103", 3, "鈴木工業") && addEstimate("104", 0, "飛び込み客");
    for (int i = 1; ok && i <= 3; ++i)
        ok = vktest::DataExec("insert into 商品マスタ (code, 商品名, 単価) values (?, ?, ?)",
                              {i, QString("品物%1").arg(i), i * 100});
    ok = ok && vktest::DataExec("insert into 印刷フォーム (型番, タイトル1) values ('MA4', '御見積書')");
    ok = ok && vktest::DataExec("update 自社情報 set 自社名 = ?, 住所 = ?, 見積書番号max = 104, 顧客番号MAX = 4, "
                                "税計算 = 1, 小数使用 = 'する', 行金額端数 = '切り捨て', 年号 = '和暦'",
                                {"テスト商事", "東京都"});
    return ok;
}

inline int count(const QString& table, const QString& where = {})
{
    return vktest::Scalar(QString("select count(*) from \"%1\" %2").arg(table, where)).toInt();
}

// Every row of every table of a data file, in insertion order.
inline QStringList dump(vk::Database& db)
{
    QStringList out;
    for (const QString& t : kDataTables) {
        for (const vk::Row& r : db.rows(QString("select * from \"%1\" order by rowid").arg(t))) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QString("<null>") : v.toString());
            out << t + ": " + cells.join('|');
        }
    }
    return out;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data file made read-only for a test (see vktest::MakeReadOnly) and
// writable again, closed first, when the test ends. `why` says why it
// could not be made read-only (the test is then skipped).
class ReadOnlyDataFile {
public:
    ReadOnlyDataFile() : path_(DataFile) { ok_ = vktest::MakeReadOnly(path_, &why); }
    ~ReadOnlyDataFile()
    {
        if (!ok_)
            return;
        DataDB.close();
        vktest::WritableAgain(path_);
    }
    ReadOnlyDataFile(const ReadOnlyDataFile&) = delete;
    ReadOnlyDataFile& operator=(const ReadOnlyDataFile&) = delete;
    bool ok() const { return ok_; }
    QString why;

private:
    const QString path_;
    bool ok_ = false;
};

// The screen, opened by the main menu's button.
inline Hosyu* openHosyu()
{
    vk::Form* menu = vk::Forms::show("FrmMainMenu");
    if (!menu)
        return nullptr;
    QTest::mouseClick(screentest::child<QPushButton>(menu, "cmd保守"), Qt::LeftButton);
    auto* f = qobject_cast<Hosyu*>(vk::Forms::get("Hosyu"));
    if (f && !screentest::activate(f))
        return nullptr;
    return f;
}

// Brings a page to the front by a click on its tab.
inline void showPage(Hosyu* f, int page)
{
    if (f->SSTab1->currentIndex() == page)
        return;
    QTabBar* bar = f->SSTab1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

// Brings the page that holds the button to the front, then clicks the button.
inline void click(Hosyu* f, QAbstractButton* button)
{
    for (int i = 0; i < f->SSTab1->count(); ++i)
        if (f->SSTab1->widget(i)->isAncestorOf(button))
            showPage(f, i);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A dialog script that answers message boxes through a function of the box.
class Script : public vk::dlg::Recorder {
public:
    std::function<int(const vk::dlg::MessageBoxCall&)> onMessage;
    int messageBox(const vk::dlg::MessageBoxCall& call) override
    {
        if (!onMessage)
            return Recorder::messageBox(call);
        messages.push_back(call);
        return onMessage(call);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
};

}  // namespace hosyutest
