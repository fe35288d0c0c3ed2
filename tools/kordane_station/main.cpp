/*
 * Runs a station simulator inside a Qt event loop and steers it from standard input. A socket
 * notifier wakes the handler when input is readable; the handler reads one line, inserts or
 * removes a card or changes the protocol, then prints what the transcript has gained. End of input
 * stops the program just as "quit" does.
 */
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"
#include "tools/kordane_station/StationSimulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <unistd.h>

// Serves one simulated station on a pseudo-terminal. Commands on standard input:
// "card5 <number>", "card6 <number>", "cardx <series> <number>", "out", "legacy", "quit".
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    StationSimulator station;
    if (!station.IsOpen()) {
        std::cerr << "No pseudo-terminal available\n";
        return 1;
    }
    // std::endl flushes, so a program reading the output through a pipe gets the device path
    // before the event loop starts.
    std::cout << station.DevicePath() << std::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Number of transcript entries already printed; it lives outside the handler so that each
    // entry appears once.
    std::size_t shown = 0;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            application.quit();
            return;
        }
        std::istringstream words(line);
        std::string command;
        int first = 0;
        int second = 0;
        // Numbers that are missing or unreadable leave 0, so "card5" alone inserts a card with
        // number 0.
        words >> command >> first >> second;
        const CardPunch punch{31, {36000, 1, 0, 0, {}}};
        if (command == "card5") {
            auto card = std::make_shared<Card5Model>(1, first);
            card->punches = {punch};
            station.InsertCard(card);
        } else if (command == "card6") {
            auto card = std::make_shared<Card6Model>(first);
            card->punches = {punch};
            station.InsertCard(card);
        } else if (command == "cardx") {
            auto card = std::make_shared<CardXModel>(first, second);
            card->punches = {punch};
            station.InsertCard(card);
        } else if (command == "out") {
            station.RemoveCard();
        } else if (command == "legacy") {
            station.SetExtended(false);
        }
        // Runs for unknown commands and blank lines too, so an empty line is enough to see what
        // the station noted since the last one.
        for (; shown < station.Transcript().size(); ++shown)
            std::cout << station.Transcript()[shown] << '\n';
        std::cout.flush();
    });
    return application.exec();
}
