// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/wave_file.h"

#include <cstring>

#include "sound/media_file.h"

namespace quorvane {
namespace {

// Reads four bytes at `at` as a little-endian unsigned number, so the caller must keep at + 4
// within the span; for example, bytes 10 00 00 00 give 16.
std::uint32_t Little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Compares the four bytes at `at` with a chunk id, without a bounds check; every caller has
// already checked that at + 4 fits.
bool Id(std::span<const std::uint8_t> bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

}  // namespace

std::optional<std::string> WaveProblem(std::span<const std::uint8_t> file) {
    if (file.size() > MaxEffectBytes) return LargerThan(MaxEffectBytes);
    if (file.size() < 12 || !Id(file, 0, "RIFF") || !Id(file, 8, "WAVE")) return "not a WAV file";
    std::optional<std::uint32_t> bytesPerSecond;
    std::optional<std::uint64_t> dataBytes;
    // Chunk by chunk, each padded to an even length; a chunk cut short ends the file.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        // Widened to 64 bits, so that body + size + padding cannot wrap even when the size reads
        // near 4 GiB.
        const std::uint64_t size = Little32(file, at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds counts only the bytes actually present.
        const std::uint64_t available = std::min<std::uint64_t>(size, file.size() - body);
        // The rate in bytes per second sits 8 bytes into the format body, so at least 16 body
        // bytes are needed to read it.
        if (Id(file, at, "fmt ") && available >= 16) bytesPerSecond = Little32(file, body + 8);
        if (Id(file, at, "data")) dataBytes = available;
        // Moves to the next chunk, padding an odd size by one; for example, size 3 at 12 gives
        // body 20 and the next chunk at 24. Clamping to the file size ends the loop.
        at = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), body + size + (size & 1)));
    }
    if (!bytesPerSecond || !dataBytes) return "a WAV file without its format or its sound";
    if (*bytesPerSecond == 0) return "a WAV file with no playing rate";
    // At 176400 bytes a second, the sound may hold at most 1764000 bytes.
    if (*dataBytes > std::uint64_t{*bytesPerSecond} * MaxEffectSeconds) return TooLongForAnEffect();
    return std::nullopt;
}

std::string TooLongForAnEffect() { return "longer than " + std::to_string(MaxEffectSeconds) + " seconds"; }

}  // namespace quorvane
