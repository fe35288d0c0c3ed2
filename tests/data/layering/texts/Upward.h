#include "competition/A.h"
#include "platform/Ini.h"
