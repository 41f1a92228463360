#include "core/App.h"

#include "core/FrmMainMenu.h"
#include "core/ModVok.h"
#include "core/Startup.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐ明朝"), "IPAPMincho");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ 明朝"), "IPAMincho");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic");
    QFont::insertSubstitution(QString::fromUtf8("ＭＳ ゴシック"), "IPAGothic");
    QFont::insertSubstitution("MS PMincho", "IPAPMincho");
    QFont::insertSubstitution("MS Mincho", "IPAMincho");
    QFont::insertSubstitution("MS PGothic", "IPAPGothic");
    QFont::insertSubstitution("MS Gothic", "IPAGothic");
}

bool InstallQtTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // The users of the program read Japanese whatever the machine's locale.
    if (!qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return false;
    }
    installed = qt;
    return true;
}

int RunVok(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("PrjVok");
    InstallFontSubstitutions();
    InstallQtTranslations();
    QApplication::setFont(QFont("IPAPGothic", 10));

    if (const int code = StartVok(DefaultStartupPlaces()))
        return code;
    return app.exec();
}

int StartVok(const StartupPlaces& places)
{
    QString error;
    if (!StartupSystem(places, &error)) {
        vk::dlg::MsgBox(error, vk::dlg::vbOKOnly | vk::dlg::vbCritical, QString::fromUtf8("Vok見積書Pro"));
        return 1;
    }
    vk::Forms::show("FrmMainMenu");
    return 0;
}
