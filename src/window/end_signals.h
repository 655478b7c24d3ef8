// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop asking the program to end: SIGTERM when the session ends or a window
// manager or task manager ends the game, SIGHUP when its terminal goes, SIGINT from
// Ctrl-C. Each ends the game as closing its window does, instead of killing it midway.

#include <array>
#include <csignal>
#include <functional>

#include <QSocketNotifier>

namespace quorvane {

class EndSignals {
public:
    // Calls `end` from the event loop once one of the signals has come. Only one may
    // exist at a time; the signals' earlier handling comes back when it goes.
    explicit EndSignals(std::function<void()> end);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    static constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};

    static void Caught(int signal);

    std::function<void()> end_;
    std::array<struct sigaction, Signals.size()> previous_{};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvane
