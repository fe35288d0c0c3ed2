/*
 * Routes an automation call, given as id, kind and arguments, to the control. Invoke looks the id
 * up in the property table first; a hit goes to GetValue or PutValue, while other ids fall to the
 * switch in InvokeMethod. Property access and persistence share SlotValue and StoreValue, which
 * turn a table entry's pointer to member into a typed read or write. The dispatcher works on the
 * control's own properties, port and site through its reference, so the control must outlive it.
 */
#include "components/kd_comm/KdCommDispatcher.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ControlSite.h"
#include "platform/automation/PropertyBag.h"

#include <type_traits>

namespace {

using Entry = KdCommPropertyTable::Entry;
using PutRule = KdCommPropertyTable::PutRule;
using P = KdCommProperties;

constexpr const char *DefaultSettings = "4800,n,8,1";
constexpr std::int16_t DefaultCommPort = 1;

// Lets a short argument list be read as if it were complete: with two arguments, index 2 yields a
// Missing variant instead of an access past the end.
Variant Argument(const Arguments &arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : Variant::Missing();
}

// An omitted argument counts as 0 and does not reach ToLong, so Read_KdC_6 called without
// arguments is passed 0.
std::int32_t LongArgument(const Arguments &arguments, std::size_t index)
{
    const Variant value = Argument(arguments, index);
    return value.IsMissing() ? 0 : value.ToLong();
}

std::uint8_t ByteArgument(const Arguments &arguments, std::size_t index)
{
    const Variant value = Argument(arguments, index);
    return value.IsMissing() ? 0 : value.ToByte();
}

std::string StringArgument(const Arguments &arguments, std::size_t index)
{
    const Variant value = Argument(arguments, index);
    return value.IsMissing() ? std::string() : value.ToString();
}

[[noreturn]] void ThrowSubscript()
{
    throw AutomationError(AutomationError::SubscriptOutOfRange, "Subscript out of range");
}

// The slotCount of an indexed property; 0 for a plain one.
int SlotCount(const KdCommPropertyTable::Member &member)
{
    // The type of pointer held by the variant decides the count. A new array type in the table
    // needs a line here as well as in SlotValue and StoreValue, or the property would be treated
    // as plain.
    if (std::holds_alternative<P::PunchTexts P::*>(member) || std::holds_alternative<P::PunchRecords P::*>(member))
        return P::PunchSlots;
    if (std::holds_alternative<P::ValueTexts P::*>(member))
        return P::ValueSlots;
    return 0;
}

// Takes the index of an indexed property from the first argument; a plain property gives -1 and
// its arguments are not looked at. With a count of 10, index 9 passes while 10 and -1 throw.
int CheckedIndex(const Entry &entry, const Arguments &arguments)
{
    const int slotCount = SlotCount(entry.member);
    if (slotCount == 0)
        return -1;
    const int index = Argument(arguments, 0).ToInteger();
    if (index < 0 || index >= slotCount)
        ThrowSubscript();
    return index;
}

// The fallback already has the type StoreValue converts to. For an array property it stands for
// one slot, not for the whole array.
Variant DefaultOf(const Entry &entry)
{
    if (std::holds_alternative<bool P::*>(entry.member))
        return Variant(false);
    if (std::holds_alternative<ByteArray P::*>(entry.member) || std::holds_alternative<P::PunchRecords P::*>(entry.member))
        return Variant(ByteArray{});
    return Variant(std::string());
}

} // namespace

Variant KdCommDispatcher::Invoke(DispId id, InvokeKind kind, Arguments &arguments)
{
    if (const Entry *entry = KdCommPropertyTable::Find(id))
        return InvokeProperty(*entry, kind, arguments);
    // An id without a table entry is accepted only as a method call, so a get or put on it fails
    // here.
    if (kind != InvokeKind::Method)
        throw AutomationError(0, AutomationError::MemberNotFound, "Member not found");
    return InvokeMethod(id, arguments);
}

