#include "components/other/C.h"
#include "components/kd_comm/D.h"
