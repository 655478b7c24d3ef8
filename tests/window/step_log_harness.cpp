// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, telling each game step as it runs: one line "step TICK" on standard
// output, at once, so that a test can watch the game's pace from outside. A step is seen
// as a change of the due tick the main loop hands to ProcessEvents.

#include <cstdio>
#include <memory>
#include <optional>

#include "game/game.h"
#include "platform_relay.h"
#include "window/app.h"

namespace {

class StepLog final : public quorvane::bench::PlatformRelay {
public:
    using PlatformRelay::PlatformRelay;

    void ProcessEvents(std::int32_t dueTick) override {
        if (lastDue_ && dueTick != *lastDue_) {
            std::printf("step %d\n", static_cast<std::int32_t>(static_cast<std::uint32_t>(dueTick) - quorvane::StepMs));
            std::fflush(stdout);
        }
        lastDue_ = dueTick;
        PlatformRelay::ProcessEvents(dueTick);
    }

private:
    std::optional<std::int32_t> lastDue_;
};

}  // namespace

int main(int argc, char** argv) {
    return quorvane::RunQuorvane(argc, argv, [](quorvane::Platform& real) { return std::make_unique<StepLog>(real); });
}
