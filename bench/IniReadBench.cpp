// Every language text lookup reads [Settings] Language from the INI file; this measures that read
// on a settings file of realistic size, and one write for comparison.
#include "platform/Ini.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string SettingsFile()
{
    const std::string path = (std::filesystem::temp_directory_path() / "IniReadBench.INI").string();
    std::filesystem::remove(path);
    CIni ini(path);
    for (const char *key : {"Comport", "Device", "AutoSaving", "SaveAfterEachCard", "SavingInterval",
                            "SortAfterEachCard", "HandlePunchesAfterEvent", "PrintSplitsReportAutomatically"})
        ini.WriteInt("Settings", key, 1);
    ini.WriteString("Settings", "Language", "1");
    for (int index = 1; index <= 5; ++index)
        ini.WriteString("MruPaths", "mru" + std::to_string(index),
                        "/home/user/kilpailut/kisa" + std::to_string(index) + ".dat");
    return path;
}

void ReadLanguage(benchmark::State &state)
{
    const CIni ini(SettingsFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.GetString("Settings", "Language", "1"));
}
BENCHMARK(ReadLanguage);

void WriteKey(benchmark::State &state)
{
    CIni ini(SettingsFile());
    int value = 0;
    for (auto _ : state)
        ini.WriteInt("Settings", "SavingInterval", ++value % 10);
}
BENCHMARK(WriteKey);

} // namespace
