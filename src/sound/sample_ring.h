// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of the song on their way from the music thread to the sound thread: a
// ring with one writer and one reader and no lock, so that the sound thread never
// waits for the music thread.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvane {

class SampleRing {
public:
    static constexpr int Channels = 2;

    // `frames`: a power of two.
    explicit SampleRing(std::size_t frames) : samples_(frames * Channels), mask_(frames - 1) {}

    std::size_t Capacity() const { return mask_ + 1; }
    // Frames written and not yet read or skipped.
    std::size_t Held() const { return static_cast<std::size_t>(write_.load() - read_.load()); }
    std::size_t Room() const { return Capacity() - Held(); }
    // Where the writer is: a reader that skips to here drops everything written before.
    std::uint64_t WritePosition() const { return write_.load(); }

    // The writer: at most Room() frames.
    void Write(const std::int16_t* frames, std::size_t count) {
        std::uint64_t at = write_.load(std::memory_order_relaxed);
        Copy(count, at, [&](std::size_t offset, std::size_t place, std::size_t n) {
            std::memcpy(&samples_[place * Channels], frames + offset * Channels, n * Channels * 2);
        });
        write_.store(at + count, std::memory_order_release);
    }

    // The reader: up to `count` frames; returns how many there were.
    std::size_t Read(std::int16_t* frames, std::size_t count) {
        const std::uint64_t at = read_.load(std::memory_order_relaxed);
        count = std::min<std::size_t>(count, static_cast<std::size_t>(write_.load(std::memory_order_acquire) - at));
        Copy(count, at, [&](std::size_t offset, std::size_t place, std::size_t n) {
            std::memcpy(frames + offset * Channels, &samples_[place * Channels], n * Channels * 2);
        });
        read_.store(at + count, std::memory_order_release);
        return count;
    }
    // The reader: drops everything before `position`.
    void SkipTo(std::uint64_t position) {
        if (read_.load(std::memory_order_relaxed) < position) read_.store(position, std::memory_order_release);
    }

private:
    // Calls `copy` for the one or two stretches of the ring that `count` frames from
    // `at` occupy.
    template <typename CopyStretch>
    void Copy(std::size_t count, std::uint64_t at, CopyStretch&& copy) {
        const std::size_t place = static_cast<std::size_t>(at & mask_);
        const std::size_t first = std::min(count, Capacity() - place);
        if (first > 0) copy(0, place, first);
        if (count > first) copy(first, 0, count - first);
    }

    std::vector<std::int16_t> samples_;
    std::size_t mask_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

}  // namespace quorvane
