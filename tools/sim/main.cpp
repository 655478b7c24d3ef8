// SPDX-License-Identifier: GPL-3.0-or-later
// quorvane-sim: runs the game's own code against scripted stand-ins and prints what
// happened as JSON, one line per pass of the main loop.

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "run.h"

namespace {

constexpr const char* Usage = "usage: quorvane-sim [--random-seed N] [--store DIR] [SCENARIO.json]\n";

// A seed in decimal digits, 0 to 2^32 - 1, and nothing else: read as strictly as the
// scenario, so that a mistyped seed is an error rather than another game.
std::optional<std::uint32_t> ReadSeed(const std::string& text) {
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = 1;
    std::string path;
    std::optional<std::string> store;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--random-seed" && i + 1 < argc) {
            const std::optional<std::uint32_t> read = ReadSeed(argv[++i]);
            if (!read) {
                std::cerr << "quorvane-sim: the seed is a whole number from 0 to 4294967295\n" << Usage;
                return 2;
            }
            seed = *read;
        } else if (arg == "--store" && i + 1 < argc) {
            store = argv[++i];
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    std::stringstream text;
    if (path.empty() || path == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream file(path);
        if (!file) {
            std::cout << quorvane::sim::ScenarioErrorLine("cannot read " + path) << '\n';
            return 2;
        }
        text << file.rdbuf();
    }
    return quorvane::sim::RunScenario(text.str(), seed, std::cout, store);
}
