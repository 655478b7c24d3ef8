// SPDX-License-Identifier: GPL-3.0-or-later
// A save writes the table's entries anew and leaves every other line of the file as it
// was: a file the game wrote comes out as the settings class writes it, and whatever a
// person added (comments, sections of their own, other line breaks) stays. Each case
// gives the file before a save, what the save writes, and the file after it, and the
// reader finds in the new file exactly what it found in the old one with the writes.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "temporary_folder.h"
#include "scores/ini_file.h"
#include "scores/table_rules.h"
#include "scores/table_store.h"

namespace quorvane {
namespace {

struct LayoutCase {
    const char* what;
    std::string before;
    IniSections writes;
    std::string after;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the reader finds in `text` once `writes` are applied to it.
IniSections WithWrites(const std::string& text, const IniSections& writes) {
    IniSections sections = ParseIni(text);
    for (const auto& [section, keys] : writes)
        for (const auto& [key, value] : keys) sections[section][key] = value;
    return sections;
}

class TableLayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    test::TemporaryFolder home{"quorvane-layout"};
};

TEST_P(TableLayoutTest, OnlyTheTablesEntriesAreWrittenAnew) {
    const LayoutCase& c = GetParam();
    const std::string file = home / "Quorvane/Quorvane.ini";
    std::filesystem::create_directories(home / "Quorvane");
    std::ofstream(file, std::ios::binary) << c.before;

    TableStore store(home.Path());
    store.Write("Quorvane", c.writes);
    ASSERT_FALSE(store.Commit());
    EXPECT_EQ(ReadFile(file), c.after);
    EXPECT_EQ(ParseIni(ReadFile(file)), WithWrites(c.before, c.writes));
}

// Slot i holds p<i> with score 10 * (i + 1), but for slot 9.
IniSections Table(const std::string& name9, const std::string& score9) {
    IniSections table;
    for (int i = 0; i < HighScoreSlots; ++i) {
        table[PlayersSection][SlotKey(i)] = i == 9 ? name9 : "p" + std::to_string(i);
        table[ScoresSection][SlotKey(i)] = i == 9 ? score9 : std::to_string(10 * (i + 1));
    }
    return table;
}

IniSections Write(const char* section, const char* key, const char* value) { return {{section, {{key, value}}}}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, TableLayoutTest,
    testing::Values(
        LayoutCase{"a file the game wrote",
                   FormatIni(Table("p9", "100")),
                   {{PlayersSection, {{SlotKey(9), "Kim"}}}, {ScoresSection, {{SlotKey(9), "500"}}}},
                   FormatIni(Table("Kim", "500"))},
        LayoutCase{"comments and sections of the player's own",
                   "; my notes\n[Best Players]\n%200=Ann\n%201=Bob\n[Other]\nx = 1 ; why\n[High Scores]\n%200=10\n"
                   "%201=20\n",
                   {{PlayersSection, {{" 1", "Cy"}}}, {ScoresSection, {{" 1", "30"}}}},
                   "; my notes\n[Best Players]\n%200=Ann\n%201=Cy\n[Other]\nx = 1 ; why\n[High Scores]\n%200=10\n"
                   "%201=30\n"},
        LayoutCase{"CR LF and a byte order mark", "\xEF\xBB\xBF[High Scores]\r\n%200=10\r\nx=1\r\n",
                   Write(ScoresSection, " 0", "20"), "\xEF\xBB\xBF[High Scores]\r\n%200=20\nx=1\r\n"},
        LayoutCase{"a key written twice, and one removed",
                   "[High Scores]\n%200=10\n%201=20\n%200=15\n%201=@Invalid()\n", Write(ScoresSection, " 1", "30"),
                   "[High Scores]\n%200=15\n%201=30\n"},
        LayoutCase{"sections the file lacks, after a last line with no break",
                   "[Other]\nx=1",
                   {{PlayersSection, {{" 0", "Ann"}}}, {ScoresSection, {{" 0", "10"}}}},
                   "[Other]\nx=1\n\n[Best%20Players]\n%200=Ann\n\n[High%20Scores]\n%200=10\n"},
        LayoutCase{"lines the reader makes nothing of", "[High Scores]\n\"lone quote\n%200=10\n\x01\x02 junk\n",
                   Write(ScoresSection, " 0", "20"), "[High Scores]\n\"lone quote\n%200=20\n\x01\x02 junk\n"},
        LayoutCase{"keys before any section", "top=1\n[High Scores]\n%200=10\n", Write(ScoresSection, " 0", "20"),
                   "top=1\n[High Scores]\n%200=20\n"},
        LayoutCase{"a section without the table's keys", "[High Scores]\nnote=hi\n\n[Other]\nx=1\n",
                   Write(ScoresSection, " 0", "10"), "[High Scores]\nnote=hi\n%200=10\n\n[Other]\nx=1\n"},
        LayoutCase{"the table in a section's second part", "[High Scores]\na=1\n[Other]\nx=1\n[High Scores]\n%200=10\n",
                   Write(ScoresSection, " 0", "20"), "[High Scores]\na=1\n%200=20\n[Other]\nx=1\n[High Scores]\n"},
        LayoutCase{"a spelling of the player's own", "[High%20Scores]\n  %20%30 = 10 \n",
                   Write(ScoresSection, " 0", "20"), "[High%20Scores]\n%200=20\n"},
        LayoutCase{"an empty file",
                   "",
                   {{PlayersSection, {{" 0", "Ann"}}}, {ScoresSection, {{" 0", "10"}}}},
                   FormatIni({{PlayersSection, {{" 0", "Ann"}}}, {ScoresSection, {{" 0", "10"}}}})}));

}  // namespace
}  // namespace quorvane
