/*
 * Returns a newly allocated control when the identifier matches without regard to case, otherwise
 * null.
 */
#include "components/lomexvqt/VqtReading.h"
#include "components/lomexvqt/VqtReadingFactory.h"

#include <cstring>

extern "C" AutomationControl *KelvoraCreateControl(const char *classId)
{
    if (classId == nullptr || strcasecmp(classId, VqtReadingClassId) != 0)
        return nullptr;
    return new VqtReading();
}
