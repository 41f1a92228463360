/*
 * Shows, edits and deletes one stored hint, whose key is the pair of form name and control name
 * held in two labels. Form_Load copies the request from the globals into those labels, and
 * ReadHint, EntryHint and Deleteヒント then take the key from the labels, so Form_Load has to run
 * first. All three work on the VoHint table through WorkDB and do nothing while either half of the
 * key is empty. Registering and deleting ask for confirmation before the database work and report
 * completion only after it succeeds.
 */
#include "core/Hint.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<Hint> reg("Hint");
const QString kSubject = QStringLiteral("ヒント");
}  // namespace

Hint::Hint() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("ヒント        "));
    auto* outer = new QVBoxLayout(this);

    auto* keyPanel = new ImContainer3D(this);
    keyPanel->setObjectName("CnKey");
    auto* kg = new QGridLayout(keyPanel);
    // Takes the member pointer by reference, so the call itself fills the member; the caption
    // label beside it is left to its parent panel.
    auto label = [&](QLabel*& l, const char* name, int row, const QString& caption) {
        auto* cap = new QLabel(caption, keyPanel);
        l = new QLabel(keyPanel);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(180);
        kg->addWidget(cap, row, 0);
        kg->addWidget(l, row, 1);
    };
    label(lblFormTitle, "lblFormTitle", 0, QStringLiteral("画面"));
    label(lblFormName, "lblFormName", 1, QStringLiteral("フォーム"));
    label(lblCtlName, "lblCtlName", 2, QStringLiteral("ボタン"));
    kg->setColumnStretch(1, 1);
    outer->addWidget(keyPanel);

    auto* textPanel = new ImContainer3D(this);
    textPanel->setObjectName("CnContents");
    auto* tl = new QVBoxLayout(textPanel);
    txtContents = new ImTextArea(textPanel);
    txtContents->setObjectName("txtContents");
    txtContents->setImeMode(ImeMode::On);
    txtContents->setMinimumSize(420, 220);
    tl->addWidget(txtContents);
    outer->addWidget(textPanel, 1);

    auto* bar = new ImContainer3D(this);
    bar->setObjectName("CnButtons");
    auto* bl = new QHBoxLayout(bar);
    auto button = [&](CmdButton*& b, const char* name, const QString& caption) {
        b = new CmdButton(caption, bar);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(72, 32);
        bl->addWidget(b);
    };
    button(cmd登録, "cmd登録", QStringLiteral("登録"));
    button(cmdクリア, "cmdクリア", QStringLiteral("クリア"));
    button(cmd削除, "cmd削除", QStringLiteral("削除"));
    button(cmd編集, "cmd編集", QStringLiteral("編集"));
    bl->addStretch(1);
    button(cmd閉じる, "cmd閉じる", QStringLiteral("閉じる"));
    outer->addWidget(bar);

    // Each neighbouring pair is linked in turn, so the array order is the tab order; a new button
    // has to be entered here as well.
    QWidget* order[] = {txtContents, cmd登録, cmdクリア, cmd削除, cmd編集, cmd閉じる};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { cmd削除_Click(); });
    connect(cmd編集, &QPushButton::clicked, this, [this] { cmd編集_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
}

void Hint::Form_Load()
{
    // The request of the hint button that loaded the screen; later requests
    // while it stays loaded do not change it.
    lblFormName->setText(HintFormName);
    lblFormTitle->setText(HintFormTitle);
    lblCtlName->setText(HintCtlName);
    txtContents->setReadOnly(true);
    // The button's colour is the only record of the editing state: grey goes with a read-only box,
    // and cmd編集_Click decides by it. The two must be set together.
    cmd編集->setBackColor(kPanelGrey);
    ReadHint();
    txtContents->setFocus();
}

bool Hint::haveKey() const
{
    return !lblFormName->text().isEmpty() && !lblCtlName->text().isEmpty();
}

void Hint::ReadHint()
{
    if (!haveKey())
        return;
    // Should the key have several rows, the one with the lowest rowid is shown.
    vk::Recordset rs(WorkDB, "select * from VoHint where FormName = ? and CtlName = ? order by rowid",
                     {lblFormName->text(), lblCtlName->text()});
    if (!rs.ok() || rs.isEmpty())
        return;
    rs.moveFirst();
    const QVariant v = rs.value("Contents");
    // A Null text leaves the box as it was.
    if (!vk::isNullValue(v))
        txtContents->setText(v.toString());
}

bool Hint::EntryHint()
{
    if (!haveKey())
        return false;
    const QVariantList key{lblFormName->text(), lblCtlName->text()};
    bool ok = false;
    {
        // The inner block ends the transaction object before an error is reported, so it is not
        // alive while the message box waits for the user.
        vk::Transaction tx(WorkDB);
        // Each step runs only if the one before it succeeded, and the commit comes last, so ok is
        // true only when the whole replacement is stored. Deleting first also removes duplicate
        // rows of the key, leaving exactly one.
        ok = tx.ok() && WorkDB.exec("delete from VoHint where FormName = ? and CtlName = ?", key) &&
             WorkDB.exec("insert into VoHint (FormName, CtlName, FormTitle, Contents) values (?, ?, ?, ?)",
                         {lblFormName->text(), lblCtlName->text(), NotNull(lblFormTitle->text()),
                          NotNull(txtContents->text())}) &&
             tx.commit();
    }
    if (!ok)
        ReportDbError(QStringLiteral("ヒントを登録"), WorkDB);
    return ok;
}

bool Hint::Deleteヒント()
{
    if (!haveKey())
        return false;
    if (!WorkDB.exec("delete from VoHint where FormName = ? and CtlName = ?",
                     {lblFormName->text(), lblCtlName->text()})) {
        ReportDbError(QStringLiteral("ヒントを削除"), WorkDB);
        return false;
    }
    // Reached only after the delete succeeded; after a failure the text stays on the screen.
    txtContents->setText(QString());
    return true;
}

void Hint::cmd登録_Click()
{
    if (!ShowMsg("登録", "確認", kSubject))
        return;
    if (EntryHint())
        ShowMsg("登録", "完了", kSubject);
}

void Hint::cmd削除_Click()
{
    if (!ShowMsg("削除", "確認", kSubject))
        return;
    if (Deleteヒント())
        ShowMsg("削除", "完了", kSubject);
}

void Hint::cmdクリア_Click()
{
    // Empties the box only; the row in VoHint stays until the user registers or deletes.
    txtContents->setText(QString());
}

void Hint::cmd編集_Click()
{
    if (cmd編集->backColor() == kPanelGrey) {
        txtContents->setReadOnly(false);
        cmd編集->setBackColor(kLightRed);
    } else {
        txtContents->setReadOnly(true);
        cmd編集->setBackColor(kPanelGrey);
    }
    txtContents->setFocus();
}

void Hint::cmd閉じる_Click()
{
    // The unload is put off because this runs inside the click of a button that the form itself
    // owns.
    vk::Forms::unloadLater(this);
}
