#pragma once
// Runs the program: application object, fonts, start-up, main menu.
int RunVok(int argc, char** argv);
// The Windows font names of the system drawn with the IPA fonts.
void InstallFontSubstitutions();
