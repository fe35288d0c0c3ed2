#pragma once

#include "components/kd_comm/KdCommProperties.h"
#include "platform/automation/Dispatch.h"

#include <variant>
#include <vector>

// Every property of the control's dispatch interface: dispatch id, name, when a host may set it and
// the member that holds it.
class KdCommPropertyTable
{
public:
    enum class PutRule { DesignTime, AnyTime, Never };
    // CommPort and Settings are held by the serial port.
    struct PortMember
    {
    };
    using Member = std::variant<PortMember, std::string KdCommProperties::*, bool KdCommProperties::*,
                                ByteArray KdCommProperties::*, KdCommProperties::PunchTexts KdCommProperties::*,
                                KdCommProperties::PunchRecords KdCommProperties::*,
                                KdCommProperties::ValueTexts KdCommProperties::*>;

    struct Entry
    {
        DispId id;
        const char *name;
        PutRule putRule;
        Member member;
    };

    static const std::vector<Entry> &All();
    static const Entry *Find(DispId id);
};
