#pragma once

// While one of these lives (the program's start-up), only the first register error is shown to the
// user; the later steps, which fail for the same cause, write theirs to the error stream.
class CStartUpRegisterErrors
{
public:
    CStartUpRegisterErrors();
    ~CStartUpRegisterErrors();
    CStartUpRegisterErrors(const CStartUpRegisterErrors &) = delete;
    CStartUpRegisterErrors &operator=(const CStartUpRegisterErrors &) = delete;

    // True when the error at hand is to be shown: always outside a start-up, once inside one.
    static bool TakeTurnToShow();
};
