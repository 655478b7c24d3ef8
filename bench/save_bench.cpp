// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the table of the best players through the real store, in a temporary folder on
// the machine's own disk: one save of an ordinary table (twenty writes, one replacement
// synced to the disk), and the whole check after a death with a table that holds a name
// of 50 MB, 50 MB of garbage or 60 MB of other lines (2.4 million), as the program saves
// and then shows it; and the viewer alone on that last one. bench/window/table.sh
// measures the same in the real program, with its memory.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "garbage.h"
#include "store_platform.h"
#include "temporary_folder.h"
#include "base/platform.h"
#include "scores/high_scores.h"
#include "scores/ini_file.h"
#include "scores/table_store.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A folder for the table, under the system's temporary folder, as the program keeps it.
class Home {
public:
    Home() { fs::create_directories(folder_ / "Quorvane"); }
    std::string Path() const { return folder_.Path(); }
    std::string Table() const { return folder_ / "Quorvane/Quorvane.ini"; }

private:
    test::TemporaryFolder folder_{"quorvane-save-bench"};
};

// The scripted platform over the real store, as the program saves after a death: the name
// box answers at once. A save that fails ends the benchmark, as a measure of nothing.
class SavingPlatform : public test::StorePlatform {
public:
    explicit SavingPlatform(const std::string& home) : StorePlatform(home) {
        answers = {"Kim"};
        recording = false;
        watch = [](const Call& call) {
            if (const auto* box = std::get_if<Message>(&call); box != nullptr && box->icon == MessageIcon::Warning)
                std::abort();
        };
    }
};

IniSections Table(const std::string& slot5Name) {
    IniSections table;
    for (int i = 0; i < HighScoreSlots; ++i) {
        table[PlayersSection][SlotKey(i)] = i == 5 ? slot5Name : "p" + std::to_string(i);
        table[ScoresSection][SlotKey(i)] = std::to_string(10 * (i + 1));
    }
    return table;
}

void BM_SaveOrdinaryTable(benchmark::State& state) {
    const Home home;
    TableStore store(home.Path());
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < HighScoreSlots; ++i) {
            store.Write("Quorvane", ScoresSection, SlotKey(i), std::to_string(round + i));
            store.Write("Quorvane", PlayersSection, SlotKey(i), "Player " + std::to_string(i));
        }
        if (store.Commit()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveOrdinaryTable)->Unit(benchmark::kMillisecond);

// The check after a death with a qualifying score: it reads the table, asks, saves, and
// reads and shows it again.
void CheckLargeTable(benchmark::State& state, const std::string& file) {
    const Home home;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(home.Table(), std::ios::binary) << file;
        SavingPlatform platform(home.Path());
        Int16 loopIndex = 0;
        state.ResumeTiming();
        CheckHighScore(platform, loopIndex, 500, "Quorvane", HighScoreSlots);
    }
}

void BM_CheckWithA50MBName(benchmark::State& state) {
    CheckLargeTable(state, FormatIni(Table(std::string(50 << 20, 'n'))));
}
BENCHMARK(BM_CheckWithA50MBName)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckWith50MBOfGarbage(benchmark::State& state) {
    CheckLargeTable(state, test::Garbage(50 << 20) + "\n" + FormatIni(Table("p5")));
}
BENCHMARK(BM_CheckWith50MBOfGarbage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The table, then 60 MB of lines of a section of their own, 26 bytes each.
std::string TableAndLines() {
    std::string file = FormatIni(Table("p5")) + "\n[Lines]\n";
    file.reserve(std::size_t{60} << 20);
    char line[32];
    for (int i = 0; file.size() + 26 < (std::size_t{60} << 20); ++i) {
        std::snprintf(line, sizeof line, "k%07d=v%015d\n", i, i);
        file += line;
    }
    return file;
}

void BM_CheckWith60MBOfLines(benchmark::State& state) { CheckLargeTable(state, TableAndLines()); }
BENCHMARK(BM_CheckWith60MBOfLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ViewWith60MBOfLines(benchmark::State& state) {
    const Home home;
    std::ofstream(home.Table(), std::ios::binary) << TableAndLines();
    for (auto _ : state) {
        SavingPlatform platform(home.Path());
        Int16 loopIndex = 0;
        ViewHighScores(platform, loopIndex, "Quorvane", HighScoreSlots);
    }
}
BENCHMARK(BM_ViewWith60MBOfLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
