#pragma once
// The input-box kit: text, number, date and time boxes, the 3D panel,
// command buttons, combo boxes, pictures and the key legend.
#include "platform/input/Controls.h"
#include "platform/input/ImDate.h"
#include "platform/input/ImNumber.h"
#include "platform/input/ImText.h"
#include "platform/input/InputCommon.h"
