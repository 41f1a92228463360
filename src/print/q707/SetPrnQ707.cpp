/*
 * Builds the Q707 form of the shared settings dialog: its parameters are looked up by key and
 * handed to the base class, after which the constructor sets only the text limits and the focus
 * chain.
 */
#include "print/q707/SetPrnQ707.h"

#include <QCheckBox>

namespace {

const SetPrnParams& q707Params()
{
    for (const SetPrnParams& p : SetPrnMembers()) {
        if (p.key == QLatin1String("Q707"))
            return p;
    }
    // Static because a reference is returned. Used when no entry has the key, so the dialog then
    // starts from default parameters.
    static const SetPrnParams none;
    return none;
}

const vk::FormRegistrar<SetPrnQ707> reg("SetPrnQ707");

}  // namespace

SetPrnQ707::SetPrnQ707() : SetPrn(q707Params())
{
    txtタイトル1->setLengthLimit(20, vk::input::LengthUnit::Chars);
    for (vk::input::ImText* t : {txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4})
        t->setLengthLimit(10, vk::input::LengthUnit::Chars);

    QWidget* order[] = {txtタイトル1, numLM, numTM, numT1, txt印鑑1, txt印鑑2, txt印鑑3, txt印鑑4, Chk自社情報印刷,
                        txt自社名サイズ, txt自社名フォント, chk自社名太字, txt自社情報サイズ, txt自社情報フォント,
                        txt顧客名サイズ, txt顧客名フォント, chk顧客名太字, txt顧客情報サイズ, txt顧客情報フォント,
                        cmdHint, cmdクリア, cmd登録, cmd読込, cmd閉じる};
    // Starts at 1 because each step links a control to the one before it: 24 controls give 23
    // links, made front to back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SetPrnQ707::Clear印刷設定()
{
    // The base runs first, so the title ends up empty whatever the base puts there.
    SetPrn::Clear印刷設定();
    txtタイトル1->setText(QString());
}
