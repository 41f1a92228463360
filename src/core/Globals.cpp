// The module-wide globals of the program, alive for the whole run.
#include "core/ModVok.h"

QString DataDir;
QString DataFile;
QString WorkFile;
QString YubinDir;
QString YubinFile;
QVariant EnvDataPath;
QVariant EnvYubinPath;
vk::Database DataDB;
vk::Database WorkDB;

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
