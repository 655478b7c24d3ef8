// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the frames of one song come from, block by block: its kept rendering, read and
// checked; or the synthesiser, which renders the song ahead into a new rendering as
// fast as it is let, so that the song is kept even if the game ends long before the
// song would. A song too long to keep, or a cache folder that takes nothing, is
// synthesised just in time instead; a kept rendering found damaged is made again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/song_cache.h"
#include "sound/song_synth.h"

namespace quorvane {

struct Song {
    std::vector<std::uint8_t> bytes;
    std::string path;
    std::int64_t lengthMs = 0;
};

class SongSource {
public:
    using Report = std::function<void(const std::string& line)>;

    // `key` from MakeSongKey; `report` tells the player of a damaged rendering or song.
    SongSource(const SongCache& cache, const Song& song, const SongKey& key, std::string soundFont, Report report);
    ~SongSource();

    // The next block of frames, checked, into `block` (resized to what it holds); false
    // at the end of the song.
    bool Next(std::vector<std::int16_t>& block);
    // Renders one block ahead of the reader into the new rendering; false when there is
    // nothing to do ahead (the song is kept, or is not being kept).
    bool Ahead();

private:
    bool ReadBlock(std::uint64_t block, std::vector<std::int16_t>& into);
    // Renders the next block of the song into `into`, and appends it to the rendering
    // being made, if any; false once the song is over.
    bool Render(std::vector<std::int16_t>& into);
    void StartSynth(std::uint64_t skipBlocks);
    // Appends a block to the rendering being made; false when it cannot be kept.
    bool Append(std::vector<std::int16_t>& block);
    void Finish();

    const SongCache& cache_;
    const Song& song_;
    SongKey key_;
    std::string soundFont_;
    Report report_;

    Descriptor file_;            // the kept rendering, or the one being made
    std::uint64_t fileFrames_ = 0;  // the frames in it, all checked or written whole
    bool kept_ = false;          // it is complete and named
    bool writing_ = false;       // the synthesiser appends to it
    std::unique_ptr<SongSynth> synth_;
    std::uint64_t next_ = 0;     // the next block for the reader
    std::vector<std::int16_t> ahead_;
    bool pending_ = false;       // ahead_ holds the block after the file's last, unwritten
};

}  // namespace quorvane
