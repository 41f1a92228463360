#pragma once
// Runs the program: application object, fonts, start-up, main menu.
int RunVok(int argc, char** argv);
// The Windows font names of the system drawn with the IPA fonts.
void InstallFontSubstitutions();
// Qt's own dialogs (print, page set-up, preview, file dialogs, the standard
// buttons) in Japanese: loads Qt's Japanese translations once. False when
// they are not installed (the dialogs then stay in English).
bool InstallQtTranslations();
