// SPDX-License-Identifier: GPL-3.0-or-later
// The kept renderings without the synthesiser: the file's layout and its checks, and
// the cache folder (where it is, what it finds, what it keeps and what it lets go).

#include "sound/song_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "sound/song_key.h"
#include "environment.h"
#include "media_builders.h"
#include "temporary_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace song_file;

// Builds a repeatable key for each seed by setting byte i to seed*31 + i, cut to 8 bits. For
// example, seed 1 gives 31, 32, 33, …, and seed 2 gives 62, 63, 64, …, so the small seeds used
// here give keys that differ from their first byte on.
SongKey KeyOf(std::uint8_t seed) {
    SongKey key;
    for (std::size_t i = 0; i < key.bytes.size(); ++i) key.bytes[i] = static_cast<std::uint8_t>(seed * 31 + i);
    return key;
}

// ReadHeader gives the frame count only when the header is complete and names the same key. A
// different key, a header one byte short, or any single changed byte must give nothing.
TEST(SongFile, TheHeaderReadsBackOnlyWhole) {
    const SongKey key = KeyOf(1);
    const auto header = WriteHeader({key, 123456});
    ASSERT_TRUE(ReadHeader(header, key));
    EXPECT_EQ(ReadHeader(header, key)->frames, 123456u);
    EXPECT_FALSE(ReadHeader(header, KeyOf(2))) << "another song's rendering";
    EXPECT_FALSE(ReadHeader(std::span(header).first(HeaderBytes - 1), key)) << "cut short";
    // Any one byte changed, the key, the frames and the checksum itself included.
    for (std::size_t at = 0; at < HeaderBytes; ++at) {
        // Each pass flips one bit in a fresh copy, so exactly one byte differs from the good
        // header.
        auto damaged = header;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(ReadHeader(damaged, key)) << "byte " << at;
    }
}

// Blocks rounds the frame count up to whole blocks. The last block holds the remainder, or a full
// block when the count divides evenly, and an index past the end holds zero frames. For example, B
// + 1 frames give 2 blocks, the last holding 1 frame.
TEST(SongFile, BlocksAndSizesAtTheirEdges) {
    const std::uint64_t B = BlockFrames;
    const struct {
        std::uint64_t frames, blocks, lastFrames;
    } cases[] = {{1, 1, 1}, {B - 1, 1, B - 1}, {B, 1, B}, {B + 1, 2, 1}, {3 * B, 3, B}};
    for (const auto& c : cases) {
        EXPECT_EQ(Blocks(c.frames), c.blocks) << c.frames;
        EXPECT_EQ(FramesOfBlock(c.frames, c.blocks - 1), c.lastFrames) << c.frames;
        EXPECT_EQ(FramesOfBlock(c.frames, c.blocks), 0u) << c.frames;
        // The file is the header, then one checksum per block, then the frames. For B + 1 frames
        // that is HeaderBytes + 2 * ChecksumBytes + (B + 1) * FrameBytes.
        EXPECT_EQ(FileBytes(c.frames), HeaderBytes + c.blocks * ChecksumBytes + c.frames * FrameBytes) << c.frames;
    }
    // Zero frames means zero blocks, so no checksums either: the file is the header alone.
    EXPECT_EQ(FileBytes(0), HeaderBytes);
}

// BlockIntact must accept exactly the bytes the checksum was taken over. It must refuse them with
// one bit flipped at the start, the middle or the end, or with the last four bytes missing.
TEST(SongFile, ABlockWithAnyByteChangedIsNotIntact) {
    std::vector<std::uint8_t> samples(4096);
    // i * 7 wraps at 256, so the bytes vary instead of repeating one value.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
    const auto checksum = BlockChecksum(samples);
    EXPECT_TRUE(BlockIntact(checksum, samples));
    for (const std::size_t at : {std::size_t{0}, std::size_t{1000}, samples.size() - 1}) {
        auto damaged = samples;
        damaged[at] ^= 1;
        EXPECT_FALSE(BlockIntact(checksum, damaged)) << at;
    }
    EXPECT_FALSE(BlockIntact(checksum, std::span(samples).first(samples.size() - 4)));
}

// The same song, font digest and synthesiser identity give the same key. Changing any one of the
// three gives a different key.
TEST(SongKey, ChangesWithTheSongTheSoundFontAndTheSynthesiser) {
    const std::vector<std::uint8_t> song = testing::TestSong(4), other = testing::TestSong(5);
    // Two of KeyOf's keys serve as two distinct font digests.
    const Digest font = KeyOf(7), otherFont = KeyOf(8);
    const SongKey key = MakeSongKey(song, font, "synth 1");
    EXPECT_EQ(key, MakeSongKey(song, font, "synth 1"));
    EXPECT_NE(key, MakeSongKey(other, font, "synth 1"));
    EXPECT_NE(key, MakeSongKey(song, otherFont, "synth 1"));
    EXPECT_NE(key, MakeSongKey(song, font, "synth 2"));
}

// The digest depends only on the file's bytes. Reading the same file twice agrees, a one-byte
// difference changes it, and a missing file gives no digest.
TEST(SongKey, AFileDigestFollowsItsBytes) {
    test::TemporaryFolder dir;
    testing::WriteFile(dir / "a", {1, 2, 3});
    testing::WriteFile(dir / "b", {1, 2, 4});
    ASSERT_TRUE(FileDigest((dir / "a").string()));
    EXPECT_EQ(FileDigest((dir / "a").string()), FileDigest((dir / "a").string()));
    EXPECT_NE(FileDigest((dir / "a").string()), FileDigest((dir / "b").string()));
    EXPECT_FALSE(FileDigest((dir / "missing").string()));
}

