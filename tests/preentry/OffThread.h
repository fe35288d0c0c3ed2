#pragma once

#include <QCoreApplication>

#include <chrono>
#include <future>
#include <utility>

// Runs the work on a thread of its own while this (the user-interface) thread keeps handling its
// events, as a client in the same process as a server window must; returns the work's result.
template <class Work> auto RunOffThread(Work work, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    auto result = std::async(std::launch::async, std::move(work));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    return result.get();
}

// Handles this thread's events until the condition holds or the time runs out; returns the condition.
template <class Condition>
bool HandleEventsUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}
