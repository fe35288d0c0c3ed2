#pragma once

#include "competition/Person.h"

#include <QTemporaryDir>

#include <string>

// The benchmarks' register: 100,000 persons in 700 clubs C1 … C700, each person one of 200
// names ("Surname First") with a number; 20,000 of them under the letter "h". A copy of the
// shipped register in a temporary folder, made current for every new handler.
class BenchRegister
{
public:
    static constexpr int PersonCount = 100000;
    static constexpr int ClubCount = 700;

    BenchRegister();

    void Fill(int persons) const;
    // Person i of the filled register.
    static CPerson Person(int index);
    // The filled register, made once per benchmark program.
    static BenchRegister &Filled();

private:
    QTemporaryDir m_folder;
    std::string m_path = m_folder.filePath("kelvora.fdb").toStdString();
};
