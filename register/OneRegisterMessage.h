#pragma once

// While one of these lives (the program's start-up, or one command that reaches the register more than
// once), only the first register error is shown to the user; the later steps, which fail for the same
// cause, write theirs to the error stream.
class COneRegisterMessage
{
public:
    COneRegisterMessage();
    ~COneRegisterMessage();
    COneRegisterMessage(const COneRegisterMessage &) = delete;
    COneRegisterMessage &operator=(const COneRegisterMessage &) = delete;

    // True when the error at hand is to be shown: always outside such a scope, once inside one.
    static bool TakeTurnToShow();
};
