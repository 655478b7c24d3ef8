// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menus.h"

#include <initializer_list>

namespace quorvane {
namespace {

// Puts CR LF between the lines and none after the last; an empty item still yields an empty line,
// so {"a", "", "b"} becomes "a\r\n\r\nb".
std::string JoinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    // The first pass appends this empty separator, so the text never starts with a break.
    const char* separator = "";
    for (std::string_view line : lines) {
        text += separator;
        text += line;
        separator = "\r\n";
    }
    return text;
}

}  // namespace

std::string HowToPlayText() {
    return JoinLines({"Destroy all the grobbles using the lightning bolts . . . simple.",
                      "Arrow keys move, space fires.",
                      "From level 2 on the grobbles throw keyboards: each one that hits costs 5 health.",
                      "Clear all six to reach the next level; the ten best scores are kept."});
}

std::string AboutText() {
    // The empty items give the blank lines between the credit blocks.
    return JoinLines({"Credits", "", "Programming -", "    The Quorvane developers", "",
                      "Thanks for playing!"});
}

}  // namespace quorvane
