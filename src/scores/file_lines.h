// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of an open file, read a piece at a time, so that a large table is never held
// whole: a line is seen as far as a given length, and a longer one by its beginning.
// Lines end at each CR and each LF, as the table's reader takes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

class FileLines {
public:
    // Reads `fd` from its start, without moving its offset; lines longer than `longest`
    // bytes show only their first `longest`.
    FileLines(int fd, std::size_t longest);

    struct Line {
        std::string_view text;     // the line without its break, or its beginning
        std::uint64_t at = 0;      // where the line starts in the file
        std::uint64_t length = 0;  // the whole line's length, without its break
        char end = 0;              // the CR or LF that ends it; 0 at the end of the file
        bool Whole() const { return text.size() == length; }
    };

    // The next line, valid until the next call; none at the end of the file or when a
    // read fails (Error says why).
    std::optional<Line> Next();
    std::optional<int> Error() const { return error_; }

private:
    // Reads more after what is buffered; false at the end of the file or on an error.
    bool Fill();
    // Hands out the buffered line up to `to`, ended by `end`.
    Line Take(std::size_t to, char end);
    // Passes over the rest of a line longer than `longest_`, whose beginning is kept.
    std::optional<Line> LongLine();

    int fd_;
    std::size_t longest_;
    std::string buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the part of buffer_ not yet handed out
    std::uint64_t bufferAt_ = 0;       // where buffer_[0] lies in the file
    std::string beginning_;            // of the last long line
    std::optional<int> error_;
};

}  // namespace quorvane
