// The product screen's detail panel: one product field by field, opened
// empty or on the grid's current row, saved straight into 商品マスタ and into
// the product's grid row.
#include "masters/syohin/SyohinScreen.h"

#include "core/ModVok.h"
#include "core/msg.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "store/ProductStore.h"

#include <QCheckBox>
#include <QLabel>

using namespace vk::input;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A price box's amount; nullopt when the box is empty.
store::Money amountOf(const ImNumber* n)
{
    return n->isEmpty() ? store::Money() : store::Money(vk::Currency::fromVariant(n->value()));
}

QVariant boxValue(const QVariant& v)
{
    return vk::isNullValue(v) ? QVariant() : QVariant(vk::nzDouble(v));
}

}  // namespace

void syohin::buildPanel()
{
    Cn商品詳細 = new ImContainer3D(this);
    Cn商品詳細->setObjectName(s("Cn商品詳細"));
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    auto at = [&](QWidget* w, int left, int top, int width, int height = 330) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto label = [&](const char* text, int left, int top, int width) {
        auto* l = new QLabel(s(text), Cn商品詳細);
        at(l, left, top, width);
        return l;
    };
    // Prices show whole amounts with separators, and the decimals a price has.
    auto number = [&](ImNumber*& n, const char* name) {
        n = new ImNumber(Cn商品詳細);
        n->setObjectName(s(name));
        n->setDisplayFormat(QStringLiteral("#,##0.##"));
    };
    auto text = [&](ImText*& t, const char* name) {
        t = new ImText(Cn商品詳細);
        t->setObjectName(s(name));
        t->setLengthLimit(255, LengthUnit::Chars);
        t->setImeMode(ImeMode::On);
    };
    auto combo = [&](ComboBox*& c, const char* name) {
        c = new ComboBox(Cn商品詳細);
        c->setObjectName(s(name));
        c->setImeMode(ImeMode::On);
    };
    auto button = [&](CmdButton*& b, const char* name, const char* caption, int left) {
        b = new CmdButton(s(caption), Cn商品詳細);
        b->setObjectName(s(name));
        at(b, left, 2820, 1080, 420);
    };

    Cn商品詳細->resize(px(6915), px(3375));
    QLabel* title = label("商品詳細", 120, 60, 3000);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    number(numCode, "numCode");
    numCode->setDisplayFormat(QStringLiteral("0"));
    numCode->hide();
    label("品   　名", 120, 480, 900);
    text(txt品名, "txt品名");
    at(txt品名, 1080, 480, 5640);
    label("商品区分", 120, 900, 900);
    combo(cmb商品区分, "cmb商品区分");
    at(cmb商品区分, 1080, 900, 2400);
    label("単位", 3660, 900, 900);
    combo(cmb単位, "cmb単位");
    at(cmb単位, 4620, 900, 2100);
    label("単　　 価", 120, 1320, 900);
    number(num単価, "num単価");
    at(num単価, 1080, 1320, 1800);
    label("仕入単価", 3660, 1320, 900);
    number(num仕入単価, "num仕入単価");
    at(num仕入単価, 4620, 1320, 1800);
    label("粗　　利", 120, 1740, 900);
    number(num粗利, "num粗利");
    at(num粗利, 1080, 1740, 1800);
    chk非課税 = new QCheckBox(s("非課税"), Cn商品詳細);
    chk非課税->setObjectName(s("chk非課税"));
    at(chk非課税, 4620, 1740, 1400);
    label("ふりがな", 120, 2160, 900);
    text(txtふりがな, "txtふりがな");
    at(txtふりがな, 1080, 2160, 5640);
    button(cmd詳細クリア, "cmd詳細クリア", "クリア", 3420);
    button(cmd詳細登録, "cmd詳細登録", "登録", 4560);
    button(cmd詳細閉じる, "cmd詳細閉じる", "閉じる", 5700);
    QWidget* order[] = {txt品名, cmb商品区分, cmb単位,     num単価,       num仕入単価,   num粗利,
                        txtふりがな, chk非課税, cmd詳細登録, cmd詳細クリア, cmd詳細閉じる};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Cn商品詳細->hide();

    // Enter moves on from the two lists; the key still reaches the box.
    cmb商品区分->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn)
            cmb単位->setFocus(Qt::TabFocusReason);
    });
    cmb単位->setKeyDownHandler([this](int& code, int) {
        if (code == vk::vbKeyReturn)
            num単価->setFocus(Qt::TabFocusReason);
    });
    connect(cmd新規, &QPushButton::clicked, this, [this] { cmd新規_Click(); });
    connect(cmd詳細, &QPushButton::clicked, this, [this] { cmd詳細_Click(); });
    connect(cmd詳細クリア, &QPushButton::clicked, this, [this] { Clear商品詳細(); });
    connect(cmd詳細登録, &QPushButton::clicked, this, [this] { Entry商品詳細(); });
    connect(cmd詳細閉じる, &QPushButton::clicked, this, [this] { cmd詳細閉じる_Click(); });
    connect(num単価, &FieldBox::focusLeft, this, [this] { 粗利詳細(); });
    connect(num仕入単価, &FieldBox::focusLeft, this, [this] { 粗利詳細(); });
}

void syohin::Clear商品詳細()
{
    for (ImNumber* n : {numCode, num単価, num仕入単価, num粗利})
        n->setValue(QVariant());
    txt品名->setText(QString());
    txtふりがな->setText(QString());
    cmb商品区分->setEditText(QString());
    cmb単位->setEditText(QString());
    chk非課税->setChecked(false);
    Read商品マスタ商品区分();
    Read商品マスタ単位();
}

