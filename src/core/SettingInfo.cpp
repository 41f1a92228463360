/*
 * Lets the user view and change the company settings kept in DataDB. The constructor builds the
 * controls; Form_Load puts defaults in them with Clear設定 and then lays the stored record over
 * these with Read設定. Entry設定 goes the other way and collects the controls into a CompanySettings
 * plus a list of the fields to write. switches() ties check boxes to members and fields, so
 * reading and writing work from the same table. After a registration attempt JisyaRec is loaded
 * again, because routines such as Get消費税率 work from that copy.
 */
#include "core/SettingInfo.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "store/CompanySettingsStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace vk::input;

namespace {
// A namespace-scope object: its constructor registers the class under this name during static
// initialisation, so no function here has to do it.
vk::FormRegistrar<SettingInfo> reg("SettingInfo");

// The picture at the lower right: a calculator.
QPixmap settingsPicture()
{
    QPixmap pm(56, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 2));
    p.setBrush(QColor(225, 228, 235));
    p.drawRoundedRect(QRectF(4, 2, 48, 60), 6, 6);
    p.setBrush(QColor(190, 220, 190));
    p.drawRect(QRectF(10, 8, 36, 14));
    // Keys are 9 x 7 pixels at steps of 13 across and 11 down. The last one (r = 2, c = 2) starts
    // at 36, 50 and ends at 45, 57, still inside the body, which ends at 52, 62.
    p.setBrush(QColor(120, 130, 150));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(10 + c * 13, 28 + r * 11, 9, 7));
    return pm;
}
}  // namespace

