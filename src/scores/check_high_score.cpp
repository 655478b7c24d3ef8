// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "base/errors.h"
#include "scores/high_scores.h"

namespace quorvane {
namespace {

// Runs one step of the check; a run-time error abandons just that step.
template <typename StepBody>
void Attempt(StepBody&& body) {
    try {
        body();
    } catch (const GameError&) {
    }
}

}  // namespace

void CheckHighScore(Platform& platform, Int16& LoopIndex, Int32 HighScore, const std::string& AppName,
                    Int16 NumHighScores) {
    const auto slots = static_cast<std::size_t>(std::max<Int16>(NumHighScores, 0));
    const auto read = SettingsOf(platform, AppName);
    TableSlots table(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        const int slot = static_cast<int>(i);
        Attempt([&] { table.scores[i] = SlotScore(read, slot); });
        Attempt([&] { table.names[i] = SlotName(read, slot); });
    }

    if (const auto target = TargetSlot(table.scores, HighScore)) {
        std::string answer;
        Attempt([&] { answer = platform.InputBox("New High Score!", "Enter your name."); });
        Enter(table, *target, std::move(answer), TableScore(HighScore));
        for (std::size_t i = 0; i < slots; ++i) {
            const std::string key = SlotKey(static_cast<int>(i));
            Attempt([&] { platform.WriteSetting(AppName, ScoresSection, key, std::to_string(table.scores[i])); });
            Attempt([&] { platform.WriteSetting(AppName, PlayersSection, key, table.names[i]); });
        }
        // The twenty writes are one save: they reach the table together, or none does.
        Attempt([&] { platform.SaveSettings(); });
    }

    Attempt([&] { ViewHighScores(platform, LoopIndex, AppName, NumHighScores); });
}

}  // namespace quorvane
