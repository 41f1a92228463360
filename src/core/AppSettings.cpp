#include "core/App.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <fontconfig/fontconfig.h>

// What the program sets for the whole application, apart from its start-up:
// the start-up benchmark's yardstick window is built with this file too, so
// that it starts with the very same settings.

std::jthread StartFontconfig()
{
    // Reading fontconfig's configuration is the largest single step before
    // the first window can show. (Should anything ask fontconfig sooner,
    // fontconfig keeps one configuration of the two.)
    return std::jthread([] { FcInit(); });
}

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

void PrepareApplication()
{
    QApplication::setApplicationName("PrjVok");
    InstallFontSubstitutions();
    InstallQtTranslations();
    QApplication::setFont(QFont("IPAPGothic", 10));
}