// Creates every control and its connections but loads no values; the combo boxes stay without
// items until Clear設定 runs. Controls made without a parent get one when they are added to a
// panel's layout.
SettingInfo::SettingInfo() : vk::Form(staticFormName())
{
    setWindowTitle(QString());  // the screen has no caption
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    auto* page = new QWidget(SSTab1);
    SSTab1->addTab(page, QStringLiteral("設 定　"));
    outer->addWidget(SSTab1);
    auto* pageLay = new QVBoxLayout(page);

    ImFrame3D1 = new ImContainer3D(page);
    ImFrame3D1->setObjectName("ImFrame3D1");
    pageLay->addWidget(ImFrame3D1);
    auto* frameLay = new QVBoxLayout(ImFrame3D1);

    // Top: the hint button at the left, the button bar at the right.
    auto* top = new QHBoxLayout;
    // The hint button hands on the window title, which was set empty above, so the hint screen is
    // told the form by its object name.
    cmdHint = MakeHintButton(this, ImFrame3D1);
    cmdHint->setMinimumSize(36, 36);
    top->addWidget(cmdHint, 0, Qt::AlignTop);
    top->addStretch(1);
    ImFrame3D6 = new ImContainer3D(ImFrame3D1);
    ImFrame3D6->setObjectName("ImFrame3D6");
    auto* barLay = new QHBoxLayout(ImFrame3D6);
    // Stores the new button in the member passed by reference. The call order below is the order
    // on the bar, which differs from the tab order set further down.
    auto button = [&](CmdButton*& b, const char* name, const QString& caption) {
        b = new CmdButton(caption, ImFrame3D6);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumSize(68, 34);
        barLay->addWidget(b);
    };
    button(cmdメニュー, "cmdメニュー", QStringLiteral("ﾒﾆｭｰ"));
    button(cmd登録, "cmd登録", QStringLiteral("登録"));
    button(cmd削除, "cmd削除", QStringLiteral("削除"));
    button(cmdクリア, "cmdクリア", QStringLiteral("クリア"));
    button(cmd閉じる, "cmd閉じる", QStringLiteral("閉じる"));
    top->addWidget(ImFrame3D6);
    frameLay->addLayout(top);

    // The settings in rows of small panels.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    frameLay->addLayout(grid);
    // Adds a framed panel to the grid and returns its layout for the caller to fill. Rows and
    // columns count from 0: panel(0, 0, 3) covers columns 0 to 2 and leaves column 3 for the date
    // style.
    auto panel = [&](int row, int col, int span = 1) {
        auto* p = new ImContainer3D(ImFrame3D1);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(6, 3, 6, 3);
        grid->addWidget(p, row, col, 1, span);
        return l;
    };
    auto check = [&](QCheckBox*& c, const char* name, const QString& caption, int row, int col) {
        auto* l = panel(row, col);
        c = new QCheckBox(caption);
        c->setObjectName(QString::fromUtf8(name));
        l->addWidget(c);
    };
    // The minimum width is measured on the longest choice offered in these boxes, plus 40 pixels
    // of room for the frame and arrow, so it follows the font in use.
    auto combo = [&](ComboBox*& c, const char* name) {
        c = new ComboBox;
        c->setObjectName(QString::fromUtf8(name));
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("数量＋単価")) + 40);
        return c;
    };

    // Row 1: the tax rates and their date, the date style.
    {
        // The labels read as a comparison: the first rate belongs to days before the date, the
        // second to the date itself and later days.
        auto* l = panel(0, 0, 3);
        l->addWidget(new QLabel(QStringLiteral("税　率")));
        txt税率 = new ImNumber;
        txt税率->setObjectName("txt税率");
        txt税率->setRange(0, 99);
        txt税率->setDisplayFormat("##");
        txt税率->setFixedWidth(36);
        l->addWidget(txt税率);
        l->addWidget(new QLabel(QStringLiteral("%   <")));
        l->addSpacing(8);
        l->addWidget(new QLabel(QStringLiteral("実施日付")));
        txt税実施 = new ImDate;
        txt税実施->setObjectName("txt税実施");
        l->addWidget(txt税実施);
        l->addWidget(new QLabel(QStringLiteral("<=   税率")));
        txt税率2 = new ImNumber;
        txt税率2->setObjectName("txt税率2");
        txt税率2->setRange(0, 99);
        txt税率2->setDisplayFormat("##");
        txt税率2->setFixedWidth(36);
        l->addWidget(txt税率2);
        l->addWidget(new QLabel(QStringLiteral("%")));
        l->addStretch(1);
    }
    {
        auto* l = panel(0, 3);
        l->addWidget(new QLabel(QStringLiteral("年  号")));
        l->addWidget(combo(cmb年号, "cmb年号"), 1);
    }
    // Rows 2 to 6: the switches, the counter and the line rounding.
    check(chk顧客登録, "chk顧客登録", QStringLiteral("顧客の自動登録"), 1, 0);
    check(chk担当登録, "chk担当登録", QStringLiteral("担当の自動登録"), 1, 1);
    check(chk商品登録, "chk商品登録", QStringLiteral("商品の自動登録"), 1, 2);
    check(chk敬称登録, "chk敬称登録", QStringLiteral("敬称の自動登録"), 1, 3);
    check(chk単位登録, "chk単位登録", QStringLiteral("単位の自動登録"), 2, 0);
    check(chk有効期限, "chk有効期限", QStringLiteral("有効期限の自動登録"), 2, 1);
    check(chkランク, "chkランク", QStringLiteral("ランクの自動登録"), 2, 2);
    check(chk税計算, "chk税計算", QStringLiteral("税の計算をする"), 2, 3);
    check(chk支払条件, "chk支払条件", QStringLiteral("支払条件の自動登録"), 3, 0);
    check(Chk商品区分登録, "Chk商品区分登録", QStringLiteral("商品区分の自動登録"), 3, 1);
    check(chk受渡場所, "chk受渡場所", QStringLiteral("受渡場所の自動登録"), 3, 2);
    check(Chk顧客区分登録, "Chk顧客区分登録", QStringLiteral("顧客区分の自動登録"), 4, 0);
    {
        auto* l = panel(4, 1);
        l->addWidget(new QLabel(QStringLiteral("見積書最大番号")));
        txt見積番号max = new ImNumber;
        txt見積番号max->setObjectName("txt見積番号max");
        txt見積番号max->setRange(-99999, 99999);
        txt見積番号max->setDisplayFormat("####0");
        txt見積番号max->setFixedWidth(64);
        l->addWidget(txt見積番号max);
    }
    check(Chk粗利表示, "Chk粗利表示", QStringLiteral("粗利表示をする"), 4, 2);
    check(Chk摘要登録, "Chk摘要登録", QStringLiteral("摘要の自動登録"), 5, 0);
    check(chk顧客クイック, "chk顧客クイック", QStringLiteral("顧客クイック"), 5, 1);
    {
        auto* l = panel(5, 2, 2);
        l->addWidget(new QLabel(QStringLiteral("単価 x 数量の端数処理")));
        l->addWidget(combo(cmb行金額端数, "cmb行金額端数"), 1);
    }
    // Row 7: decimals, tax class and tax rounding.
    {
        auto* l = panel(6, 0);
        l->addWidget(new QLabel(QStringLiteral("小数使用")));
        l->addWidget(combo(cmb小数使用, "cmb小数使用"), 1);
    }
    {
        auto* l = panel(6, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("税処理")));
        l->addWidget(combo(cmb税区分, "cmb税区分"), 1);
        l->addWidget(combo(cmb税端数, "cmb税端数"), 1);
    }
    // Row 8: the postal dictionary's area.
    check(chkYubinEria, "chkYubinEria", QStringLiteral("郵便番号辞書エリア"), 7, 0);
    {
        auto* l = panel(7, 1, 2);
        l->addWidget(new QLabel(QStringLiteral(" エリア名")));
        txtYubinEriaName = new ImText;
        txtYubinEriaName->setObjectName("txtYubinEriaName");
        txtYubinEriaName->setImeMode(ImeMode::On);
        l->addWidget(txtYubinEriaName, 1);
    }
    Image1 = new QLabel(ImFrame3D1);
    Image1->setObjectName("Image1");
    Image1->setPixmap(settingsPicture());
    // Spans rows 6 and 7 of column 3, the cells that the panels of those two rows leave free.
    grid->addWidget(Image1, 6, 3, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);

    // Only list values in these boxes; 小数使用 lets Delete through.
    for (ComboBox* c : {cmb年号, cmb税区分, cmb税端数}) {
        c->setDiscardKeyPress(true);
        c->setDiscardDelete(true);
    }
    // Since Delete can empty this box, Entry設定 has to cope with an empty text here and stores しない
    // for it.
    cmb小数使用->setDiscardKeyPress(true);
    for (ComboBox* c : {cmb年号, cmb税区分, cmb税端数, cmb小数使用})
        c->setImeMode(ImeMode::Off);

    // The loop links each control to the one before it, so a new control belongs in this array at
    // its place in the tab sequence. It runs after the layouts are filled because setTabOrder
    // needs both widgets in the same window.
    QWidget* order[] = {txt税率,       txt税実施,       txt税率2,         cmb年号,       chk顧客登録,
                        chk担当登録,   chk商品登録,     chk敬称登録,      chk単位登録,   chk有効期限,
                        chkランク,     chk税計算,       chk支払条件,      Chk商品区分登録, chk受渡場所,
                        Chk顧客区分登録, txt見積番号max, Chk摘要登録,      chk顧客クイック, Chk粗利表示,
                        cmb小数使用,   cmb税区分,       cmb税端数,        chkYubinEria,  txtYubinEriaName,
                        cmdメニュー,   cmd登録,         cmdクリア,        cmd閉じる,     cmd削除,
                        cmdHint,       cmb行金額端数};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdクリア, &QPushButton::clicked, this, [this] { cmdクリア_Click(); });
    connect(cmdメニュー, &QPushButton::clicked, this, [this] { cmdメニュー_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    // cmd削除 has no action on this screen.
}

// The single table of check boxes, used by Read設定 and Entry設定. A new switch needs a row here and a
// default in Clear設定. The rows copy the control pointers, so the constructor must have created the
// boxes before this is called.
QList<SettingInfo::Switch> SettingInfo::switches() const
{
    using S = store::CompanySettings;
    using F = store::CompanyField;
    // Box and field names do not always match: Chk商品区分登録 goes with 商品区分, and chkYubinEria with
    // YubinLocalEriaSw. Member and field in a row must name the same setting, or a value would be
    // written under the wrong field.
    return {
        {chk顧客登録, &S::顧客登録, F::顧客登録},         {chk担当登録, &S::担当登録, F::担当登録},
        {chk商品登録, &S::商品登録, F::商品登録},         {chk敬称登録, &S::敬称登録, F::敬称登録},
        {chk単位登録, &S::単位登録, F::単位登録},         {chk有効期限, &S::有効期限, F::有効期限},
        {chkランク, &S::ランク, F::ランク},               {chk税計算, &S::税計算, F::税計算},
        {chk支払条件, &S::支払条件, F::支払条件},         {Chk商品区分登録, &S::商品区分, F::商品区分},
        {chk受渡場所, &S::受渡場所, F::受渡場所},         {Chk顧客区分登録, &S::顧客区分, F::顧客区分},
        {Chk粗利表示, &S::粗利表示, F::粗利表示},         {Chk摘要登録, &S::摘要登録, F::摘要登録},
        {chk顧客クイック, &S::顧客クイック, F::顧客クイック}, {chkYubinEria, &S::YubinLocalEriaSw, F::YubinLocalEriaSw},
    };
}

// The order matters. Clear設定 fills the combo lists and the defaults, and Read設定 then overwrites
// them; the other way round the stored values would be lost from the screen.
void SettingInfo::Form_Load()
{
    Clear設定();
    Read設定();
}

// Puts the controls in their starting state without touching the database. It also sets the format
// of the date box, so a newly registered date style reaches that box at the next call, not at the
// registration itself.
void SettingInfo::Clear設定()
{
    // The date style follows the loaded setting, not the combo on the screen.
    if (JisyaRec.年号 == QStringLiteral("西暦")) {
        txt税実施->setFormats("yyyy/mm/dd", "yyyy/mm/dd", QStringLiteral("yyyy年 mm月"));
        // The larger width wins: 1545 twips is 103 pixels at 96 dpi, but a wide font may need more
        // for ten characters plus the 36 pixels added for the rest of the control.
        txt税実施->setFixedWidth(std::max(twipsToPixels(1545, this),
                                         txt税実施->fontMetrics().horizontalAdvance("0000/00/00") + 36));
    } else {
        txt税実施->setFormats(QStringLiteral("ggg ee年mm月dd日"), QStringLiteral("ggg ee年mm月dd日"),
                              QStringLiteral("ggg ee年 mm月"));
        txt税実施->setFixedWidth(
            std::max(twipsToPixels(2115, this),
                     txt税実施->fontMetrics().horizontalAdvance(QStringLiteral("令和 00年00月00日")) + 36));
    }
    // Null, not 0 or today's date, marks the date and the rates as not entered, and Entry設定 stores
    // them as Null.
    txt税実施->setNull();
    txt税率->setValue(QVariant());
    txt税率2->setValue(QVariant());

    cmb年号->setItems({QStringLiteral("西暦"), QStringLiteral("和暦")});
    cmb年号->setText(QStringLiteral("西暦"));

    for (QCheckBox* c : {chk顧客登録, chk担当登録, chk商品登録, chk敬称登録, chk単位登録, Chk摘要登録, chk有効期限,
                         chkランク, chk税計算, chk支払条件, Chk商品区分登録, Chk顧客区分登録, chk受渡場所})
        c->setChecked(true);
    Chk粗利表示->setChecked(false);

    cmb小数使用->setItems({QStringLiteral("しない"), QStringLiteral("数量＋単価"), QStringLiteral("数量"),
                           QStringLiteral("単価")});
    cmb小数使用->setText(QStringLiteral("しない"));
    txt見積番号max->setValue(1);
    cmb税区分->setItems({QStringLiteral("外税"), QStringLiteral("内税"), QStringLiteral("非課税")});
    cmb税区分->setText(QStringLiteral("内税"));
    // Both rounding boxes share this list but start on different entries: 切り上げ for the tax, 四捨五入
    // for the line amount.
    const QStringList rounding{QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")};
    cmb税端数->setItems(rounding);
    cmb税端数->setText(QStringLiteral("切り上げ"));
    cmb行金額端数->setItems(rounding);
    cmb行金額端数->setText(QStringLiteral("四捨五入"));

    chkYubinEria->setChecked(false);
    txtYubinEriaName->setText(QString());
    chk顧客クイック->setChecked(false);
}

// Shows the stored record. Without one it returns early and the values from Clear設定 stay.
// Fallbacks shown for Null fields are ordinary control values, so the next registration stores
// them: a Null switch shows as on and is then written as true.
void SettingInfo::Read設定()
{
    const std::optional<store::CompanySettings> s = store::CompanySettingsStore(DataDB).read();
    if (!s)
        return;

    // A Null switch shows as on.
    for (const Switch& sw : switches())
        sw.box->setChecked(((*s).*sw.member).value_or(true));
    // Turns an unset optional into an invalid QVariant, which leaves the number box empty, so a
    // missing rate stays distinct from a stored rate of 0.
    const auto number = [](const auto& field) { return field ? QVariant(*field) : QVariant(); };
    txt税率->setValue(number(s->税率));
    txt税率2->setValue(number(s->税率2));
    txt見積番号max->setValue(s->見積書番号max.value_or(1));
    if (s->税実施)
        txt税実施->setDate(s->税実施->date());
    else
        txt税実施->setNull();

    // These fallbacks apply to Null fields of an existing record and are not all those of Clear設定:
    // a Null 税区分 shows 外税, while a cleared screen shows 内税.
    cmb年号->setText(s->年号.value_or(QStringLiteral("西暦")));
    cmb小数使用->setText(s->小数使用.value_or(QStringLiteral("しない")));
    cmb税区分->setText(s->税区分.value_or(QStringLiteral("外税")));
    cmb税端数->setText(s->税端数.value_or(QStringLiteral("四捨五入")));
    cmb行金額端数->setText(s->行金額端数.value_or(QStringLiteral("四捨五入")));
    txtYubinEriaName->setText(s->YubinLocalEria.value_or(QString()));
}

// Writes the screen to the settings record. The result is false both when the user declines the
// question and when the write fails; only the failure is reported. With ask false the question is
// skipped.
bool SettingInfo::Entry設定(bool ask)
{
    if (ask && !ShowMsg("登録", "確認", QStringLiteral("自社情報")))
        return false;

    using F = store::CompanyField;
    // A field can end up in three ways: listed with a value, it is stored; listed but unset in s,
    // it becomes Null; not listed, it keeps its stored value.
    store::CompanySettings s;
    QList<F> fields;
    for (const Switch& sw : switches()) {
        s.*sw.member = sw.box->isChecked();
        fields << sw.field;
    }
    // An empty box stores Null.
    const auto number = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional(v.toDouble()); };
    s.税率 = number(txt税率->value());
    s.税率2 = number(txt税率2->value());
    // With an empty date box s.税実施 stays unset, yet its field is listed below, so an earlier date
    // is replaced by Null. UTC is used because midnight exists there on every day, while a local
    // clock change can skip it.
    if (const QVariant d = txt税実施->value(); !d.isNull())
        s.税実施 = QDateTime(d.toDate(), QTime(0, 0), Qt::UTC);
    fields << F::税率 << F::税率2 << F::税実施;
    // An empty text leaves these fields as they are.
    const auto unlessEmpty = [&](const QString& text, store::Text& field, F f) {
        if (!text.isEmpty())
            store::setField(field, text, fields, f);
    };
    unlessEmpty(cmb年号->text(), s.年号, F::年号);
    unlessEmpty(cmb税区分->text(), s.税区分, F::税区分);
    unlessEmpty(cmb税端数->text(), s.税端数, F::税端数);
    // An empty box leaves the stored number alone, whereas a 0 typed in is a value and is written.
    if (!txt見積番号max->value().isNull())
        store::setField(s.見積書番号max, qint64(txt見積番号max->value().toLongLong()), fields, F::見積書番号max);
    // An empty text stores the first choice.
    s.小数使用 = cmb小数使用->text().isEmpty() ? QStringLiteral("しない") : cmb小数使用->text();
    s.行金額端数 = cmb行金額端数->text().isEmpty() ? QStringLiteral("四捨五入") : cmb行金額端数->text();
    // Unlike the texts under unlessEmpty, an emptied area name removes the stored one, because its
    // field is listed in any case.
    if (!txtYubinEriaName->text().isEmpty())
        s.YubinLocalEria = txtYubinEriaName->text();
    fields << F::小数使用 << F::行金額端数 << F::YubinLocalEria;

    const bool ok = store::CompanySettingsStore(DataDB).write(s, fields);
    if (!ok)
        ReportDbError(QStringLiteral("設定を登録"), DataDB);
    return ok;
}

// The result of Entry設定 is not needed, since the reload follows in every case. The controls are
// not read again, so after a failed write the user's entries are still there for another try.
void SettingInfo::cmd登録_Click()
{
    Entry設定(true);
    // Whatever the answer, the settings record matches the stored row.
    Reload自社情報();
}

// Resets the screen only. The stored record changes if the user then registers, which would write
// these defaults, including 1 for 見積書番号max and Null for both rates.
void SettingInfo::cmdクリア_Click()
{
    Clear設定();
}

// This screen stays loaded with its entries; nothing is registered on the way to the menu.
void SettingInfo::cmdメニュー_Click()
{
    vk::Forms::show(QStringLiteral("FrmMainMenu"));
}

// Entries not yet registered are not written here. CloseScreen puts off the unload, as this
// handler still runs inside the form.
void SettingInfo::cmd閉じる_Click()
{
    CloseScreen(this);
}
