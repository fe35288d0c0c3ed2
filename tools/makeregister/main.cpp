// Makes a register database file from a schema script: makeregister <script> <database file>.
// The file is built beside the target and renamed over it, so a failed run leaves no half file.
// A register that is already there holds the user's persons and clubs: it is kept as it is (the
// program's start-up upgrade brings its schema up to date) and only marked as current for the build.

#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Script.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: makeregister <schema script> <database file>\n";
        return 2;
    }
    const std::filesystem::path target = std::filesystem::absolute(argv[2]);
    if (std::filesystem::exists(target)) {
        std::filesystem::last_write_time(target, std::filesystem::file_time_type::clock::now());
        return 0;
    }
    const std::filesystem::path building = target.string() + ".new";
    std::filesystem::remove(building);
    try {
        {
            fb::Database database("", building.string(), "SYSDBA", "", "ISO8859_1");
            database.Create();
            fb::Script::Run(database, fb::Script::ReadFile(argv[1]));
            database.Disconnect();
        }
        std::filesystem::rename(building, target);
    } catch (const std::exception &error) {
        std::cerr << "makeregister: " << error.what() << "\n";
        std::filesystem::remove(building);
        return 1;
    }
    return 0;
}
