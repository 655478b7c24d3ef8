// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one connection to the sound device, shared by the songs (MediaDevice)
// and the effects (SoundEffects).

#include <SDL_log.h>
#include <SDL_thread.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace quorvane {

// Opens SDL's audio and SDL_mixer and picks the SoundFont. The device is opened on a
// thread of its own, so that a slow sound server never holds the window: until it is
// open, and without a sound device at all, Ready() is false and the users play nothing.
// A device that cannot be opened is said once on standard error. Create it before, and
// destroy it after, every MediaDevice and SoundEffects that uses it; only one may exist
// at a time.
//
// Nor does a sound server that hangs hold the end of the program: the device is closed
// on a thread of its own too, and when that takes longer than ClosePatience (the server
// hangs, and with it SDL's sound thread, or the opening still waits for it) the program
// goes on without it, and the thread is left to end with the process.
//
// It also takes over what SDL and FluidSynth would print themselves: a player hears of a
// problem once, in one line, and never again on every song change.
class SdlAudio {
public:
    static constexpr int Frequency = 44100;
    static constexpr int OutputChannels = 2;  // stereo, signed 16-bit samples
    static constexpr int MixChannels = 16;    // effects that can sound at once, at first

    // The mix: songs and effects are mixed a quarter of the way to full scale and the
    // limiter makes that up, so a pile of effects over the music never clips. The music
    // then sits near -20 dBFS RMS (-17 in its loudest half seconds). The effects, made
    // dense (about -8.5 dBFS RMS at -1 dBFS peak), come out 0.6 dB lower: -9 to -10 dBFS
    // RMS over their whole length, 7 dB or more above the loudest music and about 11 dB
    // above the usual, with their own peaks still under the ceiling. Where an
    // effect meets a loud bar above the ceiling, the limiter holds the sum.
    static constexpr double Headroom = 4.0;
    static constexpr double Ceiling = 0.89;  // -1 dBFS
    static constexpr double ReleaseMs = 80;
    static constexpr int EffectVolume = 30;  // of 128; the songs' level is SongSynth::Gain
    // A device closes in a few milliseconds, one buffer of sound; one that takes this long
    // waits for a server that may never answer.
    static constexpr std::chrono::milliseconds ClosePatience{500};

    // SDL wants its subsystems started one at a time: `first`, if any, runs on the
    // opening thread before the device opens, for the program's other SDL subsystems.
    explicit SdlAudio(std::function<void()> first = nullptr);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True once the sound device is open and sound can be heard.
    bool Ready() const;
    // True once the opening has ended, with the device open or not.
    bool OpeningEnded() const;
    // Waits at most `patience` for the opening to end; true when the device is open.
    bool WaitUntilOpened(std::chrono::milliseconds patience = std::chrono::seconds(10)) const;
    // True when songs can be heard once the device is open: a SoundFont was found.
    bool SongsHeard() const { return soundFont_.has_value(); }

    // The SoundFont the songs are synthesised with, if one was found.
    const std::optional<std::string>& SoundFont() const { return soundFont_; }

    // Says `line` on standard error, unless something was already said about `file` in
    // this run: one line for each bad file, whatever else goes wrong with it later.
    void Report(const std::string& file, const std::string& line);
    // The song now loading or playing, which FluidSynth's complaints are about.
    void SetCurrentSong(const std::string& file);

private:
    // What the opening and closing threads share with this object; it lives as long as
    // the last of them.
    struct Device;

    static void FluidMessage(int level, const char* message, void* self);
    static void SdlMessage(void* self, int category, SDL_LogPriority priority, const char* message);

    std::optional<std::string> soundFont_;
    std::shared_ptr<Device> device_;

    // FluidSynth and SDL may speak from the sound thread.
    std::mutex mutex_;
    std::set<std::string> reported_;
    std::string currentSong_;
    SDL_LogOutputFunction previousSdlOutput_ = nullptr;
    void* previousSdlData_ = nullptr;
    SDL_Thread* opener_ = nullptr;  // last: it starts once everything above is made
};

}  // namespace quorvane
