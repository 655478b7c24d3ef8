// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the best players as it is stored, and the rule that gives a new score
// its place. The check after a death and the store's redo of a save that another game
// overtook both place entries by this one rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked.h"

namespace quorvane {

inline constexpr Int16 HighScoreSlots = 10;
inline constexpr const char* ScoresSection = "High Scores";
inline constexpr const char* PlayersSection = "Best Players";
inline constexpr const char* DefaultScore = "0";
inline constexpr const char* DefaultName = "None";

// The key of slot i in both sections: a blank, then i.
std::string SlotKey(int slot);
// Whether the section and key are those of a slot of the table.
bool IsTableKey(const std::string& section, const std::string& key);

// A stored score: the leading number rounded half to even; raises Overflow outside
// 16 bits.
Int16 ReadScore(std::string_view text);

// A stored score as a slot reads it: the leading number rounded half to even, or 0 when
// that lies outside 16 bits.
Int16 ScoreOrZero(std::string_view text);

// Table scores are 16-bit; a better game score takes the top value rather than failing.
Int16 TableScore(Int32 score);

// One slot by the reading rule, through `read(section, key, default)`, which gives the
// stored text or the default: the score is its leading number (0 outside 16 bits), the
// name is as stored. The check, the viewer and a redone save all read slots so.
template <typename Read>
Int16 SlotScore(Read&& read, int slot) {
    return ScoreOrZero(read(ScoresSection, SlotKey(slot), DefaultScore));
}
template <typename Read>
std::string SlotName(Read&& read, int slot) {
    return read(PlayersSection, SlotKey(slot), DefaultName);
}

// The table's slots while an entry is placed, slot 0 first.
struct TableSlots {
    explicit TableSlots(std::size_t count) : names(count), scores(count, 0) {}
    std::vector<std::string> names;
    std::vector<Int16> scores;
};

// The highest slot whose score is strictly below `score`; none when there is no such slot.
std::optional<std::size_t> TargetSlot(const std::vector<Int16>& scores, Int32 score);

// Enters the entry at `target`: the lowest entry drops out, and those up to the target
// move down one to make room.
void Enter(TableSlots& table, std::size_t target, std::string name, Int16 score);

}  // namespace quorvane
