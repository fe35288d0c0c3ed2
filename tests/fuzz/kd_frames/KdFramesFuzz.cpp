// Bytes from a punch station into the control's receiver: frames, escapes, resends and the
// replies and card readouts they complete. The first byte picks what the control asked for first.
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdCommIds.h"
#include "components/kd_comm/KdReceiver.h"
#include "platform/PseudoTerminal.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <functional>

namespace {

// The station's side of the control's port; what the control sends is read and dropped.
PseudoTerminal &Station()
{
    static PseudoTerminal station;
    return station;
}

const std::function<void(KdComm &)> kFirstRequests[] = {
    [](KdComm &) {},
    [](KdComm &control) { control.GetTime(); },
    [](KdComm &control) { control.Read_KdC_5(); },
    [](KdComm &control) { control.Read_KdC_6(AutoSend_Blocks); },
    [](KdComm &control) { control.Read_KdC_6(0); },
    [](KdComm &control) { control.Read_KdC_CardX(CardX_AutoSend_Blocks); },
    [](KdComm &control) { control.Read_KdC_CardX(0); },
    [](KdComm &control) { control.GetKdS_BackUp_NewBoard(0x100, 0x80); },
    [](KdComm &control) { control.Clear_KdCard_NewBoard(); },
    [](KdComm &control) { control.SetKdS_ExtendedProtocol_NewBoard(set_yes); },
    [](KdComm &control) { control.GetKdS_CPC(); },
    [](KdComm &control) {
        control.Write_Kd6(Variant("12"), Variant("H21"), Variant("Berg"), Variant("Anna"));
    },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    KdComm control([](int) { return Station().SlavePath(); });
    control.Port().SetSettings("38400,n,8,1");
    control.Port().SetPortOpen(true);
    kFirstRequests[data[0] % std::size(kFirstRequests)](control);
    KdReceiver(control).Receive(ByteArray(data + 1, data + size));
    control.Port().SetPortOpen(false);
    Station().ReadAll();
    return 0;
}