Variant KdCommDispatcher::InvokeMethod(DispId id, Arguments &arguments)
{
    KdComm &k = m_control;
    // Hands an omitted argument on as Missing rather than 0, which leaves it to the called method
    // to tell the two apart.
    const auto arg = [&arguments](std::size_t index) { return Argument(arguments, index); };
    namespace Id = KdCommId;
    switch (id) {
    case Id::Initialize:
        return k.Initialize(arg(0), arg(1), arg(2), StringArgument(arguments, 3), LongArgument(arguments, 4));
    case Id::GetKdS_LastAdr_NewBoard:
        return k.GetKdS_LastAdr_NewBoard();
    case Id::GetKdS_BackUp_NewBoard:
        return k.GetKdS_BackUp_NewBoard(LongArgument(arguments, 0), ByteArgument(arguments, 1));
    case Id::SetKdS_ExtendedProtocol_NewBoard:
        return k.SetKdS_ExtendedProtocol_NewBoard(LongArgument(arguments, 0));
    case Id::SetKdS_Baudrate:
        return k.SetKdS_Baudrate(LongArgument(arguments, 0));
    case Id::GetKdS_CPC:
        return k.GetKdS_CPC();
    case Id::GetMode:
        return k.GetMode();
    case Id::SetModeDirect:
        return k.SetModeDirect();
    case Id::SetModeRemote:
        return k.SetModeRemote();
    case Id::GetTime:
        return k.GetTime();
    case Id::SetTime:
        return k.SetTime();
    case Id::SetPcTimeWithStation:
        return k.SetPcTimeWithStation();
    case Id::SetKdS_OFF:
        return k.SetKdS_OFF();
    case Id::Read_KdC_CardX:
        k.Read_KdC_CardX(LongArgument(arguments, 0));
        return {};
    case Id::Read_KdC_5:
        k.Read_KdC_5();
        return {};
    case Id::Read_KdC_6:
        k.Read_KdC_6(LongArgument(arguments, 0));
        return {};
    case Id::Clear_CardData:
        k.Clear_CardData();
        return {};
    case Id::Command:
        return k.Command(arg(0), LongArgument(arguments, 1));
    case Id::BeepIfCardReady:
        return k.BeepIfCardReady();
    case Id::BeepIfStationReady:
        return k.BeepIfStationReady(arg(0));
    case Id::GetKdS_No_NewBoard:
        return k.GetKdS_No_NewBoard();
    case Id::GetKdS_sdata_NewBoard:
        return k.GetKdS_sdata_NewBoard();
    case Id::SetDefinedTime:
        return k.SetDefinedTime(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
    case Id::Clear_KdCard_NewBoard:
        return k.Clear_KdCard_NewBoard();
    case Id::Write_Kd6:
        return k.Write_Kd6(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8), arg(9),
                           arg(10), arg(11), arg(12), arg(13));
    case Id::Write_KdCardX:
        return k.Write_KdCardX(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8), arg(9),
                               arg(10));
    case Id::Write_KdCardX_Bonus:
        return k.Write_KdCardX_Bonus(ByteArgument(arguments, 0), LongArgument(arguments, 1),
                                     LongArgument(arguments, 2));
    case Id::zeit:
        return k.zeit(StringArgument(arguments, 0), LongArgument(arguments, 1));
    case Id::ViewHex:
        return KdConversions::ViewHex(arg(0), arg(1));
    case Id::BinToNum:
        return KdConversions::BinToNum(arg(0));
    case Id::NumToBin:
        return k.NumToBin(arg(0), ByteArgument(arguments, 1));
    case Id::reConvertPrint:
        return KdConversions::reConvertPrint(StringArgument(arguments, 0));
    case Id::ConvertPrint:
        return KdConversions::ConvertPrint(StringArgument(arguments, 0));
    case Id::GetTimeKD:
        return k.GetTimeKD(LongArgument(arguments, 0));
    case Id::AddTimeKd:
        return k.AddTimeKd(LongArgument(arguments, 0), LongArgument(arguments, 1));
    case Id::DifTimeKd:
        return k.DifTimeKd(LongArgument(arguments, 0), LongArgument(arguments, 1));
    case Id::AppendFile:
        KdTraceLog::AppendFile(StringArgument(arguments, 0), StringArgument(arguments, 1), StringArgument(arguments, 2));
        return {};
    case Id::SendArray:
        k.SendArray();
        return {};
    case Id::makeCommandArray:
        k.makeCommandArray(Argument(arguments, 0).ToInteger(), ByteArgument(arguments, 1), ByteArgument(arguments, 2),
                           ByteArgument(arguments, 3), arg(4), arg(5));
        return {};
    case Id::makeSendArray:
        return k.makeSendArray(arg(0));
    case Id::isNoPunch:
        return KdConversions::isNoPunch(arg(0));
    case Id::isAllBytes:
        return KdConversions::isAllBytes(arg(0), ByteArgument(arguments, 1));
    case Id::aGibKdSNr:
        return KdPunchDecoder::aGibKdSNr(arg(0));
    // Invoke has already taken out the property ids, so this is reached by an unknown method id. A
    // new method needs a constant in KdCommId and a case above.
    default:
        throw AutomationError(0, AutomationError::MemberNotFound, "Member not found");
    }
}

