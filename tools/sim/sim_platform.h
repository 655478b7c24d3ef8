// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted platform as a scenario configures it: its draws, answers, store and media
// device are the scenario's, and each pass moves its clock and delivers the pass's timer
// ticks and events to the game. Everything the game does to the outside world is
// recorded as the pass's calls.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fake_platform.h"
#include "game/window_events.h"
#include "scenario.h"
#include "scores/table_store.h"

namespace quorvane::sim {

class SimPlatform final : public test::FakePlatform {
public:
    // The settings store is `initial`, or with `real` that real table store.
    SimPlatform(const Scenario& scenario, Store initial, std::uint32_t seed, TableStore* real = nullptr);
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    // The handlers the scripted events go to, as the real window's go to the game.
    void Attach(WindowEvents& events) { events_ = &events; }

    // Moves the clock on and queues the pass's timer ticks and events.
    void BeginPass(const PassScript& pass);
    // Delivers what is queued, if the game has not already pumped events this pass.
    void DeliverEvents();

    nlohmann::ordered_json TakeCalls();
    Store StoreContents() const;

    void ProcessEvents(std::int32_t dueTick) override;

private:
    std::string MediaReply(const std::string& command);

    std::map<std::string, double> files_;
    std::string appPath_;
    std::optional<std::string> openFile_;
    WindowEvents* events_ = nullptr;
    std::int64_t now_;  // unwrapped milliseconds
    std::int64_t sinceStart_ = 0;
    std::int64_t timerTicksDelivered_ = 0;
    std::int64_t timerTicksDue_ = 0;
    std::vector<Event> pending_;
    bool delivered_ = true;
    nlohmann::ordered_json calls_ = nlohmann::ordered_json::array();
};

}  // namespace quorvane::sim
