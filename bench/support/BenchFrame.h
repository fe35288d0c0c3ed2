#pragma once

#include "app/MainFrame.h"
#include "bench/support/BenchRegister.h"

#include <memory>
#include <string>

// A register of 100,000 persons (cards 1 … 100,000) in a temporary program folder, made once per
// benchmark program, and started frames over it.
class BenchProgram
{
public:
    static constexpr int kPersons = 100000;
    static constexpr int kCourses = 200;

    BenchProgram();
    std::string Folder() const { return m_register.Folder(); }
    // The settings the next frame starts from.
    void WriteSettings(const std::string &iniText) const;

private:
    BenchRegister m_register;
};

BenchProgram &Program();

// A started frame (with the grid's tree view when withView) whose grid holds the given number of
// competitor rows in kCourses courses of the codes 031|032|100|.
std::unique_ptr<CMainFrame> FrameWithRows(int rows, bool withView);
