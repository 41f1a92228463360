#pragma once
// Bases of the tests that drive the screens over esttest::Env. QtTest runs
// a base's initTestCase, init and cleanup as the class's own; a class that
// needs more declares its own and calls the base's.
#include <QObject>
#include <memory>

namespace esttest {
struct Env;
}

namespace vktest {

// For every test a fresh data folder and a recorder answering the dialogs,
// gone after it.
class EnvTest : public QObject {
    Q_OBJECT
public:
    EnvTest();
    ~EnvTest() override;

protected:
    std::unique_ptr<esttest::Env> env;

protected slots:
    void init();
    void cleanup();
};

// The tests that print from the estimate screen: the font substitutions
// for the run as well.
class EstimateScreenTest : public EnvTest {
    Q_OBJECT
protected slots:
    void initTestCase();
};

}  // namespace vktest
