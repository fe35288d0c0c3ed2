#include "kit/MenuTable.h"
#include "platform/Ini.h"
#include "texts/LanguageString.h"
#include <QWidget>
