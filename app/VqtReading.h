#pragma once

#include "platform/automation/HostedControl.h"

#include <string>

// The host's wrapper of the tag-reader component: one member per member of its dispatch interface,
// each calling it by its dispatch id. Properties have a get and a put member.
class CVqtReading : public HostedControl
{
public:
    static constexpr const char *ClassId = "{9D3F6A27-4C81-4E5B-A0D2-7B1E3C95F468}";

    // Creates the component as a hidden, disabled child of parent; false when it cannot be made.
    bool Create(QWidget *parent);
    bool Create(QWidget *parent, const std::string &programFolder);

    std::int16_t GetUnit();
    void SetUnit(std::int16_t value);
    std::int16_t GetModus();
    void SetModus(std::int16_t value);
    std::string GetLogFile();
    void SetLogFile(const std::string &value);
    double GetZNK2Start();
    void SetZNK2Start(double value);
    std::int16_t StartComm();
    void StopComm();
    std::int16_t GetComPrt();
    void SetComPrt(std::int16_t value);
    std::int16_t GetIComStarted();
    void SetIComStarted(std::int16_t value);
    void Spool(std::int32_t &messageNumber);
    std::int32_t GetISpool();
    void SetISpool(std::int32_t value);
    void GetMessage(std::int32_t &messageNumber);
    std::int32_t GetIGetMessage();
    void SetIGetMessage(std::int32_t value);
    std::int16_t GetISetClock();
    void SetISetClock(std::int16_t value);
    std::int16_t GetIClearMem();
    void SetIClearMem(std::int16_t value);
    Variant ClearMem();
    Variant SetClock();
    std::int16_t GetIGetStatus();
    void SetIGetStatus(std::int16_t value);
    void GetStatusFromBKX();
    std::int16_t GetINewSession();
    void SetINewSession(std::int16_t value);
    void BKXNewSession();

private:
    Variant Method(DispId id, Arguments arguments = {});
    void CallWithNumber(DispId id, std::int32_t &messageNumber);
};
