// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/song_synth.h"

#include <fluidsynth.h>

#include <algorithm>

#include "sound/song_file.h"

namespace quorvane {
namespace {

// The player is asked whether the song goes on between chunks of this many frames, as
// SDL_mixer asked it.
constexpr std::size_t ChunkFrames = 4096;

}  // namespace

SongSynth::SongSynth(const std::string& soundFont, std::span<const std::uint8_t> song) {
    settings_ = new_fluid_settings();
    // Each step that fails returns early with player_ unset. over_ is cleared only at the very
    // end, once the song is playing.
    if (settings_ == nullptr) return;
    // The synthesiser runs at the same rate that kept renderings are written at.
    fluid_settings_setnum(settings_, "synth.sample-rate", song_file::Rate);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr || fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) return;
    fluid_synth_set_gain(synth_, Gain);
    fluid_player_t* player = new_fluid_player(synth_);
    if (player == nullptr) return;
    // player_ is not set yet, so the destructor would not free this player; it is deleted here.
    if (fluid_player_add_mem(player, song.data(), song.size()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return;
    }
    player_ = player;
    over_ = false;
}

SongSynth::~SongSynth() {
    // Objects are freed in the reverse order of their creation, each only if it was made.
    if (player_ != nullptr) delete_fluid_player(player_);
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

std::size_t SongSynth::Render(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    while (!over_ && done < frames) {
        // A request for 16384 frames runs as four chunks of 4096. The player's status is checked
        // before each chunk, so the end of the song is noticed only at a chunk boundary.
        const int chunk = static_cast<int>(std::min(ChunkFrames, frames - done));
        std::int16_t* at = out + done * song_file::Channels;
        over_ = fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING ||
                fluid_synth_write_s16(synth_, chunk, at, 0, 2, at, 1, 2) != FLUID_OK;
        if (!over_) done += static_cast<std::size_t>(chunk);
    }
    // Fewer frames than asked means the song ended or writing failed. over_ stays set after that,
    // so every later call returns 0.
    return done;
}

std::string SongSynth::Identity() {
    // This string goes into every song key through MakeSongKey. A new FluidSynth version, rate or
    // Gain therefore gives every song a new key, and its old rendering is no longer found.
    return std::string("FluidSynth ") + fluid_version_str() + ", default settings, " +
           std::to_string(song_file::Rate) + " Hz, gain " + std::to_string(Gain);
}

}  // namespace quorvane
