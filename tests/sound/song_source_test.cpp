// SPDX-License-Identifier: GPL-3.0-or-later
// A song's frames from the synthesiser and from its kept rendering: whatever befalls the
// rendering or the cache folder, the song comes out whole and sample for sample as the
// synthesiser makes it.

#include "sound/song_source.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

#include "sound/song_key.h"
#include "sound/sound_font.h"
#include "media_builders.h"
#include "temporary_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace song_file;
using Samples = std::vector<std::int16_t>;

// What one play yields: every block's samples in order, and each line the source reported through
// its callback.
struct Played {
    Samples samples;
    std::vector<std::string> said;
};

class SongSourceTest : public ::testing::Test {
protected:
    // The tests need an installed SoundFont. The key is made the same way as the source makes it,
    // so Kept names the file the source writes.
    void SetUp() override {
        ASSERT_TRUE(soundFont) << "no SoundFont installed";
        song.bytes = testing::TestSong(8);  // 4 s and the notes' release: a dozen blocks
        song.path = "test.mid";
        song.lengthMs = 4000;
        key = MakeSongKey(song.bytes, *FileDigest(*soundFont), SongSynth::Identity());
        reference = Synthesised();
        // More than ten blocks, so blocks 0, 5 and the last block are three distinct blocks.
        ASSERT_GT(reference.size(), std::size_t{10} * BlockFrames * Channels);
    }

    // Renders one block at a time into a buffer always grown one block ahead of what was filled. A
    // Render call returning 0 ends the loop, and the final resize trims the buffer to the frames
    // actually made.
    Samples Synthesised() const {
        SongSynth synth(*soundFont, song.bytes);
        Samples all(std::size_t{BlockFrames} * Channels);
        std::size_t frames = 0;
        while (const std::size_t got = synth.Render(all.data() + frames * Channels, BlockFrames)) {
            frames += got;
            all.resize((frames + BlockFrames) * Channels);
        }
        all.resize(frames * Channels);
        return all;
    }

    // As the music thread plays a song: a block for the mix, then a few ahead, as a ring
    // that is full lets it.
    Played Play(const SongCache& from, const std::string& font, int aheadPerBlock = 3) const {
        Played played;
        SongSource source(from, song, key, font, [&](const std::string& line) { played.said.push_back(line); });
        Samples block;
        while (source.Next(block)) {
            played.samples.insert(played.samples.end(), block.begin(), block.end());
            for (int i = 0; i < aheadPerBlock && source.Ahead(); ++i) {}
        }
        return played;
    }

    fs::path Kept() const { return folder / (key.Hex() + ".song"); }

    // Flips one bit at byte `at` of the kept file and writes the file back at its old size.
    void Damage(std::uint64_t at) const {
        auto bytes = testing::ReadFile(Kept());
        ASSERT_LT(at, bytes.size());
        bytes[at] ^= 0x40;
        testing::WriteFile(Kept(), bytes);
    }

    // Members are built in order, so folder lies inside dir and cache uses folder.
    const std::optional<std::string> soundFont = FindSoundFont();
    Song song;
    SongKey key;
    Samples reference;
    test::TemporaryFolder dir;
    const fs::path folder = dir / "quorvane";
    const SongCache cache{folder};
};

// Each ahead setting starts from an empty folder. The second play's font path does not exist, so
// identical samples can only have come from the kept file.
TEST_F(SongSourceTest, TheFirstPlayKeepsTheSongAndLaterOnesNeedNoSynthesiser) {
    for (const int ahead : {0, 3, 1000}) {
        fs::remove_all(folder);
        const Played first = Play(cache, *soundFont, ahead);
        EXPECT_EQ(first.samples, reference) << ahead << " ahead";
        EXPECT_TRUE(first.said.empty());
        ASSERT_TRUE(fs::exists(Kept())) << ahead << " ahead";
        EXPECT_EQ(fs::file_size(Kept()), FileBytes(reference.size() / Channels));
        // No SoundFont now: the song can only come from what was kept.
        EXPECT_EQ(Play(cache, "/no/such/font.sf2").samples, reference) << ahead << " ahead";
    }
}

