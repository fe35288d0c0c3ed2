// Characters from a Lomex unit into the tag-reader control's receiver: reading-unit frames, recorder
// messages and status frames, ZNK2 records. The first byte picks the unit and mode, the second the
// size of the portions in which the rest arrives (0: all at once).
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReading.h"
#include "components/lomexvqt/VqtReceiver.h"
#include "platform/ComputerClock.h"
#include "platform/PseudoTerminal.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <algorithm>

namespace {

// The unit's side of the control's port; what the control sends is read and dropped.
PseudoTerminal &Unit()
{
    static PseudoTerminal unit;
    return unit;
}

struct Mode
{
    std::int16_t unit;
    std::int16_t modus;
};

constexpr Mode Modes[] = {{READUNIT, ALLDATA}, {READUNIT, BADGE}, {BKX, ALLDATA}, {ZNK2, ALLDATA}, {ZNK2LOW, ALLDATA}};

void Put(VqtReading &control, DispId id, std::int16_t value)
{
    Arguments arguments{Variant(value)};
    control.Invoke(id, InvokeKind::PropertyPut, arguments);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // A ZNK2 "G" record would set the computer's clock.
    InstallComputerClockSetter([](const QDateTime &) {});
    const Mode mode = Modes[data[0] % std::size(Modes)];
    const std::size_t portion = data[1] == 0 ? size : data[1];
    VqtReading control([](int) { return Unit().SlavePath(); });
    control.InitProperties();
    Arguments noLog{Variant("")};
    control.Invoke(VqtId::LogFile, InvokeKind::PropertyPut, noLog);
    Put(control, VqtId::Unit, mode.unit);
    Put(control, VqtId::modus, mode.modus);
    Put(control, VqtId::iSpool, -1);
    control.StartComm();
    VqtReceiver receiver(control);
    const std::string input = InputText(data + 2, size - 2);
    for (std::size_t start = 0; start < input.size(); start += portion)
        receiver.Receive(input.substr(start, portion));
    control.StopComm();
    Unit().ReadAll();
    return 0;
}
