/*
 * Edits the company details in six text boxes, read from and written to DataDB through
 * store::CompanySettingsStore. Form_Load empties the boxes before it reads, because the read skips
 * Null fields and would otherwise leave older text standing. The function keys lead to the same
 * handlers as the buttons, and registering or deleting ends in Reload自社情報 so that the shared
 * settings follow the stored row. Leaving the postal code box can fill in the address from the
 * postal dictionary.
 */
#include "core/JisyaInfo.h"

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
vk::FormRegistrar<JisyaInfo> reg("JisyaInfo");
const QString kSubject = QStringLiteral("自社情報");
}  // namespace

JisyaInfo::JisyaInfo() : vk::Form(staticFormName())
{
    setWindowTitle(QStringLiteral("自社情報"));
    // Lets Form_KeyDown see the function keys while one of the boxes has the focus.
    setKeyPreview(true);

    auto* outer = new QVBoxLayout(this);

    // The button bar.
    auto* bar = new ImContainer3D(this);
    bar->setObjectName("CnButtons");
    auto* barLay = new QHBoxLayout(bar);
    auto button = [&](CmdButton*& b, const char* name, const QString& caption) {
        b = new CmdButton(caption, bar);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(72, 36);
        barLay->addWidget(b);
    };
    button(cmd戻る, "cmd戻る", QStringLiteral("戻る"));
    button(cmdメニュー, "cmdメニュー", QStringLiteral("ﾒﾆｭｰ"));
    button(cmd登録, "cmd登録", QStringLiteral("登録"));
    button(cmd削除, "cmd削除", QStringLiteral("削除"));
    button(cmdクリア, "cmdクリア", QStringLiteral("クリア"));
    button(cmd閉じる, "cmd閉じる", QStringLiteral("閉じる"));
    barLay->addStretch(1);
    cmdHint = MakeHintButton(this, bar);
    cmdHint->setMinimumSize(36, 36);
    barLay->addWidget(cmdHint);
    outer->addWidget(bar);

    // The six boxes, each in a panel beside its label.
    auto* body = new ImContainer3D(this);
    body->setObjectName("CnBody");
    auto* grid = new QGridLayout(body);
    int row = 0;
    // Creates one row of the grid and fills the member through the reference; row is shared
    // between the calls, so their order is the order on the screen.
    auto box = [&](ImText*& t, const char* name, const QString& caption, CharSet set, int limit, ImeMode ime,
                   int widthChars) {
        auto* label = new ImContainer3D(body);
        auto* ll = new QHBoxLayout(label);
        ll->setContentsMargins(6, 2, 6, 2);
        ll->addWidget(new QLabel(caption, label));
        label->setMinimumWidth(96);
        t = new ImText(body);
        t->setObjectName(QString::fromUtf8(name));
        t->setCharSet(set);
        t->setLengthLimit(limit, LengthUnit::Bytes);
        t->setImeMode(ime);
        // The width is measured with a full-width character in the box's own font, plus 12 pixels
        // for the edges. Each call passes half its byte limit as the count: 40 bytes go with 20
        // characters, 14 with 7.
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QString(widthChars, QChar(0x6F22))) + 12);
        grid->addWidget(label, row, 0);
        grid->addWidget(t, row, 1, Qt::AlignLeft);
        ++row;
    };
    box(txt自社名, "txt自社名", QStringLiteral("自社名"), CharSet::Any, 40, ImeMode::On, 20);
    box(txt自社名2, "txt自社名2", QStringLiteral("自社名2"), CharSet::Any, 40, ImeMode::On, 20);
    box(txt郵便番号, "txt郵便番号", QStringLiteral("郵便番号"), CharSet::HalfWidth, 10, ImeMode::Disabled, 5);
    box(txt住所, "txt住所", QStringLiteral("住　　　所"), CharSet::Any, 56, ImeMode::On, 28);
    box(txt電話番号, "txt電話番号", QStringLiteral("電話番号"), CharSet::HalfWidth, 14, ImeMode::Disabled, 7);
    box(txtFAX, "txtFAX", QStringLiteral("ＦＡＸ番号"), CharSet::HalfWidth, 14, ImeMode::Disabled, 7);
    grid->setColumnStretch(1, 1);
    outer->addWidget(body, 1);

    auto* legend = new KeyLegend({{"F1", QStringLiteral("戻る")},
                                  {"F2", QStringLiteral("メニュー")},
                                  {"F5", QStringLiteral("登録")},
                                  {"F6", QStringLiteral("削除")},
                                  {"F9", QStringLiteral("クリア")},
                                  {"Esc", QStringLiteral("閉じる")}},
                                 this);
    legend->setObjectName("KeyLegend");
    outer->addWidget(legend);

    // Tab order: the boxes top to bottom, then the buttons.
    QWidget* order[] = {txt自社名, txt自社名2, txt郵便番号, txt住所, txt電話番号, txtFAX,
                        cmd戻る,   cmdメニュー, cmd登録,    cmd削除, cmdクリア,  cmd閉じる, cmdHint};
    // Starts at 1 because every step links an entry to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmd戻る, &QPushButton::clicked, this, [this] { cmd戻る_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmd削除, &QPushButton::clicked, this, [this] { cmd削除_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    connect(txt郵便番号, &ImText::focusLeft, this, [this] { txt郵便番号_LostFocus(); });
}

