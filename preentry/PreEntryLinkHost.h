#pragma once

class CBPreinputTree;

// What the two-computer mode needs of the main window: the pre-entered persons a server takes in,
// and the automatic save after each person when the settings ask for one.
class CPreEntryLinkHost
{
public:
    virtual ~CPreEntryLinkHost() = default;

    virtual CBPreinputTree &PreEnteredPersons() = 0;
    virtual bool SaveAfterEachCard() const = 0;
    virtual void AutoSaveWorkspace() = 0;
};
