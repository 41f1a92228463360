// The maintenance screen: its two pages, the bulk deletes and the customer
// lookup. The copies of the data file are in HosyuCopy.cpp, the floppy
// backup and restore in HosyuFloppy.cpp.
#include "masters/Hosyu.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "masters/HosyuDeletes.h"
#include "print/SetPrn.h"
#include "platform/dialogs/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<Hosyu> reg("Hosyu");

// A "実行" button with its label in a grid row.
CmdButton* runRow(QGridLayout* grid, int row, const char* name, const QString& text, QWidget* parent)
{
    auto* b = new CmdButton(QStringLiteral("実行"), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setMinimumSize(72, 30);
    // The button goes in column 0 and its label in column 1, the column the callers stretch, so a
    // wider window widens the text and not the button.
    grid->addWidget(b, row, 0);
    auto* l = new QLabel(text, parent);
    grid->addWidget(l, row, 1);
    return b;
}
}  // namespace

// Unloads the open screens whose data the changes touched, so that none goes on showing or saving
// rows that are gone. The argument is a set of bits, and one bit shared with a screen's closesOn
// is enough to close it.
void CloseScreensOver(unsigned changes)
{
    struct Screen {
        QString name;
        unsigned closesOn;
    };
    // RowsDeleted alone closes the first three screens. SettingInfo has two bits because it closes
    // either when the counter is emptied or when the settings row goes. Mitumori is listed under
    // FileSwapped only, so the deletes on this screen, which never pass that bit, leave it open.
    QList<Screen> screens = {
        {QStringLiteral("Kokyaku"), RowsDeleted},
        {QStringLiteral("syohin"), RowsDeleted},
        {QStringLiteral("CodeMaster"), RowsDeleted},
        {QStringLiteral("MitumoriList"), EstimatesDeleted},
        {QStringLiteral("SettingInfo"), CounterEmptied | SettingsDeleted},
        {QStringLiteral("JisyaInfo"), SettingsDeleted},
        {QStringLiteral("SetDenpyo"), SettingsDeleted},
        {QStringLiteral("Mitumori"), FileSwapped},
    };
    // The printer settings screens come from their own list, so one added there is closed here
    // without a change to the table above.
    for (const SetPrnParams& p : SetPrnMembers())
        screens.push_back({p.formName, SettingsDeleted});
    // A screen for which get returns null is passed over; nothing is loaded just to be closed.
    for (const Screen& s : screens)
        if (s.closesOn & changes)
            if (vk::Form* f = vk::Forms::get(s.name))
                vk::Forms::unload(f);
    // An estimate number the list handed over belongs to the old file.
    if (changes & FileSwapped)
        MitumoriOpenNo.clear();
}

