#include "print/a4/SetPrnMA4.h"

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
        p.clearRuleColour = 0;
        p.nullRuleColourKeeps = true;
        return p;
    }();
    return params;
}

SetPrnMA4::SetPrnMA4() : SetPrn(Params()) {}
