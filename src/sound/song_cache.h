// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The renderings of the songs kept in the user's cache folder, one file a song named
// by its key: a song is synthesised the first time it plays and only read after that.
// The folder is bounded: beyond MaxBytes the renderings played least recently go.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/descriptor.h"
#include "sound/song_file.h"

namespace quorvane {

// $XDG_CACHE_HOME/quorvane, or ~/.cache/quorvane; a relative XDG_CACHE_HOME is
// ignored, as the XDG base directory rules say. None without a home.
std::optional<std::filesystem::path> UserCacheFolder();

class SongCache {
public:
    // Room for the four songs of about a minute and a half twice over.
    static constexpr std::uint64_t MaxBytes = std::uint64_t{128} << 20;
    // A longer song (beyond about three minutes) is synthesised as it plays instead.
    static constexpr std::uint64_t MaxSongBytes = MaxBytes / 4;

    // None: nothing is kept, every song is synthesised as it plays.
    explicit SongCache(std::optional<std::filesystem::path> folder);

    struct Found {
        Descriptor file;
        std::uint64_t frames = 0;
    };
    // The kept rendering of `key`, when its header is right and its size what the
    // header says; its blocks are checked as they are read.
    std::optional<Found> Find(const SongKey& key) const;
    // A new file in the folder to render into, without a name until Keep gives it one,
    // so that nothing is left behind when the game ends or is killed before.
    Descriptor Create() const;
    // Names the finished rendering in `file` as the one of `key` and makes room.
    void Keep(const Descriptor& file, const SongKey& key) const;
    // Removes the rendering of `key` found damaged in `file`, unless another game has
    // already put a new one in its place.
    void Forget(const Descriptor& file, const SongKey& key) const;

private:
    std::filesystem::path PathOf(const SongKey& key) const;
    // Removes the renderings played least recently until the rest fit, never `kept`.
    void MakeRoom(const std::filesystem::path& kept) const;

    std::optional<std::filesystem::path> folder_;
};

}  // namespace quorvane
