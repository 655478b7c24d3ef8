// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvane {
namespace {

// Each read asks for 64 KiB: 64 << 10 is 65536 bytes.
constexpr std::size_t Piece = std::size_t{64} << 10;

// The first CR or LF in data[from, to), or `to`.
std::size_t BreakIn(const char* data, std::size_t from, std::size_t to) {
    // LF is searched first so that the CR search can stop at it; only the earlier break matters.
    // For "ab\r\n" from 0, LF is at 3 and the CR at 2 is returned.
    const void* lf = std::memchr(data + from, '\n', to - from);
    const std::size_t limit = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : to;
    const void* cr = std::memchr(data + from, '\r', limit - from);
    return cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : limit;
}

}  // namespace

FileLines::FileLines(int fd, std::size_t longest) : fd_(fd), longest_(longest) {}

bool FileLines::Fill() {
    // What was handed out already goes; the rest moves to the front.
    bufferAt_ += begin_;
    // The bytes Take handed out are dropped here, which is why a Line's text lasts only until the
    // next call.
    buffer_.erase(0, begin_);
    end_ -= begin_;
    begin_ = 0;
    // Makes room for one whole piece after the kept bytes; the string is only ever grown, never
    // shrunk.
    if (buffer_.size() < end_ + Piece) buffer_.resize(end_ + Piece);
    for (;;) {
        // pread reads at bufferAt_ + end_, the file offset just past the buffered bytes, and
        // leaves the descriptor's own offset where it was.
        const ssize_t count = ::pread(fd_, buffer_.data() + end_, Piece, static_cast<off_t>(bufferAt_ + end_));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) error_ = errno;
        // A count of zero is the end of the file: false without an error.
        if (count <= 0) return false;
        end_ += static_cast<std::size_t>(count);
        return true;
    }
}

std::optional<FileLines::Line> FileLines::Next() {
    std::size_t scanned = begin_;
    while (!error_) {
        const std::size_t brk = BreakIn(buffer_.data(), scanned, end_);
        if (brk < end_) return Take(brk, buffer_[brk]);
        // Once longest_ bytes without a break are buffered, the rest of the line is passed over
        // instead of being buffered whole.
        if (end_ - begin_ >= longest_) return LongLine();
        // Fill moves begin_ to 0, so the scanned part is rebased by subtracting begin_ and is not
        // searched again.
        scanned = end_ - begin_;
        if (!Fill()) {
            // Nothing buffered is left, so there is no line; otherwise what remains is the final
            // line.
            if (error_ || begin_ == end_) return std::nullopt;
            // The last line, with no break after it.
            return Take(end_, 0);
        }
    }
    return std::nullopt;
}

FileLines::Line FileLines::Take(std::size_t to, char end) {
    // The length counts the whole line, while the text is cut to longest_.
    const std::size_t length = to - begin_;
    const Line line{std::string_view(buffer_).substr(begin_, std::min(length, longest_)), bufferAt_ + begin_, length,
                    end};
    // Steps past the break. A CR LF pair is two breaks, so "a\r\nb" yields "a" ended by CR, then
    // an empty line ended by LF.
    begin_ = std::min(to + 1, end_);
    return line;
}

std::optional<FileLines::Line> FileLines::LongLine() {
    // The beginning is copied out because every Fill discards the buffered bytes while the scan
    // runs on.
    beginning_.assign(buffer_, begin_, longest_);
    const std::uint64_t at = bufferAt_ + begin_;
    std::size_t from = begin_ + longest_;
    for (;;) {
        const std::size_t brk = BreakIn(buffer_.data(), from, end_);
        if (brk < end_) {
            begin_ = brk + 1;
            // The length comes from file offsets, since the line may span several fills.
            return Line{beginning_, at, bufferAt_ + brk - at, buffer_[brk]};
        }
        // All that is buffered belongs to this line, so Fill may discard it.
        begin_ = end_;
        if (!Fill()) {
            if (error_) return std::nullopt;
            return Line{beginning_, at, bufferAt_ + end_ - at, 0};
        }
        // After Fill, begin_ is 0 and the buffer holds only new bytes, so the search restarts at
        // the front.
        from = 0;
    }
}

}  // namespace quorvane
