// The product detail panel: shows the current line's product in full,
// stores it in the product master and writes it back into the line. Also
// hooks the storage handlers (the number box) into the screen.
#include "estimate/Mitumori.h"
#include "estimate/LineValues.h"

#include "core/ModVok.h"
#include "core/ScreenParts.h"
#include "core/msg.h"
#include "store/ProductStore.h"

using namespace vk::input;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

// Builds the detail panel inside Cn商品詳細, which must exist already, as must cmb商品区分 and cmb単位,
// which are only placed here. Positions are given in twips and converted to pixels by one helper.
// The number box's leave handler is hooked up at the end.
void Mitumori::buildStorage()
{
    auto px = [this](int twips) { return twipsToPixels(twips, this); };
    auto at = [&](QWidget* w, int left, int top, int width, int height = 330) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto label = [&](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, Cn商品詳細);
        at(l, left, top, width);
        return l;
    };
    // The box pointer is passed by reference because the helper creates the control and fills the
    // member. It therefore has to run before the member is placed with at().
    auto number = [&](ImNumber*& n, const char* name) {
        n = new ImNumber(Cn商品詳細);
        n->setObjectName(s(name));
        n->setDisplayFormat(QStringLiteral("##,###,##0"));
    };
    auto text = [&](ImText*& t, const char* name, int limit) {
        t = new ImText(Cn商品詳細);
        t->setObjectName(s(name));
        // The limit counts bytes, not characters, so a name in full-width characters reaches it
        // well before 100 of them.
        t->setLengthLimit(limit, LengthUnit::Bytes);
        t->setImeMode(ImeMode::On);
    };
    auto button = [&](CmdButton*& b, const char* name, const char* caption, int left) {
        b = new CmdButton(s(caption), Cn商品詳細);
        b->setObjectName(s(name));
        at(b, left, 2820, 1080, 420);
    };

    Cn商品詳細->resize(px(6915), px(3375));
    QLabel* title = label(s("商品詳細"), 120, 60, 3000);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    number(numCode, "numCode");
    // Never shown: the box only carries the product code from the opening of the panel to
    // Entry商品詳細, where an empty one is saved as code 0.
    numCode->hide();
    label(s("品   　名"), 120, 480, 900);
    text(txt品名, "txt品名", 100);
    at(txt品名, 1080, 480, 5640);
    label(s("商品区分"), 120, 900, 900);
    at(cmb商品区分, 1080, 900, 2400);
    label(s("単位"), 3660, 900, 900);
    at(cmb単位, 4620, 900, 2100);
    label(s("単　　 価"), 120, 1320, 900);
    number(num単価, "num単価");
    at(num単価, 1080, 1320, 1800);
    label(s("仕入単価"), 3660, 1320, 900);
    number(num仕入単価, "num仕入単価");
    at(num仕入単価, 4620, 1320, 1800);
    label(s("粗　　利"), 120, 1740, 900);
    number(num粗利, "num粗利");
    at(num粗利, 1080, 1740, 1800);
    chk非課税 = new QCheckBox(s("非課税"), Cn商品詳細);
    chk非課税->setObjectName(s("chk非課税"));
    at(chk非課税, 4620, 1740, 1400);
    label(s("ふりがな"), 120, 2160, 900);
    text(txt商品ふりがな, "txt商品ふりがな", 100);
    at(txt商品ふりがな, 1080, 2160, 5640);
    button(cmd詳細クリア, "cmd詳細クリア", "クリア", 3420);
    button(cmd詳細登録, "cmd詳細登録", "登録", 4560);
    button(cmd詳細閉じる, "cmd詳細閉じる", "閉じる", 5700);
    // The tab order follows this list, not the layout: after the remark-free main fields come the
    // buttons, and the purchase price and profit are last. Each control is chained to the one
    // before it, hence the start at 1.
    QWidget* order[] = {cmb商品区分, txt品名, cmb単位, num単価, txt商品ふりがな, chk非課税,
                        cmd詳細登録, cmd詳細閉じる, cmd詳細クリア, num仕入単価, num粗利};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmd詳細クリア, &QPushButton::clicked, this, [this] { Clear商品詳細(); });
    connect(cmd詳細登録, &QPushButton::clicked, this, [this] { Entry商品詳細(); });
    connect(cmd詳細閉じる, &QPushButton::clicked, this, [this] { cmd詳細閉じる_Click(); });
    connect(num単価, &FieldBox::focusLeft, this, [this] { 粗利詳細(); });
    connect(num仕入単価, &FieldBox::focusLeft, this, [this] { 粗利詳細(); });

    onLeave(txt伝票番号, [this] { txt伝票番号_LostFocus(); });
}