void JisyaInfo::Form_Load()
{
    Clear自社情報();
    Read自社情報();
    txt自社名->setFocus();
}

void JisyaInfo::Clear自社情報()
{
    for (ImText* t : {txt自社名, txt自社名2, txt郵便番号, txt住所, txt電話番号, txtFAX})
        t->setText(QString());
}

void JisyaInfo::Read自社情報()
{
    const std::optional<store::CompanySettings> s = store::CompanySettingsStore(DataDB).read();
    // Without a record the boxes stay as they are, which after Form_Load means empty, and no
    // message appears.
    if (!s)
        return;
    // A Null field leaves its box as it is.
    const std::pair<const store::Text&, ImText*> fields[] = {
        {s->自社名, txt自社名}, {s->自社名2, txt自社名2}, {s->住所, txt住所},
        {s->電話番号, txt電話番号}, {s->FAX, txtFAX}, {s->郵便番号, txt郵便番号},
    };
    // Each field is a reference into the record held by s, so s has to outlive this loop.
    for (const auto& [field, box] : fields) {
        if (field)
            box->setText(*field);
    }
}

bool JisyaInfo::Entry自社情報()
{
    if (!ShowMsg("登録", "確認", kSubject))
        return false;
    // An empty box writes the empty text, never Null; no other field is touched.
    store::CompanySettings s;
    s.自社名 = txt自社名->text();
    s.自社名2 = txt自社名2->text();
    s.住所 = txt住所->text();
    s.電話番号 = txt電話番号->text();
    s.FAX = txtFAX->text();
    s.郵便番号 = txt郵便番号->text();
    const bool ok = store::CompanySettingsStore(DataDB).write(s, store::kCompanyDetailFields);
    if (!ok)
        ReportDbError(QStringLiteral("自社情報を登録"), DataDB);
    // The focus goes back to the first box after success and failure alike; a declined
    // confirmation has returned before this and leaves it where it was.
    txt自社名->setFocus();
    return ok;
}

bool JisyaInfo::Delete自社情報()
{
    if (!ShowMsg("削除", "確認", kSubject))
        return false;
    // The old row goes and the fresh one, whose 自社名 is the empty text,
    // comes in one step: never no row, never two.
    store::CompanySettings fresh;
    // The assignment gives the field a value, an empty text, whereas the untouched fields of fresh
    // stay without one.
    fresh.自社名 = QString();
    const bool ok = store::CompanySettingsStore(DataDB).replace(fresh, {store::CompanyField::自社名});
    if (!ok) {
        ReportDbError(QStringLiteral("自社情報を削除"), DataDB);
        return false;
    }
    // Only after the replacement succeeded; a failure keeps the typed texts in the boxes.
    Clear自社情報();
    ShowMsg("削除", "完了", kSubject);
    return true;
}

void JisyaInfo::cmd戻る_Click()
{
    // The screen closes only when the form stack reports that the pop succeeded; otherwise it
    // stays open.
    if (StackForm("POP", this)) {
        CloseScreen(this);
    }
}

void JisyaInfo::cmdメニュー_Click()
{
    // The screen is put on the form stack before the menu appears and is not closed here.
    StackForm("PUSH", this);
    vk::Forms::show(QStringLiteral("FrmMainMenu"));
}

void JisyaInfo::cmd登録_Click()
{
    Entry自社情報();
    // Whatever the answer, the settings record matches the stored row.
    Reload自社情報();
}

void JisyaInfo::cmd削除_Click()
{
    // Unlike registering, this reloads only after success, since a declined or failed deletion has
    // changed nothing.
    if (Delete自社情報())
        Reload自社情報();
}

void JisyaInfo::cmdクリア_Click()
{
    // Clears the boxes only; the stored row keeps its values until the user registers the empty
    // boxes or deletes.
    Clear自社情報();
    txt自社名->setFocus();
}

void JisyaInfo::cmd閉じる_Click()
{
    // A hint screen that is still loaded goes first, so that it does not outlast the screen it was
    // opened from.
    if (vk::Form* hint = vk::Forms::get(QStringLiteral("Hint")))
        vk::Forms::unload(hint);
    CloseScreen(this);
}

void JisyaInfo::txt郵便番号_LostFocus()
{
    // The address of a typed postal code, only into an empty address box.
    if (txt郵便番号->text().isEmpty() || !txt住所->text().isEmpty())
        return;
    // A code that is not found comes back as an empty text, so the address box simply stays empty.
    txt住所->setText(Seek住所with郵便番号(txt郵便番号->text()));
}

void JisyaInfo::Form_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    // keyCode is a reference, so the 0 reaches the caller and marks the key as used; a key without
    // a case keeps its code.
    case vk::vbKeyF1: keyCode = 0; cmd戻る_Click(); break;
    case vk::vbKeyF2: keyCode = 0; cmdメニュー_Click(); break;
    case vk::vbKeyF5: keyCode = 0; cmd登録_Click(); break;
    case vk::vbKeyF6: keyCode = 0; cmd削除_Click(); break;
    case vk::vbKeyF9: keyCode = 0; cmdクリア_Click(); break;
    case vk::vbKeyEscape:
        // Esc goes straight to CloseScreen, without the step for the hint screen that the close
        // button takes.
        keyCode = 0;
        CloseScreen(this);
        break;
    default: break;
    }
}
