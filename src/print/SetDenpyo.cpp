/*
 * Builds the screen where the standard estimate paper is chosen and the layout dialogs are opened.
 * Loading fills the paper list with the texts the print dispatch compares and then puts the stored
 * choice over the default. Registering writes that one field of the company settings through
 * DataDB and afterwards reads it back into the shared JisyaRec, so the rest of the program sees
 * the stored paper without a restart. The layout buttons hold no state: each opens its dialog by
 * form name.
 */
#include "print/SetDenpyo.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "store/CompanySettingsStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
vk::FormRegistrar<SetDenpyo> reg("SetDenpyo");
const QString kDefaultPaper = QStringLiteral("A4 Type A");
}  // namespace

// Exec見積印刷 compares these texts exactly and prints any other on "A4 Type A", so a changed spelling
// here silently switches the layout. The last one is "Q-707" with a hyphen, while its button below
// is captioned "Q707".
QStringList PaperTexts()
{
    return {QStringLiteral("A4 Type A"), QStringLiteral("A4 Type B"), QStringLiteral("A4 Type C"),
            QStringLiteral("A4 Type D"), QStringLiteral("A4 Type E"), QStringLiteral("A4 Type F"),
            QStringLiteral("A4 Type G"), QStringLiteral("A5 Type A"), QStringLiteral("A5 Type B"),
            QStringLiteral("Q-707")};
}

SetDenpyo::SetDenpyo() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("伝票設定"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    cmdHint = MakeHintButton(this, this);
    cmdHint->setMinimumSize(36, 36);
    top->addWidget(cmdHint, 0, Qt::AlignTop);
    top->addStretch(1);
    auto* bar = new ImContainer3D(this);
    auto* barLay = new QHBoxLayout(bar);
    // Takes the member pointer by reference, so one call both creates the button and fills the
    // member.
    auto button = [&](CmdButton*& b, const char* name, const QString& caption, QWidget* parent) {
        b = new CmdButton(caption, parent);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(68, 34);
        return b;
    };
    barLay->addWidget(button(cmdメニュー, "cmdメニュー", QStringLiteral("ﾒﾆｭｰ"), bar));
    barLay->addWidget(button(cmd登録, "cmd登録", QStringLiteral("登録"), bar));
    barLay->addWidget(button(cmd閉じる, "cmd閉じる", QStringLiteral("閉じる"), bar));
    top->addWidget(bar);
    outer->addLayout(top);

    auto* paperRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("標準使用用紙"), this);
    Label1->setObjectName("Label1");
    cmb見積書用紙 = new ComboBox(this);
    cmb見積書用紙->setObjectName("cmb見積書用紙");
    cmb見積書用紙->setDiscardKeyPress(true);
    cmb見積書用紙->setDiscardDelete(true);
    cmb見積書用紙->setImeMode(ImeMode::Off);
    cmb見積書用紙->setMinimumWidth(160);
    paperRow->addWidget(Label1);
    paperRow->addWidget(cmb見積書用紙);
    paperRow->addStretch(1);
    outer->addLayout(paperRow);

    auto* layouts = new ImContainer3D(this);
    auto* grid = new QGridLayout(layouts);
    // button points at the member pointer itself, because the members are still unset when the
    // table is built and the loop fills them.
    struct Layout {
        CmdButton** button;
        const char* name;
        const char* caption;
        const char* dialog;
    };
    // The numbers in the CSCmdBtn names do not follow the paper order: CSCmdBtn4 opens the A5 Type
    // A dialog and CSCmdBtn5 the A4 Type E one.
    const Layout list[] = {
        {&cmdMA4, "cmdMA4", "A4 Type A", "SetPrnMA4"},
        {&CSCmdBtn1, "CSCmdBtn1", "A4 Type B", "SetPrnMA4B"},
        {&CSCmdBtn2, "CSCmdBtn2", "A4 Type C", "SetPrnMA4C"},
        {&CSCmdBtn3, "CSCmdBtn3", "A4 Type D", "SetPrnMA4D"},
        {&CSCmdBtn5, "CSCmdBtn5", "A4 Type E", "SetPrnMA4E"},
        {&CSCmdBtn6, "CSCmdBtn6", "A4 Type F (単価見積書)", "SetPrnMA4F"},
        {&CSCmdBtn9, "CSCmdBtn9", "A4 Type G (単価見積書)", "SetPrnMA4G"},
        {&CSCmdBtn4, "CSCmdBtn4", "A5 Type A", "SetPrnMA5"},
        {&CSCmdBtn8, "CSCmdBtn8", "A5 Type B", "SetPrnMA5B"},
        {&CSCmdBtn7, "CSCmdBtn7", "Q707", "SetPrnQ707"},
    };
    int i = 0;
    for (const Layout& l : list) {
        CmdButton* b = button(*l.button, l.name, QString::fromUtf8(l.caption), layouts);
        b->setMinimumSize(180, 34);
        // Two buttons a row, filled from the left: the fourth entry, i = 3, lands in row 1, column
        // 1.
        grid->addWidget(b, i / 2, i % 2);
        const QString dialog = QString::fromUtf8(l.dialog);
        // The name is captured by value, since the click comes long after the local table is gone.
        connect(b, &QPushButton::clicked, this, [dialog] { vk::Forms::show(dialog); });
        ++i;
    }
    outer->addWidget(layouts);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
}

// The order matters: Forminit sets the default paper, which would overwrite the stored one if it
// ran second.
void SetDenpyo::Form_Load()
{
    Forminit();
    Read伝票設定();
}

void SetDenpyo::Forminit()
{
    cmb見積書用紙->setItems(PaperTexts());
    cmb見積書用紙->setText(kDefaultPaper);
}

// A failed or empty read leaves the box as it is; a row whose paper is Null shows the default.
void SetDenpyo::Read伝票設定()
{
    if (const auto s = store::CompanySettingsStore(DataDB).read())
        cmb見積書用紙->setText(s->見積書用紙.value_or(kDefaultPaper));
}

bool SetDenpyo::Entry伝票設定()
{
    if (!ShowMsg("登録", "確認", QStringLiteral("伝票設定")))
        return false;
    store::CompanySettings s;
    s.見積書用紙 = cmb見積書用紙->text();
    // The field list names 見積書用紙 alone, because the other members of s were never filled from the
    // store.
    const bool ok = store::CompanySettingsStore(DataDB).write(s, {store::CompanyField::見積書用紙});
    if (!ok)
        ReportDbError(QStringLiteral("伝票設定を登録"), DataDB);
    return ok;
}

void SetDenpyo::Read伝票用紙()
{
    if (const auto s = store::CompanySettingsStore(DataDB).read())
        JisyaRec.見積書用紙 = s->見積書用紙.value_or(kDefaultPaper);
}

// JisyaRec is refreshed from the store and not from the box, so after a No or a failed write it
// takes the stored paper while the box still shows the user's pick.
void SetDenpyo::cmd登録_Click()
{
    Entry伝票設定();
    Read伝票用紙();
}

void SetDenpyo::cmdメニュー_Click()
{
    ShowMainMenu();
}

void SetDenpyo::cmd閉じる_Click()
{
    CloseScreen(this);
}
