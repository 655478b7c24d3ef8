// SPDX-License-Identifier: GPL-3.0-or-later
// A file's lines read a piece at a time: every CR and LF ends a line, as the table's
// reader takes them; a line longer than asked shows its beginning and its whole length;
// lines that straddle the pieces read come out whole.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/descriptor.h"
#include "scores/file_lines.h"

namespace quorvane {
namespace {

// One mebibyte; the cases near it test lines that run past a MiB offset in the file.
constexpr std::size_t MiB = std::size_t{1} << 20;

// One line as the test records it: the kept beginning of its text, its starting offset, its full
// length, and the character that ended it (0 when the file ended it). CR and LF each end a line,
// so "b\r\n" gives "b" ended by CR, then an empty line at offset 4 ended by LF.
struct Seen {
    std::string text;
    std::uint64_t at, length;
    char end;
    bool operator==(const Seen&) const = default;
};

// Texts over 20 characters are cut so multi-MiB lines stay readable in failure output; end prints
// as an int so 0 and control characters show.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << (s.text.size() > 20 ? s.text.substr(0, 20) + "..." : s.text) << " (" << s.text.size() << "), at "
        << s.at << ", length " << s.length << ", end " << int(s.end) << "}";
}

// Writes the contents to a new file, then collects every line Next yields until it returns
// nothing.
std::vector<Seen> Lines(const std::string& contents, std::size_t longest) {
    // An anonymous in-memory file, so the test needs no path on disk.
    const Descriptor file(::memfd_create("lines", MFD_CLOEXEC));
    EXPECT_EQ(::write(file.Get(), contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    // longest caps how much of each line's text is kept; length still counts the whole line.
    FileLines lines(file.Get(), longest);
    std::vector<Seen> seen;
    while (const auto line = lines.Next()) seen.push_back({std::string(line->text), line->at, line->length, line->end});
    // A clean end of file leaves Error at zero, so a failed read cannot pass as the end.
    EXPECT_FALSE(lines.Error());
    return seen;
}

struct LinesCase {
    const char* what;
    std::string contents;
    std::size_t longest;
    std::vector<Seen> expected;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.what; }

class FileLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(FileLinesTest, GivesEachLineWhereItLies) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(Lines(c.contents, c.longest), c.expected);
}

// 3 MiB + 5 bytes: with longest 1000 only its first 1000 bytes are kept, while its length is
// reported in full.
const std::string Long(3 * MiB + 5, 'x');
// With its LF at offset MiB-2, the next line "zzzz" starts at MiB-1 and crosses offset MiB.
const std::string NearPiece(MiB - 2, 'y');

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLinesTest,
    testing::Values(
        LinesCase{"nothing", "", 100, {}},
        LinesCase{"CR, LF and both",
                  "a\nb\r\nc\rd",
                  100,
                  {{"a", 0, 1, '\n'}, {"b", 2, 1, '\r'}, {"", 4, 0, '\n'}, {"c", 5, 1, '\r'}, {"d", 7, 1, 0}}},
        LinesCase{"a break last", "a\n", 100, {{"a", 0, 1, '\n'}}},
        LinesCase{"a line just as long as asked", "abcd\nef", 4, {{"abcd", 0, 4, '\n'}, {"ef", 5, 2, 0}}},
        LinesCase{"a longer line by its beginning", "abcdefg\nhi\n", 4, {{"abcd", 0, 7, '\n'}, {"hi", 8, 2, '\n'}}},
        LinesCase{"a longer line at the end", "hi\nabcdefg", 4, {{"hi", 0, 2, '\n'}, {"abcd", 3, 7, 0}}},
        LinesCase{"a line across two pieces",
                  NearPiece + "\nzzzz\n",
                  MiB,
                  {{NearPiece, 0, MiB - 2, '\n'}, {"zzzz", MiB - 1, 4, '\n'}}},
        LinesCase{"a long line over several pieces",
                  "a\n" + Long + "\rb",
                  1000,
                  {{"a", 0, 1, '\n'}, {Long.substr(0, 1000), 2, Long.size(), '\r'}, {"b", Long.size() + 3, 1, 0}}},
        LinesCase{"a long line read whole", Long + "\n", SIZE_MAX, {{Long, 0, Long.size(), '\n'}}}));

TEST(FileLines, SaysWhenTheFileCannotBeRead) {
    // A descriptor open for writing only: the read fails.
    const Descriptor file(::memfd_create("lines", MFD_CLOEXEC));
    ASSERT_EQ(::write(file.Get(), "a\nb\n", 4), 4);
    // Reopens the same file through /proc with write-only access, so reading this descriptor fails
    // with EBADF.
    const Descriptor writeOnly(::open(("/proc/self/fd/" + std::to_string(file.Get())).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writeOnly.Valid());
    FileLines lines(writeOnly.Get(), 100);
    // A failed read also makes Next return nothing; only Error tells it from the end of the file.
    EXPECT_FALSE(lines.Next());
    EXPECT_EQ(lines.Error(), EBADF);
}

}  // namespace
}  // namespace quorvane