// A control without a site counts as running, so properties with the DesignTime rule then refuse a
// put.
bool KdCommDispatcher::UserMode() const
{
    return m_control.m_site == nullptr || m_control.m_site->AmbientUserMode();
}

// Only PropertyPut writes; any other kind, Method included, is answered as a read.
Variant KdCommDispatcher::InvokeProperty(const Entry &entry, InvokeKind kind, Arguments &arguments)
{
    if (kind == InvokeKind::PropertyPut) {
        PutValue(entry, arguments);
        return {};
    }
    return GetValue(entry, arguments);
}

Variant KdCommDispatcher::SlotValue(const Entry &entry, int index) const
{
    const P &p = m_control.m_properties;
    // A plain property arrives from GetValue with index -1, which becomes a huge number here; only
    // the array branch uses slot.
    const auto slot = static_cast<std::size_t>(index);
    // The visitor is instantiated for each pointer type in the variant, and if constexpr discards
    // the branches that do not fit; without it, indexing a bool member would not compile. A
    // PortMember entry yields an empty Variant.
    return std::visit(
        [&](auto member) -> Variant {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, KdCommPropertyTable::PortMember>)
                return {};
            else if constexpr (std::is_same_v<Member, P::PunchTexts P::*> ||
                               std::is_same_v<Member, P::PunchRecords P::*> ||
                               std::is_same_v<Member, P::ValueTexts P::*>)
                return Variant((p.*member)[slot]);
            else
                return Variant(p.*member);
        },
        entry.member);
}

Variant KdCommDispatcher::GetValue(const Entry &entry, const Arguments &arguments) const
{
    // Port number and settings live in the port object, so they are answered before the entry's
    // member is consulted.
    if (entry.id == KdCommId::CommPort)
        return Variant(static_cast<std::int16_t>(m_control.m_port.CommPort()));
    if (entry.id == KdCommId::Settings)
        return Variant(m_control.m_port.Settings());
    return SlotValue(entry, CheckedIndex(entry, arguments));
}

void KdCommDispatcher::PutValue(const Entry &entry, const Arguments &arguments)
{
    // The new value comes last, behind any index: a put to slot 3 arrives as 3 followed by the
    // value.
    const Variant value = arguments.empty() ? Variant() : arguments.back();
    // PortOpen is passed on before the put rules are checked and returns without reaching
    // NotifyChanged below.
    if (entry.id == KdCommId::PortOpen) {
        m_control.PutPortOpen(value.ToBool());
        return;
    }
    // The Never rule refuses the put in both modes; the mode only selects which error the caller
    // sees.
    if (entry.putRule == PutRule::Never)
        throw AutomationError(UserMode() ? AutomationError::SetNotSupportedAtRunTime : AutomationError::SetNotPermitted,
                              UserMode() ? "Set not supported at run time" : "Set not permitted");
    if (entry.putRule == PutRule::DesignTime && UserMode())
        throw AutomationError(AutomationError::SetNotSupportedAtRunTime, "Set not supported at run time");
    if (entry.id == KdCommId::CommPort)
        m_control.m_port.SetCommPort(value.ToInteger());
    else if (entry.id == KdCommId::Settings)
        m_control.m_port.SetSettings(value.ToString());
    else
        StoreValue(entry, CheckedIndex(entry, arguments), value);
    // Reached only when the index check, conversion and store have not thrown, so a refused put
    // announces no change.
    m_control.NotifyChanged(entry.id, entry.name);
}

