// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as a sound effect: a small, short RIFF/WAVE file, and nothing else.

#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include "media_builders.h"

namespace quorvane {
namespace {

using testing::Bytes;

// The value as four little-endian bytes. For example, 0x12345678 gives 78 56 34 12.
Bytes Little(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A RIFF/WAVE file of these chunks, each given as id and body.
Bytes Riff(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    // Each chunk is a 4-character id, its size, its data, and a zero pad byte after an odd-sized
    // body. The pad byte is not counted in the size. The RIFF size counts everything after it,
    // "WAVE" included. For example, a 9-byte data chunk takes 4 + 4 + 9 + 1 = 18 bytes.
    Bytes body{'W', 'A', 'V', 'E'};
    for (const auto& [id, data] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        testing::Append(body, Little(static_cast<std::uint32_t>(data.size())));
        testing::Append(body, data);
        if (data.size() % 2) body.push_back(0);
    }
    Bytes file{'R', 'I', 'F', 'F'};
    testing::Append(file, Little(static_cast<std::uint32_t>(body.size())));
    testing::Append(file, body);
    return file;
}

// A PCM format chunk: mono, 8-bit, at `rate` bytes a second.
Bytes Format(std::uint32_t rate) {
    // The standard 16-byte layout: PCM (format 1), one channel, sample rate and byte rate both
    // `rate`, block align 1, 8 bits per sample.
    Bytes fmt{1, 0, 1, 0};
    testing::Append(fmt, Little(rate));
    testing::Append(fmt, Little(rate));
    testing::Append(fmt, {1, 0, 8, 0});
    return fmt;
}

struct WaveCase {
    const char* what;
    Bytes file;
    // nullopt means the file is accepted as an effect. Otherwise it holds the exact message
    // WaveProblem must give.
    std::optional<std::string> problem;
};

// Gives gtest the case's name to print instead of its bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }

class WaveFileTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileTest, TellsAnEffectFromAnythingElse) {
    EXPECT_EQ(WaveProblem(GetParam().file), GetParam().problem);
}

// The length is data bytes over the byte rate. 80000 bytes at 8000 a second is exactly 10 s and
// passes; 88000 bytes is 11 s and fails; 100 bytes at 1 a second is 100 s. The last file's data
// alone is MaxEffectBytes, so with its headers the file is larger than that.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveFileTest,
    ::testing::Values(
        WaveCase{"a tone", testing::ToneWav(440, 0.5, 0.5), std::nullopt},
        WaveCase{"ten seconds exactly", Riff({{"fmt ", Format(8000)}, {"data", Bytes(80000, 128)}}), std::nullopt},
        WaveCase{"other chunks first", Riff({{"LIST", Bytes(7, 1)}, {"fmt ", Format(8000)}, {"data", Bytes(9, 128)}}),
                 std::nullopt},
        WaveCase{"a MIDI file", testing::TestSong(4), "not a WAV file"},
        WaveCase{"text", Bytes{'b', 'a', 'n', 'g', '\n'}, "not a WAV file"},
        WaveCase{"empty", Bytes{}, "not a WAV file"},
        WaveCase{"RIFF but not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
        WaveCase{"no format", Riff({{"data", Bytes(9, 128)}}), "a WAV file without its format or its sound"},
        WaveCase{"no sound", Riff({{"fmt ", Format(8000)}}), "a WAV file without its format or its sound"},
        WaveCase{"no playing rate", Riff({{"fmt ", Format(0)}, {"data", Bytes(9, 128)}}),
                 "a WAV file with no playing rate"},
        WaveCase{"eleven seconds", Riff({{"fmt ", Format(8000)}, {"data", Bytes(88000, 128)}}),
                 "longer than 10 seconds"},
        WaveCase{"hours, by a slow rate", Riff({{"fmt ", Format(1)}, {"data", Bytes(100, 128)}}),
                 "longer than 10 seconds"},
        WaveCase{"over 2 MB", Riff({{"fmt ", Format(1 << 20)}, {"data", Bytes(MaxEffectBytes, 128)}}),
                 "larger than 2 MB"}));

// A chunk that claims more than the file holds counts for what is there.
TEST(WaveFile, AChunkCutShortCountsForWhatIsThere) {
    Bytes file = Riff({{"fmt ", Format(8000)}});
    testing::Append(file, {'d', 'a', 't', 'a'});
    // The data chunk claims nearly 4 GiB, but only 100 bytes follow. Acceptance shows that
    // WaveProblem measures the 100 bytes actually present (well under 10 s at 8000 a second), not
    // the claimed size.
    testing::Append(file, Little(0xFFFFFFF0));
    testing::Append(file, Bytes(100, 128));
    EXPECT_EQ(WaveProblem(file), std::nullopt);
}

}  // namespace
}  // namespace quorvane
