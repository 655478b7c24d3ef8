// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the best players in the settings store: entry after a death, and the viewer.

#include <string>

#include "base/checked.h"
#include "base/platform.h"
#include "scores/table_rules.h"

namespace quorvane {

// Offers a qualifying HighScore a place, asks for the name, writes every slot and saves
// them together, then shows the table. A failing step is skipped and the next one runs,
// and nothing reaches the caller; a save that cannot be made is told by the platform.
void CheckHighScore(Platform& platform, Int16& LoopIndex, Int32 HighScore, const std::string& AppName,
                    Int16 NumHighScores);

// The application's stored text through the platform, in the shape SlotScore and
// SlotName read slots with.
inline auto SettingsOf(Platform& platform, const std::string& AppName) {
    return [&platform, &AppName](const char* section, const std::string& key, const char* fallback) {
        return platform.ReadSetting(AppName, section, key, fallback);
    };
}

// Shows the table, best first, counting its rows with `LoopIndex`, the game's counter
// that its step shares.
void ViewHighScores(Platform& platform, Int16& LoopIndex, const std::string& AppName, Int16 NumHighScores);

}  // namespace quorvane
