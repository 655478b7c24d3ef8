// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of a table file that matter, read line by line: a file of any size the
// game accepts costs the memory of those entries, not of the file. A value too long to
// hand out whole is read by its beginning, and where the rest lies is kept, so that a
// save can copy it from the file unchanged.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "scores/file_lines.h"
#include "scores/ini_file.h"

namespace quorvane {

// Which entries of a file matter, by section and key.
class KeyIndex {
public:
    KeyIndex() = default;
    // The keys of every section of `sections`.
    explicit KeyIndex(const IniSections& sections);
    void Add(const std::string& section, const std::string& key);
    // The keys that matter in `section`; none when none does.
    const std::set<std::string>* In(const std::string& section) const;
    // The key written as `written` in the file, when it is one of `keys`.
    std::optional<std::string> Match(const std::set<std::string>& keys, std::string_view written) const;

private:
    std::map<std::string, std::set<std::string>> keys_;
    std::size_t longest_ = 0;
};

// The lines of a table file, each with the section it lies in.
class TableLines {
public:
    TableLines(int fd, std::size_t longest, const KeyIndex& wanted);

    struct Line {
        FileLines::Line raw;
        IniLine split;            // of raw.text past any byte order mark
        std::size_t splitAt = 0;  // where that starts in raw.text
        bool header = false;
        std::optional<std::string> key;  // set for an entry of a key that matters
    };
    std::optional<Line> Next();
    // The section of the last line; for a header, the one it begins.
    const std::string& Section() const { return section_; }
    std::optional<int> Error() const { return lines_.Error(); }

private:
    FileLines lines_;
    const KeyIndex& wanted_;
    std::string section_;
    const std::set<std::string>* keys_;
};

// Where a value lies in the file, as written after its "=".
struct WrittenSpan {
    std::uint64_t at = 0, length = 0;
};

struct TableEntries {
    IniSections values;  // a long value as its beginning and an ellipsis
    // The long values, by the text that stands for each in `values`.
    std::map<std::string, WrittenSpan> longValues;
    std::optional<int> error;  // a read that failed
};

// The entries of the keys in `wanted`, from the open file `fd`; values written longer
// than `longest` bytes are long values.
TableEntries ReadEntries(int fd, const KeyIndex& wanted, std::size_t longest);

}  // namespace quorvane
