#pragma once

#include <memory>
#include <optional>

class CProgress;

// The progress dialog a register operation shows over the main window while it runs: caption
// "Odota...", no Cancel button, a status text, the range 0 to upper from position 0. Not shown
// (and every step ignored) when the operation was not asked to show progress.
class CRegisterProgress
{
public:
    CRegisterProgress(bool shown, int statusTextId, int upper = 100, std::optional<int> step = std::nullopt);
    ~CRegisterProgress();
    CRegisterProgress(const CRegisterProgress &) = delete;
    CRegisterProgress &operator=(const CRegisterProgress &) = delete;

    void Step();

private:
    std::unique_ptr<CProgress> m_progress;
};
