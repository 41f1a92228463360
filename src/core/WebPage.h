#pragma once
// The product's web page: a fixed http(s) address of the program's settings,
// opened in the user's browser. Nothing but this address is handed to the
// desktop.
#include <QString>

inline const QString VokWebPage = QStringLiteral("https://www.example.com/vok/");

// Opens VokWebPage in a normal browser window; false when no browser took it.
bool OpenVokWebPage();
