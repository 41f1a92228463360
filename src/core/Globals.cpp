// The module-wide globals of the program, alive for the whole run.
#include "core/ModVok.h"

QString ProgramDir;
QString DataDir;
QString DataFile;
QString WorkFile;
QString YubinDir;
QString YubinFile;
QVariant EnvDataPath;
QVariant EnvYubinPath;
QVariant EnvFDDPath;
// The two connections live for the whole run and are never destroyed: the
// exit closes them, and Qt's own connection list may be gone by the time
// static objects are destroyed.
vk::Database& DataDB = *new vk::Database;
vk::Database& WorkDB = *new vk::Database;

JisyaInfoRec JisyaRec;
KokyakuRec CurKokyaku;

int ProgressTotal = 0;
int ProgressRate = 0;
int ProgressStep = 0;
std::array<QString, 7> FormStack;

QString HintFormName;
QString HintCtlName;
QString HintFormTitle;

QString MitumoriOpenNo;
QString ListKokyakuCode;
QString ListKokyakuName;
QDate ListDate;

QString PrnKubunTitle;
int TackStartIdx = 0;
