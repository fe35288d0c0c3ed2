#include "app/X.h"
#include <QDialog>
