#include "print/a4/SetPrnMA4.h"

#include "core/ModVok.h"
#include "platform/db/Recordset.h"
#include "platform/input/InputCommon.h"
#include "platform/sys/Format.h"

#include <QLabel>

namespace {

// This form replaces the family's plain member of the same name; the
// family registers its members first (its source is linked before this
// folder), and a later registration of a name takes its place.
struct Registrar {
    Registrar() { vk::Forms::registerFactory(QStringLiteral("SetPrnMA4"), [] { return new SetPrnMA4(); }); }
} registrar;

}  // namespace

const SetPrnParams& SetPrnMA4::Params()
{
    static const SetPrnParams params = [] {
        for (const SetPrnParams& p : SetPrnMembers()) {
            if (p.formName == QStringLiteral("SetPrnMA4"))
                return p;
        }
        SetPrnParams p;
        p.formName = QStringLiteral("SetPrnMA4");
        p.key = QStringLiteral("MA4");
        p.subject = QStringLiteral("A4白紙 伝票設定");
        p.caption = QStringLiteral("見積書　A4 Type A");
        p.hasTitleColour = false;
        p.ruleLabel = QStringLiteral("白紙用紙の罫線の色");
        return p;
    }();
    return params;
}

SetPrnMA4::SetPrnMA4() : SetPrn(Params()) {}

void SetPrnMA4::setRuleColour(qint64 winRgb)
{
    if (!Pic罫線色 || !num白紙罫線色)
        return;
    num白紙罫線色->setValue(winRgb);
    QPalette pal = Pic罫線色->palette();
    pal.setColor(QPalette::Window, vk::sys::WinColor(winRgb));
    Pic罫線色->setPalette(pal);
}

void SetPrnMA4::Clear印刷設定()
{
    SetPrn::Clear印刷設定();
    setRuleColour(0);
}

void SetPrnMA4::Read印刷設定()
{
    const qint64 before = num白紙罫線色 ? vk::nzLong(num白紙罫線色->value()) : 0;
    SetPrn::Read印刷設定();
    bool ok = false;
    const QVector<vk::Row> rows = DataDB.rows(
        QStringLiteral("select 白紙罫線色 from 印刷フォーム where 型番 = ?"), {Params().key}, &ok);
    if (ok && !rows.isEmpty() && vk::isNullValue(rows.first().value(0)))
        setRuleColour(before);  // no stored colour: the swatch keeps its own
}
