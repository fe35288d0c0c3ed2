#pragma once

#include <string>

// What the competitor dialogs ask of the main window when a person has been entered by hand:
// whether the register knows the person with that card, offering to add the person when not. The
// main frame registers itself; without one the dialogs take the person as not registered.
class CRegisterCheckHost
{
public:
    virtual ~CRegisterCheckHost() = default;

    static CRegisterCheckHost *Get();
    static void Set(CRegisterCheckHost *host);

    // True when the person is in the register afterwards. The person id is "-1" when no register
    // person was chosen.
    virtual bool EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                        const std::string &name, const std::string &club,
                                        const std::string &personId) = 0;
};
