#pragma once
#include <functional>
#include <thread>

struct StartupPlaces;

// Runs the program: application object, fonts, start-up, main menu.
int RunVok(int argc, char** argv);
// What the program sets for the whole application once its application
// object exists: its name, the font substitutions, Qt's translations and the
// default font.
void PrepareApplication();
// Start-up once the application object exists: 0 with the main menu shown,
// or, after a message that says why, the exit code of a program that cannot
// go on (the data folder in use, a file that cannot be used).
// beforeFirstWindow runs once the files are open, before any window shows.
int StartVok(const StartupPlaces& places, const std::function<void()>& beforeFirstWindow = {});
// Starts reading fontconfig's configuration on a thread of its own; join it
// before the first window shows.
std::jthread StartFontconfig();
// The Windows font names of the system drawn with the IPA fonts.
void InstallFontSubstitutions();
// Qt's own dialogs (print, page set-up, preview, file dialogs, the standard
// buttons) in Japanese: loads Qt's Japanese translations once. False when
// they are not installed (the dialogs then stay in English).
bool InstallQtTranslations();
