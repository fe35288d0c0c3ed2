#pragma once

#include "register/RegisterImport.h"

#include <memory>
#include <optional>
#include <string>

class CProgress;

// What the register import command needs of the register dialog.
class CRegisterImportHost
{
public:
    virtual ~CRegisterImportHost() = default;

    // The open-file dialog of a local source; nothing when cancelled.
    virtual std::optional<std::string> ChooseImportFile(int source) = 0;
    // The area selection over the clubs read, without its add-club button; false unless OK.
    virtual bool ChooseImportClubs(CRegisterImport::ClubMap &clubs) = 0;
    // A progress window with a Cancel button, owned by the dialog.
    virtual std::unique_ptr<CProgress> OpenImportProgress(int captionTextId) = 0;
    virtual void ClearPersonRows() = 0;
    // The area combo and the grid's clubs, rebuilt from the register.
    virtual void RefreshAfterImport() = 0;
};
