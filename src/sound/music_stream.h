// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The songs as the mixer plays them. A thread of its own, at a low priority, takes the
// song's frames from its kept rendering or from the synthesiser (SongSource) and puts
// them in a ring of a few seconds; the sound thread only copies them from there into
// the mix. So the sound thread does almost nothing for the music, and the music thread
// wakes about once a second once the song is kept.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "sound/sample_ring.h"
#include "sound/sdl_audio.h"
#include "sound/song_cache.h"
#include "sound/song_source.h"

namespace quorvane {

class MusicStream {
public:
    // About three seconds of the song on its way to the mix.
    static constexpr std::size_t RingFrames = 8 * song_file::BlockFrames;
    // How much lower than the game the music thread runs, in nice steps.
    static constexpr int Niceness = 10;

    // Plays into `audio`, which must be ready and have a SoundFont; keeps renderings in
    // `cacheFolder`, if any.
    MusicStream(SdlAudio& audio, std::optional<std::filesystem::path> cacheFolder);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts `song` from its beginning, in place of whatever played. Returns at once:
    // the first frames reach the mix within milliseconds.
    void Play(std::shared_ptr<const Song> song);
    // Silences the song now.
    void Stop();
    // True from Play until the song's last frame has been mixed, or Stop.
    bool Playing() const;

private:
    // A song, or silence, with the number of the request for it.
    struct Request {
        std::uint32_t number = 0;
        std::shared_ptr<const Song> song;
    };

    static void Mix(void* self, std::uint8_t* stream, int bytes);
    void Ask(std::shared_ptr<const Song> song);
    void Run();
    // Waits for the sound device, and hooks the ring into its mix; false without one.
    bool DeviceOpen(const Request& request);
    void Stream(const Request& request);
    std::optional<SongKey> KeyOf(const Song& song);
    // Waits until `request` is outdated or the program ends, or at most `time`.
    void WaitFor(const Request& request, std::chrono::nanoseconds time);
    bool Outdated(const Request& request) const;

    SdlAudio& audio_;
    const SongCache cache_;
    SampleRing ring_{RingFrames};
    std::optional<Digest> soundFont_;  // the music thread's, once known

    std::mutex mutex_;
    std::condition_variable wake_;
    Request request_;  // the latest, under mutex_
    std::atomic<bool> quit_{false};

    // Between the threads, without a lock. `wanted_` is the number of the latest
    // request; the ring holds the frames of request `held_` from `heldFrom_` on (what
    // lies before is the last song's and is skipped); `complete_` is the request whose
    // last frame is in the ring, `heard_` the one whose last frame has been mixed.
    std::atomic<std::uint32_t> wanted_{0};
    std::atomic<std::uint32_t> held_{0};
    std::atomic<std::uint64_t> heldFrom_{0};
    std::atomic<std::uint32_t> complete_{0};
    std::atomic<std::uint32_t> heard_{0};
    std::atomic<bool> hungry_{false};  // the mix has emptied half the ring since the last refill
    bool hooked_ = false;              // the music thread's, until it has ended

    // The main thread's own record of what it asked for last.
    std::uint32_t asked_ = 0;
    bool askedSong_ = false;

    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace quorvane