// Converts the value to the field's type and writes it without checking put rules or announcing a
// change, which lets ReadProperties restore properties that a caller may not put. For an array the
// index must already be in range; a member type without a branch, such as PortMember, is passed
// over silently.
void KdCommDispatcher::StoreValue(const Entry &entry, int index, const Variant &value)
{
    P &p = m_control.m_properties;
    const auto slot = static_cast<std::size_t>(index);
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, bool P::*>)
                p.*member = value.ToBool();
            else if constexpr (std::is_same_v<Member, std::string P::*>)
                p.*member = value.ToString();
            else if constexpr (std::is_same_v<Member, ByteArray P::*>)
                p.*member = value.ToBytes();
            else if constexpr (std::is_same_v<Member, P::PunchRecords P::*>)
                (p.*member)[slot] = value.ToBytes();
            else if constexpr (std::is_same_v<Member, P::PunchTexts P::*> || std::is_same_v<Member, P::ValueTexts P::*>)
                (p.*member)[slot] = value.ToString();
        },
        entry.member);
}

void KdCommDispatcher::ReadProperties(const PropertyBag &bag)
{
    P &p = m_control.m_properties;
    m_control.m_port.SetCommPort(bag.ReadProperty("CommPort", DefaultCommPort).ToInteger());
    m_control.m_port.SetSettings(bag.ReadProperty("Settings", DefaultSettings).ToString());
    // Version has to be read before ToolTip, whose fallback is built from it.
    p.Version = bag.ReadProperty("Version", KDCOMM_VERSION_TEXT).ToString();
    p.ToolTip = bag.ReadProperty("ToolTip", "Version:" + p.Version).ToString();
    for (const Entry &entry : KdCommPropertyTable::All()) {
        // These entries were set above. In the loop, a missing Version or ToolTip would fall back
        // to the empty string of DefaultOf instead of the version text.
        if (std::holds_alternative<KdCommPropertyTable::PortMember>(entry.member) || entry.id == KdCommId::Version ||
            entry.id == KdCommId::ToolTip)
            continue;
        const int slotCount = SlotCount(entry.member);
        if (slotCount == 0) {
            StoreValue(entry, 0, bag.ReadProperty(entry.name, DefaultOf(entry)));
            continue;
        }
        // Each slot is stored under the property name with its number appended: 4 slots of a
        // property X use X1, X2 and X3. Slot 0 stays out of the bag, here and in WriteProperties.
        for (int index = 1; index < slotCount; ++index)
            StoreValue(entry, index, bag.ReadProperty(entry.name + std::to_string(index), DefaultOf(entry)));
    }
}

// Names, defaults and skipped entries have to match ReadProperties, since a value saved under
// another name would not be found on loading.
void KdCommDispatcher::WriteProperties(PropertyBag &bag) const
{
    const P &p = m_control.m_properties;
    bag.WriteProperty("CommPort", static_cast<std::int16_t>(m_control.m_port.CommPort()), DefaultCommPort);
    bag.WriteProperty("Settings", m_control.m_port.Settings(), DefaultSettings);
    bag.WriteProperty("Version", p.Version, KDCOMM_VERSION_TEXT);
    bag.WriteProperty("ToolTip", p.ToolTip, "Version:" + p.Version);
    for (const Entry &entry : KdCommPropertyTable::All()) {
        if (std::holds_alternative<KdCommPropertyTable::PortMember>(entry.member) || entry.id == KdCommId::Version ||
            entry.id == KdCommId::ToolTip)
            continue;
        const int slotCount = SlotCount(entry.member);
        if (slotCount == 0) {
            bag.WriteProperty(entry.name, SlotValue(entry, 0), DefaultOf(entry));
            continue;
        }
        for (int index = 1; index < slotCount; ++index)
            bag.WriteProperty(entry.name + std::to_string(index), SlotValue(entry, index), DefaultOf(entry));
    }
}
