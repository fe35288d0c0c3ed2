#include "app/MainFrame.h"
#include <QDialog>
#include <QtWidgets/QLabel>
#include "reports/X.h"
#include "kit/MenuTable.h"
