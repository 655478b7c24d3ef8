// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_rules.h"

#include <limits>

#include "base/errors.h"
#include "base/number_text.h"

namespace quorvane {

// Appended rather than " " + text: GCC 12 gives a false -Wrestrict for that at -O3.
std::string SlotKey(int slot) { return std::string(" ").append(std::to_string(slot)); }

// Only the " 0" to " 9" keys of the two table sections count, so an entry "0" without the leading
// blank is not a slot.
bool IsTableKey(const std::string& section, const std::string& key) {
    if (section != ScoresSection && section != PlayersSection) return false;
    for (int slot = 0; slot < HighScoreSlots; ++slot)
        if (key == SlotKey(slot)) return true;
    return false;
}

Int16 ReadScore(std::string_view text) { return Round16(ReadLeadingNumber(text)); }

Int16 ScoreOrZero(std::string_view text) {
    try {
        return ReadScore(text);
    } catch (const GameError&) {
        return 0;
    }
}

// A score of 40000 is stored as 32767.
Int16 TableScore(Int32 score) {
    return score > std::numeric_limits<Int16>::max() ? std::numeric_limits<Int16>::max()
                                                     : static_cast<Int16>(score);
}

std::optional<std::size_t> TargetSlot(const std::vector<Int16>& scores, Int32 score) {
    std::optional<std::size_t> target;
    // Slot 0 holds the lowest score, and the loop keeps the last slot passed. With scores {1, 3,
    // 7}, a score of 5 gives slot 1, and a score of 3 gives slot 0, because an equal score does
    // not displace.
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (score > scores[i]) target = i;
    return target;
}

void Enter(TableSlots& table, std::size_t target, std::string name, Int16 score) {
    // Moved, not copied: each slot moved from is filled again right after.
    for (std::size_t i = 0; i < target; ++i) {
        table.names[i] = std::move(table.names[i + 1]);
        table.scores[i] = table.scores[i + 1];
    }
    table.names[target] = std::move(name);
    table.scores[target] = score;
}

}  // namespace quorvane