void Mitumori::Clear商品詳細()
{
    // The boxes are set to Null, not 0, so that a price nobody entered is later stored as not
    // given.
    for (ImNumber* n : {numCode, num単価, num仕入単価, num粗利})
        n->setValue(QVariant());
    txt品名->setText(QString());
    txt商品ふりがな->setText(QString());
    cmb商品区分->setEditText(QString());
    cmb単位->setEditText(QString());
    chk非課税->setChecked(false);
    Read商品区分();
    Read単位in見積();
}

void Mitumori::cmd商品詳細_Click()
{
    // The panel shows the line as stored: a cell being typed is finished
    // first, and a refused one (the grid has said why) keeps the panel shut.
    if (!Grid明細->commitEdit())
        return;
    // Cleared before the line is looked at, so a line with neither a known product nor a name
    // opens an empty panel instead of the product shown last.
    Clear商品詳細();
    Cn商品詳細->show();
    Cn商品詳細->raise();
    const QVariant lineCode = Grid明細->value(c商品コード);
    bool fromMaster = false;
    if (!vk::isNullValue(lineCode)) {
        CurSyohin.code = qint32(vk::nzLong(lineCode));
        Seek商品withCode();
        // The search leaves its result in the shared CurSyohin, and a name there is the sign that
        // the product was found. The master then wins over the line: the panel shows the master's
        // prices even when the line's were changed.
        fromMaster = !vk::isNullValue(CurSyohin.商品名);
    }
    if (fromMaster) {
        numCode->setValue(CurSyohin.code);
        txt品名->setText(CurSyohin.商品名.toString());
        cmb商品区分->setEditText(vk::nzText(CurSyohin.商品区分));
        cmb単位->setEditText(vk::nzText(CurSyohin.単位));
        num単価->setValue(CurSyohin.単価.toDouble());
        num仕入単価->setValue(CurSyohin.仕入単価.toDouble());
        num粗利->setValue(CurSyohin.粗利.toDouble());
        chk非課税->setChecked(CurSyohin.非課税);
        txt商品ふりがな->setText(vk::nzText(CurSyohin.ふりがな));
    } else if (!vk::isNullValue(Grid明細->value(c商品名))) {
        const auto v = [this](int col) { return Grid明細->value(col); };
        // The line's code is kept although the master gave no product for it, so registering
        // passes that code on instead of 0.
        numCode->setValue(vk::isNullValue(lineCode) ? QVariant() : QVariant(vk::nzLong(lineCode)));
        txt品名->setText(vk::nzText(v(c商品名)));
        cmb商品区分->setEditText(vk::nzText(v(c商品区分)));
        cmb単位->setEditText(vk::nzText(v(c単位)));
        num単価->setValue(vk::isNullValue(v(c単価)) ? QVariant() : QVariant(v(c単価).toDouble()));
        num仕入単価->setValue(vk::isNullValue(v(c仕入単価)) ? QVariant() : QVariant(v(c仕入単価).toDouble()));
        const vk::Currency cost = vk::Currency::fromVariant(v(c仕入単価));
        // This is the profit of one unit, not of the line: price 500 and purchase price 300 give
        // 200, while a purchase price of 0 gives 0 and not the full price.
        num粗利->setValue(cost.isZero() ? 0.0
                                        : (vk::Currency::fromVariant(v(c単価)) - cost).toDouble());
        chk非課税->setChecked(vk::isTrue(v(c非課税)));
        txt商品ふりがな->setText(vk::nzText(v(cふりがな)));
    }
    txt品名->setFocus();
}

