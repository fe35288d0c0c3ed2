#pragma once

#include "platform/ScriptedPrompts.h"
#include "register/RegisterSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A throw-away register in a temporary folder that every new CDatabaseHandler of the test opens,
// and scripted prompts that record the message boxes shown.
class RegisterFixture : public testing::Test
{
protected:
    // Shipped: a fresh register of the schema script the build ships. ProgramFolder: a copy of the
    // register the build laid in the program folder (which a run of the program may have filled).
    enum class Schema { Shipped, ProgramFolder, Oldest };

    RegisterFixture();
    ~RegisterFixture() override;

    void MakeRegister(Schema schema);
    void PointAtMissingRegister();

    // Runs SQL on a connection of its own, committed.
    void Execute(const std::string &sql);
    std::int64_t QueryInt(const std::string &sql);
    std::string QueryText(const std::string &sql);
    // Every row of the query, its columns as texts joined by "|" ("<null>" for a null).
    std::vector<std::string> QueryRows(const std::string &sql);
    size_t MessageCount() const { return prompts.Messages().size(); }

    QTemporaryDir folder;
    std::string databasePath;
    ScriptedPrompts prompts;

private:
    CRegisterSettings m_previous;
};
