// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A song rendered once and kept, so that it never has to be synthesised again: the
// layout of its file, and the checks that every byte read back from it passes. The
// file lies in the user's cache folder, where anything may have happened to it since
// it was written (a crash in the middle, a full disk, another program), so nothing in
// it is played before it has been checked.
//
//   header (64 bytes)   magic, layout version, rate, channels, block size, frames,
//                       the key of the song it renders, the header's own checksum
//   blocks              each a checksum of 8 bytes, then BlockFrames frames of
//                       interleaved signed 16-bit stereo; the last block holds what
//                       is left
//
// The header's numbers are little-endian; the samples are in the machine's own order,
// which the layout version tells apart, as the device takes them. A block's checksum
// is computed over its samples, so one damaged block is found before it is played.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvane {

// A 128-bit hash of some bytes.
struct Digest {
    std::array<std::uint8_t, 16> bytes{};
    bool operator==(const Digest&) const = default;
    // 32 hexadecimal digits.
    std::string Hex() const;
};

// What a rendering is of: the song file, the SoundFont and everything that shapes the
// sound, hashed together (MakeSongKey).
using SongKey = Digest;

namespace song_file {

inline constexpr int Rate = 44100;
inline constexpr int Channels = 2;
inline constexpr std::size_t FrameBytes = 2 * Channels;
inline constexpr std::uint32_t BlockFrames = 16384;  // 0.37 s: the unit of reading and checking
inline constexpr std::size_t HeaderBytes = 64;
inline constexpr std::size_t ChecksumBytes = 8;
inline constexpr std::size_t BlockBytes = ChecksumBytes + BlockFrames * FrameBytes;

struct Header {
    SongKey key;
    std::uint64_t frames = 0;
};

std::array<std::uint8_t, HeaderBytes> WriteHeader(const Header& header);
// The header, when these bytes are one of this layout for `key`.
std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes, const SongKey& key);

std::uint64_t Blocks(std::uint64_t frames);
std::uint32_t FramesOfBlock(std::uint64_t frames, std::uint64_t block);
std::uint64_t BlockOffset(std::uint64_t block);
// The size of a whole file holding `frames` frames.
std::uint64_t FileBytes(std::uint64_t frames);

// A block's checksum as it is stored before its samples, and the test of one read back.
std::array<std::uint8_t, ChecksumBytes> BlockChecksum(std::span<const std::uint8_t> samples);
bool BlockIntact(std::span<const std::uint8_t, ChecksumBytes> checksum, std::span<const std::uint8_t> samples);

}  // namespace song_file
}  // namespace quorvane
