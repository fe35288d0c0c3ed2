#pragma once

#include <string>

class CPerson;

// The server computer's register as the client side of the two-computer link reaches it. Without
// a running client link every search answers NoClientLink and nothing is sent.
class CServerRegisterLink
{
public:
    enum class SearchStatus
    {
        NoClientLink = 0,
        Found = 1,
        NotFound = 2,
        Failed = 3,
    };

    virtual ~CServerRegisterLink() = default;

    virtual SearchStatus SearchFromServer(const std::string &card) = 0;
    // The server's answer is not examined.
    virtual void AddPersonToServerRegister(const CPerson &person) = 0;

    // The link of a computer that runs no client link.
    static CServerRegisterLink &NoClientLink();
};
