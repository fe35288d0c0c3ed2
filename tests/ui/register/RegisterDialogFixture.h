#pragma once

#include "tests/register/RegisterFixture.h"

#include <string>

// A small register of three clubs and four persons for the register dialogs, with the language
// texts of the program.
class RegisterDialogFixture : public RegisterFixture
{
protected:
    RegisterDialogFixture();
    void SetUp() override;

    // The person's row as "name|card|birth year|sex|licence|type|loan|main user|club id".
    std::string PersonRow(int personId);
    std::int64_t PersonCount();
};
