#pragma once
// Base of the tests that print from the estimate screen: the font
// substitutions for the run, and for every test a fresh data folder and a
// recorder answering the dialogs (esttest::Env), gone after it. QtTest runs
// a base's initTestCase, init and cleanup as the class's own.
#include <QObject>
#include <memory>

namespace esttest {
struct Env;
}

namespace vktest {

class EstimateScreenTest : public QObject {
    Q_OBJECT
public:
    EstimateScreenTest();
    ~EstimateScreenTest() override;

protected:
    std::unique_ptr<esttest::Env> env;

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};

}  // namespace vktest
