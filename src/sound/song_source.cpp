// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/song_source.h"

#include <malloc.h>

#include <cstring>

namespace quorvane {
namespace {

using namespace song_file;

std::span<std::uint8_t> Bytes(std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<std::uint8_t*>(samples.data()), samples.size() * 2};
}

// The most frames a kept rendering may hold.
constexpr std::uint64_t MostFrames = (SongCache::MaxSongBytes - HeaderBytes) / BlockBytes * BlockFrames;

}  // namespace

SongSource::SongSource(const SongCache& cache, const Song& song, const SongKey& key, std::string soundFont,
                       Report report)
    : cache_(cache), song_(song), key_(key), soundFont_(std::move(soundFont)), report_(std::move(report)) {
    if (auto found = cache_.Find(key_)) {
        file_ = std::move(found->file);
        fileFrames_ = found->frames;
        kept_ = true;
        return;
    }
    StartSynth(0);
    // Kept only when it fits, by the song's own length; the tail the synthesiser adds
    // after the last note is checked as it comes.
    const std::uint64_t expected = static_cast<std::uint64_t>(std::max<std::int64_t>(0, song_.lengthMs)) * Rate / 1000;
    if (synth_->Ready() && expected < MostFrames) {
        file_ = cache_.Create();
        writing_ = file_.Valid() && WriteAt(file_.Get(), WriteHeader({key_, 0}), 0);
    }
}

SongSource::~SongSource() = default;

bool SongSource::Next(std::vector<std::int16_t>& block) {
    while (next_ * BlockFrames < fileFrames_) {
        if (ReadBlock(next_, block)) {
            ++next_;
            return true;
        }
        report_("the kept rendering of the song " + song_.path + " is damaged; it is made again.");
        if (kept_) cache_.Forget(file_, key_);
        file_ = Descriptor();
        fileFrames_ = 0;
        kept_ = writing_ = false;
        StartSynth(next_);
    }
    // Everything kept has been read: what is left comes from the synthesiser, if anything.
    if (!kept_ && !writing_) file_ = Descriptor();
    if (pending_) {
        block.swap(ahead_);
        pending_ = false;
        ++next_;
        return true;
    }
    if (!synth_ || !Render(block)) return false;
    ++next_;
    return true;
}

bool SongSource::Ahead() {
    if (!writing_) return false;
    const std::uint64_t before = fileFrames_;
    // A block rendered ahead that could not be written waits for the reader.
    pending_ = Render(ahead_) && fileFrames_ == before;
    return true;
}

bool SongSource::ReadBlock(std::uint64_t block, std::vector<std::int16_t>& into) {
    const std::uint32_t frames = FramesOfBlock(fileFrames_, block);
    into.resize(std::size_t{frames} * Channels);
    std::array<std::uint8_t, ChecksumBytes> checksum{};
    const std::uint64_t at = BlockOffset(block);
    return ReadAt(file_.Get(), checksum, at) && ReadAt(file_.Get(), Bytes(into), at + ChecksumBytes) &&
           BlockIntact(checksum, Bytes(into));
}

bool SongSource::Render(std::vector<std::int16_t>& into) {
    into.resize(std::size_t{BlockFrames} * Channels);
    const std::size_t frames = synth_->Render(into.data(), BlockFrames);
    into.resize(frames * Channels);
    if (writing_) {
        // What was written whole is still read back; the rest is synthesised as it plays.
        if (frames > 0 && !Append(into)) writing_ = false;
        // A block that is not whole is the last one.
        else if (frames < BlockFrames) Finish();
    }
    return frames > 0;
}

bool SongSource::Append(std::vector<std::int16_t>& block) {
    const std::size_t frames = block.size() / Channels;
    if (fileFrames_ + frames > MostFrames) return false;
    const std::uint64_t at = BlockOffset(fileFrames_ / BlockFrames);
    if (!WriteAt(file_.Get(), BlockChecksum(Bytes(block)), at) ||
        !WriteAt(file_.Get(), Bytes(block), at + ChecksumBytes))
        return false;
    fileFrames_ += frames;
    return true;
}

void SongSource::StartSynth(std::uint64_t skipBlocks) {
    synth_ = std::make_unique<SongSynth>(soundFont_, song_.bytes);
    if (!synth_->Ready()) {
        report_("the song " + song_.path + " cannot be played (FluidSynth cannot read it); it is silent.");
        return;
    }
    // Back to where the reader is, by rendering the song from the start.
    std::vector<std::int16_t> skipped(std::size_t{BlockFrames} * Channels);
    for (std::uint64_t i = 0; i < skipBlocks; ++i)
        if (synth_->Render(skipped.data(), BlockFrames) < BlockFrames) break;
}

void SongSource::Finish() {
    writing_ = false;
    if (fileFrames_ == 0 || !WriteAt(file_.Get(), WriteHeader({key_, fileFrames_}), 0)) return;
    cache_.Keep(file_, key_);
    kept_ = true;
    // The rest of the song is read back; the synthesiser and its SoundFont can go, and
    // the memory they held back to the system, which the allocator would otherwise keep.
    synth_.reset();
    malloc_trim(0);
}

}  // namespace quorvane
