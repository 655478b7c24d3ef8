// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/song_file.h"

#include <xxhash.h>

#include <bit>
#include <cstring>

namespace quorvane {
namespace song_file {
namespace {

// Compared byte for byte with the first eight bytes of every header read.
constexpr std::array<std::uint8_t, 8> Magic = {'Q', 'v', 'S', 'o', 'n', 'g', '\r', '\n'};
// The samples' byte order is part of the layout.
constexpr std::uint32_t Version = std::endian::native == std::endian::little ? 1 : 0x80000001;
// Where each field lies in the header.
constexpr std::size_t VersionAt = 8, RateAt = 12, ChannelsAt = 16, BlockAt = 20, FramesAt = 24, KeyAt = 32,
                      HeaderChecksumAt = HeaderBytes - ChecksumBytes;

// Writes the low `bytes` bytes of value, least significant first, so the header is little-endian
// on any machine. For example, 44100 (0xAC44) in four bytes becomes 0x44, 0xAC, 0x00, 0x00.
void Put(std::uint8_t* at, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The inverse of Put: bytes are gathered least significant first, whatever the machine's order.
std::uint64_t Get(const std::uint8_t* at, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t{at[i]} << (8 * i);
    return value;
}

}  // namespace

// The fields are laid out as follows: magic at 0–7, version 8, rate 12, channels 16, block size
// 20, frames 24–31, key 32–47. Bytes 48–55 stay zero, and the checksum fills 56–63.
std::array<std::uint8_t, HeaderBytes> WriteHeader(const Header& header) {
    std::array<std::uint8_t, HeaderBytes> bytes{};
    std::memcpy(bytes.data(), Magic.data(), Magic.size());
    Put(&bytes[VersionAt], Version, 4);
    Put(&bytes[RateAt], Rate, 4);
    Put(&bytes[ChannelsAt], Channels, 4);
    Put(&bytes[BlockAt], BlockFrames, 4);
    Put(&bytes[FramesAt], header.frames, 8);
    std::memcpy(&bytes[KeyAt], header.key.bytes.data(), header.key.bytes.size());
    // Computed last, over bytes 0–55, so it covers every field and the zero gap.
    Put(&bytes[HeaderChecksumAt], XXH3_64bits(bytes.data(), HeaderChecksumAt), 8);
    return bytes;
}

std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes, const SongKey& key) {
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Magic.data(), Magic.size()) != 0) return std::nullopt;
    // The checksum first: every field after it is then as it was written.
    if (Get(&bytes[HeaderChecksumAt], 8) != XXH3_64bits(bytes.data(), HeaderChecksumAt)) return std::nullopt;
    // A header written on a machine of the other byte order carries the other version and fails
    // here. So does one with another rate, channel count or block size.
    if (Get(&bytes[VersionAt], 4) != Version || Get(&bytes[RateAt], 4) != Rate ||
        Get(&bytes[ChannelsAt], 4) != Channels || Get(&bytes[BlockAt], 4) != BlockFrames)
        return std::nullopt;
    Header header;
    std::memcpy(header.key.bytes.data(), &bytes[KeyAt], header.key.bytes.size());
    // A valid header for a different key is refused, so a file under the wrong name is never
    // played.
    if (header.key != key) return std::nullopt;
    // The frame count is not bounded here; Find checks it against the file's size.
    header.frames = Get(&bytes[FramesAt], 8);
    return header;
}

// Rounded up: 16384 frames make 1 block, and 16385 make 2.
std::uint64_t Blocks(std::uint64_t frames) { return (frames + BlockFrames - 1) / BlockFrames; }

std::uint32_t FramesOfBlock(std::uint64_t frames, std::uint64_t block) {
    const std::uint64_t first = block * BlockFrames;
    // A block past the end holds nothing. Every block but the last is full.
    if (first >= frames) return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(BlockFrames, frames - first));
}

// Every block before the one asked for is full, so the offset is a plain product.
std::uint64_t BlockOffset(std::uint64_t block) { return HeaderBytes + block * BlockBytes; }

std::uint64_t FileBytes(std::uint64_t frames) {
    if (frames == 0) return HeaderBytes;
    const std::uint64_t last = Blocks(frames) - 1;
    // Only the last block may be partial. For 16385 frames: 64 + 65544 + 8 + 1 × 4 = 65620 bytes.
    return BlockOffset(last) + ChecksumBytes + FramesOfBlock(frames, last) * FrameBytes;
}

std::array<std::uint8_t, ChecksumBytes> BlockChecksum(std::span<const std::uint8_t> samples) {
    std::array<std::uint8_t, ChecksumBytes> checksum{};
    // The 64-bit hash is stored in all 8 bytes, little-endian, through Put.
    Put(checksum.data(), XXH3_64bits(samples.data(), samples.size()), ChecksumBytes);
    return checksum;
}

bool BlockIntact(std::span<const std::uint8_t, ChecksumBytes> checksum, std::span<const std::uint8_t> samples) {
    // The hash is recomputed over the samples read back. Any changed byte in the samples or the
    // stored checksum makes the two differ, except on a hash collision.
    return Get(checksum.data(), ChecksumBytes) == XXH3_64bits(samples.data(), samples.size());
}

}  // namespace song_file

std::string Digest::Hex() const {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        // The high nibble comes first, so a byte 0x3f gives "3f". Sixteen bytes give the 32 digits
        // that rendering names use.
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

}  // namespace quorvane
