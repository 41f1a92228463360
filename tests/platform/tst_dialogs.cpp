// The font dialog of the seam as a person meets it: the real Qt dialog,
// started on the program's font names.
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <QtTest>
#include <functional>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fontDialogStartsOnTheDrawnFamily_data();
    void fontDialogStartsOnTheDrawnFamily();
};

namespace {

// Runs `act` on the font dialog once it is open; it accepts or rejects it.
void onFontDialog(const std::function<void(QFontDialog*)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        act(d);
    });
}

}  // namespace

void TestDialogs::initTestCase()
{
    // As the program's start-up maps the Windows names.
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), "IPAPMincho");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
    if (!QFontDatabase::families().contains("IPAPMincho") || !QFontDatabase::families().contains("IPAGothic"))
        QSKIP("the IPA fonts are not installed");
}

void TestDialogs::fontDialogStartsOnTheDrawnFamily_data()
{
    QTest::addColumn<QString>("named");   // the family the program names
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("pick");    // the family picked, empty: left as it is
    QTest::addColumn<double>("size");     // the size picked
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("family");  // the family that comes back
    QTest::addColumn<bool>("boldBack");
    QTest::newRow("size only") << "ＭＳ Ｐ明朝" << false << "" << 20.0 << true << "ＭＳ Ｐ明朝" << false;
    // The IPA fonts have no bold face for the dialog to offer: the bold
    // that was asked for stays.
    QTest::newRow("size only, bold") << "ＭＳ Ｐ明朝" << true << "" << 18.0 << true << "ＭＳ Ｐ明朝" << true;
    QTest::newRow("other family") << "ＭＳ Ｐ明朝" << false << "IPAGothic" << 12.0 << true << "IPAGothic" << false;
    QTest::newRow("installed family") << "IPAGothic" << false << "" << 9.0 << true << "IPAGothic" << false;
    QTest::newRow("cancelled") << "ＭＳ ゴシック" << false << "IPAPMincho" << 30.0 << false << "ＭＳ ゴシック" << false;
}

void TestDialogs::fontDialogStartsOnTheDrawnFamily()
{
    QFETCH(QString, named);
    QFETCH(bool, bold);
    QFETCH(QString, pick);
    QFETCH(double, size);
    QFETCH(bool, accept);
    QFETCH(QString, family);
    QFETCH(bool, boldBack);
    vk::dlg::setScript(nullptr);
    QFont font(named);
    font.setPointSizeF(16);
    font.setBold(bold);
    const QString drawn = QFontInfo(font).family();
    QString shown;
    onFontDialog([&](QFontDialog* d) {
        shown = d->currentFont().family();
        QFont f = d->currentFont();
        if (!pick.isEmpty())
            f.setFamily(pick);
        f.setPointSizeF(size);
        d->setCurrentFont(f);
        if (accept)
            d->accept();
        else
            d->reject();
    });
    const bool ok = vk::dlg::chooseFont(nullptr, font);
    // The dialog showed the family the name is drawn with.
    QCOMPARE(shown, drawn);
    QCOMPARE(ok, accept);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSizeF(), accept ? size : 16.0);
    QCOMPARE(font.bold(), boldBack);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