void Mitumori::cmd詳細閉じる_Click()
{
    Cn商品詳細->hide();
}

void Mitumori::粗利詳細()
{
    // Runs when either price box is left. Until both hold a value the profit box keeps what it
    // shows.
    if (num単価->isEmpty() || num仕入単価->isEmpty())
        return;
    bool a = false, b = false;
    const double price = num単価->value().toDouble(&a);
    const double cost = num仕入単価->value().toDouble(&b);
    if (!a || !b)
        return;
    // Subtracting as Currency keeps binary fractions out of the result: 0.3 less 0.1 gives 0.2
    // exactly.
    num粗利->setValue((vk::Currency::fromDouble(price) - vk::Currency::fromDouble(cost)).toDouble());
}

void Mitumori::Entry商品詳細()
{
    // The product goes into the current line: a cell being typed in the
    // lines is finished first, and a refused one (the grid has said why)
    // stops the entry before anything is stored.
    if (!Grid明細->commitEdit())
        return;
    // A product without a name could never be found again.
    const QString name = txt品名->text();
    // Blanks alone count as no name, but a name that passes is stored as typed, with its outer
    // blanks.
    if (name.trimmed().isEmpty()) {
        ShowMsg登録(QStringLiteral("チェック"), QString());
        txt品名->setFocus();
        return;
    }

    const QString unit = cmb単位->text();
    const QString cls = cmb商品区分->text();
    const auto valueOf = [](ImNumber* n) { return n->isEmpty() ? QVariant() : QVariant(n->value().toDouble()); };
    store::Product p;
    p.code = numCode->isEmpty() ? 0 : vk::nzLong(numCode->value());
    p.商品名 = name;
    p.商品区分 = cls;
    p.単位 = unit;
    p.単価 = estimate::boxMoney(num単価);
    p.仕入単価 = estimate::boxMoney(num仕入単価);
    p.粗利 = estimate::boxMoney(num粗利);
    p.非課税 = chk非課税->isChecked();
    p.ふりがな = txt商品ふりがな->text();
    // The master is saved before the line is touched. On failure the line is unchanged and the
    // panel stays open with its values, so the entry can be tried again.
    if (!store::ProductStore(DataDB).save(p)) {
        ReportDbError(s("商品を登録"), DataDB);
        return;
    }
    // Read after the save and not from numCode, which is empty for a product that had no code.
    const qint64 code = p.code;
    // A new unit makes the unit list be read again at once. The class needs no such step here,
    // since Clear商品詳細 reads that list each time the panel is opened.
    const bool newUnit = AutoEntryコードマスタ(s("単位"), unit);
    AutoEntryコードマスタ(s("商品区分"), cls);
    if (newUnit)
        Read単位in見積();

    // The line takes the product (and is no subtotal line any more).
    Grid明細->setValue(c商品コード, code);
    Grid明細->setValue(c商品名, name);
    Grid明細->setValue(c単位, unit.isEmpty() ? QVariant() : QVariant(unit));
    Grid明細->setValue(c単価, valueOf(num単価));
    Grid明細->setValue(c仕入単価, valueOf(num仕入単価));
    Grid明細->setValue(c非課税, chk非課税->isChecked() ? 1 : 0);
    Grid明細->setValue(cふりがな, txt商品ふりがな->text());
    Grid明細->setValue(c商品区分, cls.isEmpty() ? QVariant() : QVariant(cls));
    // The subtotal mark has to go before productAmountAndProfit, which does not work on a subtotal
    // line. Calc明細 comes last because it needs the new amount and profit.
    Grid明細->setValue(c小計, 0);
    productAmountAndProfit();
    Calc明細();

    Cn商品詳細->hide();
    Grid明細->setFocus();
}
