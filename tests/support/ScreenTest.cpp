/*
 * Gives the screen tests an environment built before each test and dropped after it, and fails a
 * test whose environment is not ok.
 */
#include "support/ScreenTest.h"

#include "core/App.h"
#include "estimate/EstimateTest.h"

namespace vktest {

EnvTest::EnvTest() = default;
EnvTest::~EnvTest() = default;

void EnvTest::init()
{
    env = std::make_unique<esttest::Env>();
    QVERIFY2(env->ok, qPrintable(env->data->error()));
}

void EnvTest::cleanup()
{
    env.reset();
}

void EstimateScreenTest::initTestCase()
{
    InstallFontSubstitutions();
}

}  // namespace vktest