// Sets the environment for one case and puts it back.
TEST(UserCacheFolder, AbsoluteXdgCacheHomeOrElseTheHomesCache) {
    // An absolute XDG_CACHE_HOME is used with "quorvane" appended. Unset (nullptr), empty or
    // relative values all fall back to HOME's .cache folder.
    const struct {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/var/cache/me", "/var/cache/me/quorvane"},
        {nullptr, "/home/ann/.cache/quorvane"},
        {"", "/home/ann/.cache/quorvane"},
        {"relative/cache", "/home/ann/.cache/quorvane"},  // ignored, as the XDG rules say
    };
    // HOME is fixed for every case, so the fallback path is known in advance.
    const test::Environment home("HOME", "/home/ann");
    for (const auto& c : cases) {
        // Made inside the loop, so each case's setting is undone before the next case sets its
        // own.
        const test::Environment xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(UserCacheFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

// Each test gets a fresh temporary folder. The cache sits two levels below it in a folder that
// does not exist yet, so the cache itself has to create it.
class SongCacheTest : public ::testing::Test {
protected:
    // A rendering of `frames` frames of `key` written the way the source writes one.
    void Keep(const SongKey& key, std::uint64_t frames) {
        // Create gives an open file that is not yet under the key's name. Keep then puts it there.
        Descriptor file = cache.Create();
        ASSERT_TRUE(file.Valid());
        ASSERT_TRUE(WriteAt(file.Get(), WriteHeader({key, frames}), 0));
        // Extending by truncation writes no samples. The file is sparse but has exactly the size
        // that Find checks against the header's frame count.
        ASSERT_EQ(ftruncate(file.Get(), static_cast<off_t>(FileBytes(frames))), 0);
        cache.Keep(file, key);
    }
    // The name Find looks for: the key in hex followed by ".song".
    fs::path PathOf(const SongKey& key) const { return folder / (key.Hex() + ".song"); }

    test::TemporaryFolder dir;
    // Members are built in declaration order: dir exists before folder is formed, and folder
    // before cache is given it.
    const fs::path folder = dir / "cache" / "quorvane";
    SongCache cache{folder};
};

TEST_F(SongCacheTest, KeepsUnderTheKeyAndFindsOnlyWhatIsWhole) {
    EXPECT_FALSE(cache.Find(KeyOf(1))) << "nothing kept yet";
    Keep(KeyOf(1), 3 * BlockFrames + 5);
    // Masking with perms::all drops the special bits. The created folder must be exactly owner
    // read, write and execute.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    const auto found = cache.Find(KeyOf(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->frames, 3 * BlockFrames + 5);
    EXPECT_FALSE(cache.Find(KeyOf(2)));
    // Renamed from another key's name, or cut short, or grown: not found.
    fs::copy_file(PathOf(KeyOf(1)), PathOf(KeyOf(3)));
    EXPECT_FALSE(cache.Find(KeyOf(3)));
    // The size must equal FileBytes of the header's frame count exactly. One byte short and one
    // byte long both fail.
    for (const std::int64_t change : {-1, 1}) {
        fs::resize_file(PathOf(KeyOf(1)), static_cast<std::uintmax_t>(
                                              static_cast<std::int64_t>(FileBytes(3 * BlockFrames + 5)) + change));
        EXPECT_FALSE(cache.Find(KeyOf(1))) << change;
    }
}

// Only a regular file at the key's name counts. A link to a whole rendering and a folder with the
// key's name are both refused.
TEST_F(SongCacheTest, TakesNoLinkAndNoFolderForARendering) {
    Keep(KeyOf(2), 100);
    ASSERT_TRUE(cache.Find(KeyOf(2)));
    // The same rendering, whole, but reached through a link.
    fs::rename(PathOf(KeyOf(2)), dir / "elsewhere.song");
    fs::create_symlink(dir / "elsewhere.song", PathOf(KeyOf(2)));
    EXPECT_FALSE(cache.Find(KeyOf(2)));
    fs::create_directory(PathOf(KeyOf(4)));
    EXPECT_FALSE(cache.Find(KeyOf(4)));
}

TEST_F(SongCacheTest, ANewRenderingReplacesTheOldOneAndNothingIsLeftBehind) {
    Keep(KeyOf(1), 100);
    Keep(KeyOf(1), 200);
    ASSERT_TRUE(cache.Find(KeyOf(1)));
    EXPECT_EQ(cache.Find(KeyOf(1))->frames, 200u);
    // A rendering given up before it is kept leaves no file at all.
    { const Descriptor abandoned = cache.Create(); }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Forget removes a found rendering's file. When the name has meanwhile been taken by a newer
// rendering of the same key, forgetting the older one leaves the newer one in place.
TEST_F(SongCacheTest, ForgetsADamagedRenderingButNotItsSuccessor) {
    Keep(KeyOf(1), 100);
    auto damaged = cache.Find(KeyOf(1));
    ASSERT_TRUE(damaged);
    cache.Forget(damaged->file, KeyOf(1));
    EXPECT_FALSE(fs::exists(PathOf(KeyOf(1))));

    Keep(KeyOf(2), 100);
    auto old = cache.Find(KeyOf(2));
    Keep(KeyOf(2), 100);  // another game has made it again meanwhile
    cache.Forget(old->file, KeyOf(2));
    EXPECT_TRUE(cache.Find(KeyOf(2)));
}

TEST_F(SongCacheTest, MakesRoomByDroppingTheLeastRecentlyPlayed) {
    // Three fit, a fourth does not. Sparse files: their sizes count, not their blocks
    // on disk.
    const std::uint64_t frames = (SongCache::MaxBytes * 2 / 7) / FrameBytes;
    for (std::uint8_t k = 1; k <= 3; ++k) Keep(KeyOf(k), frames);
    // A file that is not a rendering must survive the clearing.
    testing::WriteFile(folder / "notes.txt", {'h', 'i'});
    // Played in the order 1, 3, 2 (a played rendering's time is the newest).
    const auto now = fs::file_time_type::clock::now();
    for (const auto& [k, age] : {std::pair{1, 30}, {3, 20}, {2, 10}})
        fs::last_write_time(PathOf(KeyOf(static_cast<std::uint8_t>(k))), now - std::chrono::seconds(age));
    // Keeping key 4 goes over the limit and drops only the oldest rendering, key 1.
    Keep(KeyOf(4), frames);
    EXPECT_FALSE(fs::exists(PathOf(KeyOf(1)))) << "the least recently played goes";
    EXPECT_TRUE(fs::exists(PathOf(KeyOf(3))));
    EXPECT_TRUE(fs::exists(PathOf(KeyOf(2))));
    EXPECT_TRUE(fs::exists(PathOf(KeyOf(4)))) << "the new one stays";
    EXPECT_TRUE(fs::exists(folder / "notes.txt")) << "what is not a rendering is not touched";
}

// With no folder, or a path under a regular file where no folder can be made, Create gives an
// invalid descriptor and Find finds nothing. No error is raised.
TEST(SongCacheWithoutRoom, KeepsNothingWhereNoFolderCanBeMade) {
    test::TemporaryFolder dir;
    testing::WriteFile(dir / "file", {1});
    for (const std::optional<fs::path>& folder : {std::optional<fs::path>(), std::optional(dir / "file" / "quorvane")}) {
        const SongCache cache(folder);
        EXPECT_FALSE(cache.Create().Valid());
        EXPECT_FALSE(cache.Find(KeyOf(1)));
    }
}

}  // namespace
}  // namespace quorvane
