// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "base/counting.h"
#include "base/product.h"
#include "scores/high_scores.h"

namespace quorvane {

void ViewHighScores(Platform& platform, Int16& LoopIndex, const std::string& AppName, Int16 NumHighScores) {
    // A negative count is clamped to 0 before the cast, so it gives an empty table instead of
    // wrapping to a huge size.
    const auto slots = static_cast<std::size_t>(std::max<Int16>(NumHighScores, 0));
    const auto read = SettingsOf(platform, AppName);
    TableSlots table(slots);
    const Int16 last = Sub16(NumHighScores, 1);

    // A hand-edited score outside 16 bits shows as 0, as the check reads it.
    ForEach(LoopIndex, 0, last, [&](int i) {
        table.scores[static_cast<std::size_t>(i)] = SlotScore(read, i);
        table.names[static_cast<std::size_t>(i)] = SlotName(read, i);
    });

    std::string text = "High Scores\r\n";
    ForEach(LoopIndex, 0, last, [&](int i) {
        // The rows run in reverse: i = 0 reads slot last, so with 5 scores the text lists slot 4
        // first and slot 0 last.
        const auto slot = static_cast<std::size_t>(last - i);
        // Each row is the name, two tabs and the score, ended with CR LF like the heading.
        text += table.names[slot] + "\t\t" + std::to_string(table.scores[slot]) + "\r\n";
    });

    // The whole table goes out as one message titled with the product name.
    platform.ShowMessage(text, std::string(ProductTitle), MessageIcon::None);
}

}  // namespace quorvane
