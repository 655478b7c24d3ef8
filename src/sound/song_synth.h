// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Standard MIDI File synthesised with FluidSynth, block by block, into the samples
// the mixer plays: the game's own synthesiser, set up as SDL_mixer set up its own, so
// that a song sounds as it always has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace quorvane {

class SongSynth {
public:
    // The songs' level: FluidSynth's gain as SDL_mixer set it for the music volume of
    // 20 of 128 (1.2 for 128), which puts them near -32 dBFS before the limiter.
    static constexpr float Gain = 20 * 1.2f / 128;

    // Loads the SoundFont and the song; Ready() tells whether both could be. Takes tens
    // of milliseconds: the SoundFont is read whole.
    SongSynth(const std::string& soundFont, std::span<const std::uint8_t> song);
    ~SongSynth();
    SongSynth(const SongSynth&) = delete;
    SongSynth& operator=(const SongSynth&) = delete;

    bool Ready() const { return player_ != nullptr; }

    // Writes up to `frames` stereo frames into `out`; returns how many, fewer only
    // because the song is over (then none at all from now on). The song is over when
    // FluidSynth says its player is done, a few seconds after the last note.
    std::size_t Render(std::int16_t* out, std::size_t frames);

    // What the sound depends on besides the song and the SoundFont: the synthesiser's
    // version and settings, for the key of a kept rendering.
    static std::string Identity();

private:
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    bool over_ = true;  // until the song is loaded, and once it has ended
};

}  // namespace quorvane
