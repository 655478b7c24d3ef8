// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_merge.h"

#include <algorithm>
#include <vector>

#include "scores/table_rules.h"

namespace quorvane {
namespace {

// The table as its slots read.
TableSlots TableOf(const IniSections& sections) {
    const auto read = [&](const char* section, const std::string& key, const char* fallback) {
        return ValueOr(sections, section, key, fallback);
    };
    TableSlots table(HighScoreSlots);
    for (int slot = 0; slot < HighScoreSlots; ++slot) {
        table.names[static_cast<std::size_t>(slot)] = SlotName(read, slot);
        table.scores[static_cast<std::size_t>(slot)] = SlotScore(read, slot);
    }
    return table;
}

// Every value of `written` that lies outside the table.
void Apply(IniSections& sections, const IniSections& written) {
    for (const auto& [section, keys] : written)
        for (const auto& [key, value] : keys)
            if (!IsTableKey(section, key)) sections[section][key] = value;
}

// The entries of `after` that `before` does not hold, counting repeats.
std::vector<std::pair<std::string, Int16>> Added(const TableSlots& before, const TableSlots& after) {
    std::vector<std::pair<std::string, Int16>> old;
    for (std::size_t i = 0; i < before.names.size(); ++i) old.emplace_back(before.names[i], before.scores[i]);
    std::vector<std::pair<std::string, Int16>> added;
    for (std::size_t i = 0; i < after.names.size(); ++i) {
        const std::pair<std::string, Int16> entry{after.names[i], after.scores[i]};
        const auto found = std::find(old.begin(), old.end(), entry);
        if (found != old.end()) old.erase(found);
        else added.push_back(entry);
    }
    return added;
}

void Place(IniSections& sections, const std::string& name, Int16 score) {
    TableSlots table = TableOf(sections);
    const auto target = TargetSlot(table.scores, score);
    if (!target) return;
    Enter(table, *target, name, score);
    for (int slot = 0; slot < HighScoreSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        sections[ScoresSection][SlotKey(slot)] = std::to_string(table.scores[i]);
        sections[PlayersSection][SlotKey(slot)] = table.names[i];
    }
}

}  // namespace

IniSections MergeSave(const IniSections& base, IniSections writes, const IniSections& fresh) {
    // The writes are taken over whole, and only what they leave out is copied: a long
    // name is moved, not copied again.
    IniSections written = std::move(writes);
    for (const auto& [section, keys] : base)
        for (const auto& [key, value] : keys) written[section].try_emplace(key, value);
    if (fresh == base) return written;

    IniSections merged = fresh;
    Apply(merged, written);
    for (const auto& [name, score] : Added(TableOf(base), TableOf(written))) Place(merged, name, score);
    return merged;
}

}  // namespace quorvane