void syohin::cmd新規_Click()
{
    if (!Grid商品マスタ->commitEdit())
        return;  // the refused cell has said why
    Clear商品詳細();
    centre(Cn商品詳細);
    txt品名->setFocus(Qt::OtherFocusReason);
}

void syohin::cmd詳細_Click()
{
    vk::grid::Grid* g = Grid商品マスタ;
    if (!g->commitEdit())
        return;  // the refused cell has said why
    Clear商品詳細();
    centre(Cn商品詳細);
    // What the row shows is taken, edits not yet registered included; the
    // add-new line (no name) leaves the panel empty.
    if (g->currentRow() >= 0 && !vk::isNullValue(g->value(c商品名))) {
        numCode->setValue(vk::nzLong(g->value(cCode)));
        txt品名->setText(g->text(c商品名));
        cmb商品区分->setEditText(vk::nzText(g->value(c商品区分)));
        cmb単位->setEditText(vk::nzText(g->value(c単位)));
        num単価->setValue(boxValue(g->value(c単価)));
        num仕入単価->setValue(boxValue(g->value(c仕入単価)));
        num粗利->setValue(boxValue(g->value(c粗利)));
        chk非課税->setChecked(vk::isTrue(g->value(c非課税)));
        txtふりがな->setText(vk::nzText(g->value(cふりがな)));
    }
    txt品名->setFocus(Qt::OtherFocusReason);
}

void syohin::cmd詳細閉じる_Click()
{
    Cn商品詳細->hide();
    Grid商品マスタ->setFocus(Qt::OtherFocusReason);
}

void syohin::粗利詳細()
{
    // Without a purchase price there is nothing to compute; a unit price not
    // given counts as 0 (the one gross-profit rule).
    if (num仕入単価->isEmpty())
        return;
    num粗利->setValue(store::grossProfit(amountOf(num単価), vk::Currency::fromLong(1), amountOf(num仕入単価))
                          .toDouble());
}

bool syohin::Entry商品詳細()
{
    // A product without a name could never be found again, and the grid's
    // register passes such rows over.
    const QString name = txt品名->text();
    if (name.trimmed().isEmpty()) {
        ShowMsg登録(QStringLiteral("チェック"), QString());
        txt品名->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Grid商品マスタ->commitEdit();
    // A new product takes a code above every stored product and every grid
    // row, so it never shares a code with a row registered later.
    qint64 code = numCode->isEmpty() ? 0 : vk::nzLong(numCode->value());
    if (code == 0 && (code = NewCode()) == 0)
        return false;
    const QString unit = cmb単位->text();
    const QString cls = cmb商品区分->text();
    store::Product p;
    p.code = code;
    p.商品名 = name;
    p.商品区分 = cls;
    p.単位 = unit;
    p.単価 = amountOf(num単価);
    p.仕入単価 = amountOf(num仕入単価);
    p.粗利 = amountOf(num粗利);
    p.非課税 = chk非課税->isChecked();
    p.ふりがな = txtふりがな->text();
    if (!store::ProductStore(DataDB).save(p)) {
        ReportDbError(s("商品を登録"), DataDB);
        return false;
    }
    // The panel now shows a stored product: a second save updates it.
    numCode->setValue(p.code);
    if (!unit.isEmpty())
        AutoEntryコードマスタ(s("単位"), unit);
    if (!cls.isEmpty())
        AutoEntryコードマスタ(s("商品区分"), cls);
    panelToGrid(p.code);
    gotoCode(p.code);
    return true;
}

void syohin::panelToGrid(qint64 code)
{
    // The saved product's own row takes the panel's values; the other rows
    // keep what the user typed and has not registered yet.
    const QString cls = cmb商品区分->text();
    const auto money = [](ImNumber* n) { return n->isEmpty() ? QVariant() : QVariant(n->value().toDouble()); };
    const QVariantList values = {txt品名->text(),       cls.isEmpty() ? QVariant() : QVariant(cls),
                                 cmb単位->text().isEmpty() ? QVariant() : QVariant(cmb単位->text()),
                                 money(num単価),       money(num仕入単価),
                                 money(num粗利),       txtふりがな->text(),
                                 chk非課税->isChecked() ? 1 : 0};
    bool ok = false;
    const QVariant rowid =
        WorkDB.scalar(QStringLiteral("select rowid from w商品マスタ where code = ? order by rowid limit 1"), {code}, &ok);
    if (ok && !vk::isNullValue(rowid)) {
        ok = WorkDB.exec(QStringLiteral("update w商品マスタ set 商品名 = ?, 商品区分 = ?, 単位 = ?, 単価 = ?, "
                                        "仕入単価 = ?, 粗利 = ?, ふりがな = ?, 非課税 = ? where rowid = ?"),
                         values + QVariantList{rowid});
    } else if (ok && (listedClass_.isEmpty() || cls.compare(listedClass_, Qt::CaseInsensitive) == 0)) {
        // A new product of the listed class joins the list at its end.
        ok = WorkDB.exec(QStringLiteral("insert into w商品マスタ (商品名, 商品区分, 単位, 単価, 仕入単価, 粗利, "
                                        "ふりがな, 非課税, code, チェック) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         values + QVariantList{code});
    }
    if (!ok)
        ReportDbError(s("商品の一覧を更新"), WorkDB);
    Grid商品マスタ->refresh();
    setCountLabel();
}
