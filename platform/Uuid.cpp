#include "platform/Uuid.h"

#include <QUuid>

std::string NewUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}
