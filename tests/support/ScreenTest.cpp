#include "support/ScreenTest.h"

#include "core/App.h"
#include "estimate/EstimateTest.h"

namespace vktest {

EstimateScreenTest::EstimateScreenTest() = default;
EstimateScreenTest::~EstimateScreenTest() = default;

void EstimateScreenTest::initTestCase()
{
    InstallFontSubstitutions();
}

void EstimateScreenTest::init()
{
    env = std::make_unique<esttest::Env>();
    QVERIFY2(env->ok, qPrintable(env->data->error()));
}

void EstimateScreenTest::cleanup()
{
    env.reset();
}

}  // namespace vktest