// Builds the two pages and the bar below them, then connects the buttons. The connections come
// last because connect and the deletes table read the button pointers, which are set only as the
// rows are built.
Hosyu::Hosyu() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("保守"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    outer->addWidget(SSTab1, 1);

    // ---- page 1: copies of the data file ----------------------------------------------
    auto* copyPage = new QWidget(SSTab1);
    SSTab1->addTab(copyPage, QStringLiteral("データコピー"));
    auto* cl = new QVBoxLayout(copyPage);
    auto* about = new QLabel(QStringLiteral("データの保存と読込みをします。読込みを行うと現在使用中のデータは上書きされます。"
                                            "注意して使用してください。"),
                             copyPage);
    about->setObjectName("lblコピー説明");
    about->setWordWrap(true);
    cl->addWidget(about);

    // The two groups of two "実行" buttons.
    auto group = [&](const QString& title, const char* name) {
        auto* g = new QGroupBox(title, copyPage);
        g->setObjectName(QString::fromUtf8(name));
        auto* grid = new QGridLayout(g);
        grid->setColumnStretch(1, 1);
        cl->addWidget(g);
        return std::make_pair(g, grid);
    };
    auto [readGroup, rg] = group(QStringLiteral("読込む"), "fra読込む");
    cmdHD読込 = runRow(rg, 0, "cmdHD読込", QStringLiteral("ハードディスク、リムーバブルディスクから読み込む"), readGroup);
    cmdFD読込 = runRow(rg, 1, "cmdFD読込", QStringLiteral("フロッピーディスクからデータを読み込む"), readGroup);
    auto [saveGroup, sg] = group(QStringLiteral("保存"), "fra保存");
    cmdHD書込 = runRow(sg, 0, "cmdHD書込", QStringLiteral("ハードディスク、リムーバブルディスクにコピーする"), saveGroup);
    cmdFD書込 = runRow(sg, 1, "cmdFD書込", QStringLiteral("フロッピーディスクにデータをコピーする"), saveGroup);

    CnFddMsg = new ImContainer3D(copyPage, false);
    CnFddMsg->setObjectName("CnFddMsg");
    // The panel keeps its height while the label in it is hidden, so the rest of the page does not
    // move when a message appears.
    CnFddMsg->setMinimumHeight(34);
    auto* fl = new QHBoxLayout(CnFddMsg);
    FddMsg = new QLabel(CnFddMsg);
    FddMsg->setObjectName("FddMsg");
    FddMsg->setAlignment(Qt::AlignCenter);
    FddMsg->setVisible(false);
    fl->addWidget(FddMsg);
    cl->addWidget(CnFddMsg);
    cl->addStretch(1);
    auto* hint1Row = new QHBoxLayout;
    cmdHint1 = MakeHintButton(this, copyPage, QStringLiteral("cmdHint1"));
    cmdHint1->setMinimumSize(36, 36);
    hint1Row->addWidget(cmdHint1);
    hint1Row->addStretch(1);
    cl->addLayout(hint1Row);

    // ---- page 2: bulk deletes ------------------------------------------------------------
    auto* delPage = new QWidget(SSTab1);
    SSTab1->addTab(delPage, QStringLiteral("データの一括削除"));
    auto* dl = new QVBoxLayout(delPage);
    auto* dg = new QGridLayout;
    dl->addLayout(dg);
    // The digit in a button's name is the index given to cmd一括削除_Click, not its grid row: button 6
    // stands in row 2. Row 1 belongs to the customer name box, which has no button in column 0.
    cmd一括削除1 = runRow(dg, 0, "cmd一括削除1", QStringLiteral("指定された顧客情報と見積書を削除する"), delPage);
    {
        auto* nameRow = new QHBoxLayout;
        txt顧客名 = new ImText(delPage);
        txt顧客名->setObjectName("txt顧客名");
        txt顧客名->setImeMode(ImeMode::On);
        nameRow->addWidget(txt顧客名, 1);
        cmd顧客参照 = new CmdButton(QStringLiteral("顧客"), delPage);
        cmd顧客参照->setObjectName("cmd顧客参照");
        cmd顧客参照->setMinimumSize(60, 28);
        nameRow->addWidget(cmd顧客参照);
        dg->addLayout(nameRow, 1, 1);
    }
    cmd一括削除6 = runRow(dg, 2, "cmd一括削除6", QStringLiteral("すべての顧客情報と見積書を削除する"), delPage);
    cmd一括削除5 = runRow(dg, 3, "cmd一括削除5", QStringLiteral("コード表を削除する"), delPage);
    cmd一括削除4 = runRow(dg, 4, "cmd一括削除4", QStringLiteral("すべての商品情報を削除する"), delPage);
    cmd一括削除2 = runRow(dg, 5, "cmd一括削除2", QStringLiteral("すべての見積書を削除する"), delPage);
    cmd一括削除7 = runRow(dg, 6, "cmd一括削除7", QStringLiteral("すべてのデータを削除し初期状態に戻す"), delPage);
    dg->setColumnStretch(1, 1);
    dg->setVerticalSpacing(10);
    dl->addStretch(1);
    auto* hint2Row = new QHBoxLayout;
    cmdHint2 = MakeHintButton(this, delPage, QStringLiteral("cmdHint2"));
    cmdHint2->setMinimumSize(36, 36);
    hint2Row->addWidget(cmdHint2);
    hint2Row->addStretch(1);
    dl->addLayout(hint2Row);

    // ---- outside the pages ---------------------------------------------------------------
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    cmdメニュー = new CmdButton(QStringLiteral("ﾒﾆｭｰ"), this);
    cmdメニュー->setObjectName("cmdメニュー");
    cmdメニュー->setMinimumSize(80, 34);
    bar->addWidget(cmdメニュー);
    cmd閉じる = new CmdButton(QStringLiteral("閉じる"), this);
    cmd閉じる->setObjectName("cmd閉じる");
    cmd閉じる->setMinimumSize(80, 34);
    bar->addWidget(cmd閉じる);
    outer->addLayout(bar);
    resize(620, 460);

    connect(cmdHD読込, &QPushButton::clicked, this, [this] { ReadDataFileFromHdd(); });
    connect(cmdFD読込, &QPushButton::clicked, this, [this] { RestoreVO(); });
    connect(cmdHD書込, &QPushButton::clicked, this, [this] { SaveDataFileToHdd(); });
    connect(cmdFD書込, &QPushButton::clicked, this, [this] { FDDBuckUp(this); });
    const std::pair<CmdButton*, int> deletes[] = {{cmd一括削除1, 1}, {cmd一括削除2, 2}, {cmd一括削除4, 4},
                                                  {cmd一括削除5, 5}, {cmd一括削除6, 6}, {cmd一括削除7, 7}};
    // The index is copied into each lambda, since the loop variable is gone by the time a button
    // is clicked. It is written as index = index because C++17 does not let a lambda capture a
    // structured binding by its plain name.
    for (const auto& [button, index] : deletes)
        connect(button, &QPushButton::clicked, this, [this, index = index] { cmd一括削除_Click(index); });
    connect(cmd顧客参照, &QPushButton::clicked, this, [this] { cmd顧客参照_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
}

// ---- bulk deletes -----------------------------------------------------------------------

bool Hosyu::inTransaction(bool (*del)(vk::Database&))
{
    // Runs one delete as a unit: true only when the transaction began, the delete succeeded and
    // the commit went through. Called as a step of runBulkDelete, it opens this transaction while
    // the one of runBulkDelete is still open on the same connection.
    vk::Transaction t(DataDB);
    if (!t.ok())
        return false;
    if (!del(DataDB)) {
        t.rollback();
        return false;
    }
    return t.commit();
}

bool Hosyu::DelAllMitumoriList()
{
    // The hosyu:: qualifier is needed here and in the wrappers below: inside the class the bare
    // name means the member function itself, which has another type and would not fit
    // inTransaction.
    return inTransaction(&hosyu::DelAllMitumoriList);
}

bool Hosyu::DelAllKokyaku()
{
    return inTransaction(&hosyu::DelAllKokyaku);
}

bool Hosyu::DelAllSyohin()
{
    return inTransaction(&hosyu::DelAllSyohin);
}

bool Hosyu::DelAllCodeMaster()
{
    return inTransaction(&hosyu::DelAllCodeMaster);
}

bool Hosyu::DeletePrintInfo()
{
    return inTransaction(&hosyu::DeletePrintInfo);
}

bool Hosyu::Delete自社情報()
{
    return inTransaction(&hosyu::Delete自社情報);
}

// Asks once, runs the steps in order under one outer transaction, then closes the screens
// concerned and reports. The subject is the text put into the question, the error and the closing
// message. Steps are member pointers so that the list can also be searched afterwards to tell what
// was deleted.
void Hosyu::runBulkDelete(const QString& subject, const QList<bool (Hosyu::*)()>& steps)
{
    // The question comes before the transaction begins, so the data file is not held while the
    // user makes up his mind.
    if (!ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票確認2"), subject))
        return;
    bool ok = false;
    {
        vk::Transaction t(DataDB);
        ok = t.ok();
        // The first failure ends the run. With index 6, a failure in DelAllKokyaku comes after
        // DelAllMitumoriList has already succeeded, and the outer transaction is then rolled back
        // instead of committed.
        for (auto step : steps) {
            if (!ok)
                break;
            ok = (this->*step)();
        }
        if (ok)
            ok = t.commit();
        else
            t.rollback();
    }
    // Reported outside the block above, when the transaction object is gone, so none is open while
    // the message waits for the user.
    if (!ok) {
        ReportDbError(subject + QStringLiteral(" を削除"), DataDB);
        return;
    }
    // The estimate deletes empty the estimate counter of the settings row,
    // the reset deletes the whole row and the layout rows.
    unsigned changes = RowsDeleted;
    // Index 4 leaves just RowsDeleted. Index 2 adds the two estimate bits and so also closes
    // MitumoriList and SettingInfo. Index 7 sets all four and closes the printer settings screens
    // too. A new step that empties other tables needs its bit here, or screens over them stay
    // open.
    if (steps.contains(&Hosyu::DelAllMitumoriList))
        changes |= EstimatesDeleted | CounterEmptied;
    if (steps.contains(&Hosyu::Delete自社情報) || steps.contains(&Hosyu::DeletePrintInfo))
        changes |= SettingsDeleted;
    CloseScreensOver(changes);
    ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票完了2"), subject);
}

void Hosyu::cmd一括削除_Click(int index)
{
    using H = Hosyu;
    // Index 3 has no button and, like any other unknown index, does nothing. In the lists for 6
    // and 7 the estimates go before the customers.
    switch (index) {
    case 1:
        DelSiteiKokyaku();
        break;
    case 2:
        runBulkDelete(QStringLiteral("すべての見積書"), {&H::DelAllMitumoriList});
        break;
    case 4:
        runBulkDelete(QStringLiteral("すべての商品情報"), {&H::DelAllSyohin});
        break;
    case 5:
        runBulkDelete(QStringLiteral("すべてのコード表"), {&H::DelAllCodeMaster});
        break;
    case 6:
        runBulkDelete(QStringLiteral("すべての顧客情報、見積書"), {&H::DelAllMitumoriList, &H::DelAllKokyaku});
        break;
    case 7:
        runBulkDelete(QStringLiteral("すべてのデータ"), {&H::DelAllMitumoriList, &H::DelAllKokyaku, &H::DelAllSyohin,
                                                         &H::DelAllCodeMaster, &H::Delete自社情報, &H::DeletePrintInfo});
        break;
    default:
        break;
    }
}

// Deletes one customer with the estimates, in this order: settle which customer is meant, ask,
// check that the row still exists, delete. True only after the commit; an empty box, a shared
// name, a refusal, a missing customer and a failure all give false.
bool Hosyu::DelSiteiKokyaku()
{
    const QString name = txt顧客名->text();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("入力"), QStringLiteral("必須入力なし"), QStringLiteral("顧客名が"));
        txt顧客名->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString subject = name + QStringLiteral("の顧客情報、見積書");
    // A customer master that cannot be read (another program holds the
    // file, it is damaged) is told as such, never taken for "no customer".
    auto failed = [&] {
        // Always gives false, so that each failing path can report and leave in one statement.
        ReportFileError(subject + QStringLiteral("を削除"), DataFile, DataDB);
        return false;
    };
    // The customer chosen in the lookup, as long as its name is in the box;
    // otherwise the one customer of the typed name. A name that several
    // customers share names no customer.
    qint64 code = 0;
    // The code counts only while the box holds exactly the name the lookup put there; one edited
    // character sends the name through the search below. This is also how one of several customers
    // of the same name can be deleted, as the search alone would refuse it.
    if (lookupCode_ != 0 && name == lookupName_) {
        code = lookupCode_;
    } else {
        bool read = false;
        const QVector<qint64> codes = hosyu::KokyakuCodesByName(DataDB, name, &read);
        // An empty list is ambiguous by itself, so the read flag is tested before the size. After
        // a good read, two or more codes stop here, one is taken, and none leaves code at 0.
        if (!read)
            return failed();
        if (codes.size() > 1) {
            vk::dlg::MsgBox(QStringLiteral("顧客名「%1」の顧客は %2 件あります。\n"
                                           "削除する顧客を「顧客」ボタンで選んでください。")
                                .arg(name)
                                .arg(codes.size()),
                            vk::dlg::vbOKOnly | vk::dlg::vbExclamation, QStringLiteral("入力注意"));
            cmd顧客参照->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (codes.size() == 1)
            code = codes.first();
    }
    // Asked even when code is 0, so an unknown name gets the same question and then ends silently.
    if (!ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票確認2"), subject))
        return false;
    // No such customer (any more): nothing is deleted and nothing is told.
    if (code == 0)
        return false;
    // Needed for a code from the lookup, which may have been chosen long before the button was
    // pressed; the customer can have been deleted since. It also comes after the question, which
    // may have stood open for some time.
    bool read = false;
    const bool exists = hosyu::KokyakuExists(DataDB, code, &read);
    if (!read)
        return failed();
    if (!exists)
        return false;
    bool ok = false;
    {
        vk::Transaction t(DataDB);
        // The short circuit keeps the delete from running without a transaction, and the next line
        // commits only after a successful delete.
        ok = t.ok() && hosyu::DelKokyaku(DataDB, code);
        ok = ok && t.commit();
    }
    if (!ok)
        return failed();
    // The remembered customer no longer exists. Without this, pressing the button again with the
    // name still in the box would take the old code instead of searching by name.
    lookupCode_ = 0;
    lookupName_.clear();
    // CounterEmptied is not passed, unlike in the bulk delete of estimates, so SettingInfo stays
    // open.
    CloseScreensOver(RowsDeleted | EstimatesDeleted);
    ShowMsg(QStringLiteral("削除"), QStringLiteral("伝票完了2"), subject);
    return true;
}

// Fills the name box from the customer lookup and remembers the code with the name, the pair
// DelSiteiKokyaku relies on. A cancelled lookup or a code of 0 changes nothing.
void Hosyu::cmd顧客参照_Click()
{
    qint64 code = 0;
    if (!LookupCustomerCode(&code) || code == 0)
        return;
    // The code is handed to Read顧客マスタ through the shared CurKokyaku, which also receives the row
    // read. The customer held there before is therefore replaced, even when the lookup ends
    // without a match.
    CurKokyaku.code = code;
    Read顧客マスタ(QStringLiteral("code"));
    // A code that no customer has leaves the box as it is.
    if (CurKokyaku.code == 0)
        return;
    txt顧客名->setText(CurKokyaku.顧客名);
    // Box, code and name are set together from the same row. Setting the text without the other
    // two would leave an earlier lookup's code behind, to be used again if its name were typed.
    lookupCode_ = CurKokyaku.code;
    lookupName_ = CurKokyaku.顧客名;
}

// ---- menu and close ------------------------------------------------------------------------

void Hosyu::cmdメニュー_Click()
{
    ShowMainMenu();
}

void Hosyu::cmd閉じる_Click()
{
    CloseScreen(this);
}