// Damages blocks 0, 5 and the last block, each at the block's first byte and at 1000 bytes past
// its checksum's length. Play must still give every sample, report once with "damaged" and remove
// the file, and the next play keeps a whole one again.
TEST_F(SongSourceTest, ADamagedBlockIsMadeAgainWithoutAGapAndTheRenderingIsForgotten) {
    Play(cache, *soundFont);
    for (const std::uint64_t block : {std::uint64_t{0}, std::uint64_t{5}, Blocks(reference.size() / Channels) - 1}) {
        for (const std::uint64_t offset : {std::uint64_t{0}, ChecksumBytes + 1000}) {
            Damage(BlockOffset(block) + offset);
            const Played damaged = Play(cache, *soundFont);
            EXPECT_EQ(damaged.samples, reference) << "block " << block;
            ASSERT_EQ(damaged.said.size(), 1u);
            EXPECT_NE(damaged.said[0].find("damaged"), std::string::npos) << damaged.said[0];
            EXPECT_FALSE(fs::exists(Kept())) << "block " << block;
            // The next play keeps a whole one again.
            EXPECT_EQ(Play(cache, *soundFont).samples, reference);
            ASSERT_TRUE(fs::exists(Kept()));
        }
    }
}

TEST_F(SongSourceTest, ARenderingThatIsNotWholeIsMadeAgain) {
    // Each of these damages changes the size or the header, so Find never offers the file.
    // Synthesis runs without any message and keeps a new rendering, which the play without a font
    // then proves.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"cut short", [&] { fs::resize_file(Kept(), fs::file_size(Kept()) / 2); }},
        {"emptied", [&] { fs::resize_file(Kept(), 0); }},
        {"its header changed", [&] { Damage(30); }},
        {"grown", [&] { fs::resize_file(Kept(), fs::file_size(Kept()) + 1); }},
    };
    for (const auto& [name, damage] : damages) {
        fs::remove_all(folder);
        Play(cache, *soundFont);
        damage();
        const Played played = Play(cache, *soundFont);
        EXPECT_EQ(played.samples, reference) << name;
        EXPECT_TRUE(played.said.empty()) << name << ": a rendering that cannot be used is no news";
        EXPECT_EQ(Play(cache, "/no/such/font.sf2").samples, reference) << name << ": kept again";
    }
}

// With nowhere to keep, each play synthesises, so a play without a usable font gives no samples at
// all.
TEST_F(SongSourceTest, WithNowhereToKeepItTheSongIsSynthesisedAsItPlays) {
    testing::WriteFile(dir / "file", {1});
    for (const SongCache& none : {SongCache(std::nullopt), SongCache(dir / "file" / "quorvane")}) {
        EXPECT_EQ(Play(none, *soundFont).samples, reference);
        EXPECT_TRUE(Play(none, "/no/such/font.sf2").samples.empty()) << "nothing was kept";
    }
}

// The files this process writes end at `bytes`, as on a disk that is full.
class FullDisk {
public:
    // Lowers only the soft file-size limit and keeps the hard limit. SIGXFSZ is ignored so that a
    // write past the limit fails with an error instead of ending the process. The destructor puts
    // both back.
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &was_);
        const rlimit limit{bytes, was_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &was_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit was_{};
    void (*previous_)(int) = nullptr;
};

// No room, room for the header and 100 bytes, and room into block 4. Each time the song plays
// whole and no partial rendering is left. The braces restore the limits before the checks and
// before the next remove_all.
TEST_F(SongSourceTest, AFullDiskEndsTheKeepingNotTheSong) {
    for (const rlim_t room : {rlim_t{0}, rlim_t{HeaderBytes + 100}, rlim_t{BlockOffset(4) + 10}}) {
        for (const int ahead : {0, 2, 1000}) {
            fs::remove_all(folder);
            Played played;
            {
                const FullDisk full(room);
                played = Play(cache, *soundFont, ahead);
            }
            EXPECT_EQ(played.samples, reference) << room << " bytes, " << ahead << " ahead";
            EXPECT_FALSE(fs::exists(Kept())) << room << " bytes, " << ahead << " ahead";
        }
    }
}

}  // namespace
}  // namespace quorvane
