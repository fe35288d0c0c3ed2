#include "register/X.h"
