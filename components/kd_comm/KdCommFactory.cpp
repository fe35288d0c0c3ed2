/*
 * Creates a control when the class id matches, ignoring letter case, and otherwise returns null.
 */
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdCommFactory.h"

#include <cstring>

extern "C" AutomationControl *KelvoraCreateControl(const char *classId)
{
    if (classId == nullptr || strcasecmp(classId, KdCommClassId) != 0)
        return nullptr;
    return new KdComm();
}
