#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"
#include "tools/lomex_units/Znk2Unit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// One line of standard input for the unit served; false at the end.
bool Serve(const std::string &line, ReadingUnit *reader, BkxRecorder *recorder, Znk2Unit *znk2)
{
    std::istringstream words(line);
    std::string command;
    long long number = 0;
    words >> command >> number;
    if (command == "quit")
        return false;
    if (command == "badge" && reader)
        reader->ReadBadge(ReadingUnit::TypicalBadge(number));
    else if (command == "badge" && recorder)
        recorder->Record(ReadingUnit::TypicalBadge(number));
    else if (command == "session" && recorder)
        recorder->StartSession();
    else if (command == "badge" && znk2)
        znk2->QueueRecord(LomexWire::Znk2CardTimeRecord('A', "01", std::to_string(number), znk2->ElapsedMilliseconds()));
    return true;
}

} // namespace

// Serves one simulated unit on a pseudo-terminal and prints its device path, then its transcript.
// Usage: LomexUnitsSim reader|bkx|znk2. Commands on standard input: "badge <number>" (a badge read
// by the reading unit, recorded by the recorder or queued by the ZNK2 unit), "session" (a new
// recorder session), "quit".
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::string kind = argc > 1 ? argv[1] : "reader";
    std::unique_ptr<ReadingUnit> reader;
    std::unique_ptr<BkxRecorder> recorder;
    std::unique_ptr<Znk2Unit> znk2;
    UnitLine *line = nullptr;
    if (kind == "bkx") {
        recorder = std::make_unique<BkxRecorder>();
        line = &recorder->Line();
    } else if (kind == "znk2") {
        znk2 = std::make_unique<Znk2Unit>();
        line = &znk2->Line();
    } else {
        reader = std::make_unique<ReadingUnit>();
        line = &reader->Line();
    }
    if (!line->IsOpen()) {
        std::cerr << "No pseudo-terminal available\n";
        return 1;
    }
    std::cout << line->DevicePath() << std::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::size_t shown = 0;
    const auto showTranscript = [&] {
        for (; shown < line->Transcript().size(); ++shown)
            std::cout << line->Transcript()[shown] << '\n';
        std::cout.flush();
    };
    QObject::connect(line, &UnitLine::Received, showTranscript);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string text;
        if (!std::getline(std::cin, text) || !Serve(text, reader.get(), recorder.get(), znk2.get())) {
            application.quit();
            return;
        }
        showTranscript();
    });
    return application.exec();
}
