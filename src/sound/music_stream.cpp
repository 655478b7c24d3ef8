// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/music_stream.h"

#include <SDL_mixer.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "sound/song_key.h"

namespace quorvane {

using namespace std::chrono_literals;

// The renderings are played as they are.
static_assert(song_file::Rate == SdlAudio::Frequency && song_file::Channels == SdlAudio::OutputChannels &&
              SampleRing::Channels == song_file::Channels);

MusicStream::MusicStream(SdlAudio& audio, std::optional<std::filesystem::path> cacheFolder)
    : audio_(audio), cache_(std::move(cacheFolder)), thread_([this] { Run(); }) {}

MusicStream::~MusicStream() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // Once this returns the sound thread no longer reads the ring.
    if (hooked_) Mix_HookMusic(nullptr, nullptr);
}

void MusicStream::Play(std::shared_ptr<const Song> song) { Ask(std::move(song)); }

void MusicStream::Stop() { Ask(nullptr); }

bool MusicStream::Playing() const { return askedSong_ && heard_.load() != asked_; }

void MusicStream::Ask(std::shared_ptr<const Song> song) {
    askedSong_ = song != nullptr;
    // The mix falls silent at once, whatever the music thread is doing; the thread then
    // drops what it was doing, and finds the new request.
    wanted_.store(++asked_);
    {
        const std::lock_guard lock(mutex_);
        request_ = {asked_, std::move(song)};
    }
    wake_.notify_one();
}

// On the sound thread, into a mix that SDL_mixer has made silent before.
void MusicStream::Mix(void* self, std::uint8_t* stream, int bytes) {
    auto& music = *static_cast<MusicStream*>(self);
    const std::uint32_t held = music.held_.load();
    if (held != music.wanted_.load()) return;
    music.ring_.SkipTo(music.heldFrom_.load());
    // The music thread may have moved on to a newer request in the meantime.
    if (music.held_.load() != held) return;
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * SampleRing::Channels);
    const std::size_t got = music.ring_.Read(reinterpret_cast<std::int16_t*>(stream), frames);
    const std::size_t left = music.ring_.Held();
    if (got < frames && music.complete_.load() == held && left == 0) music.heard_.store(held);
    // A device that plays faster than real time (SDL's disk driver, say) must not wait
    // for the music thread's estimate. Once a refill: no lock is taken, and a wakeup
    // lost in a race only leaves the thread to its estimate.
    if (left < RingFrames / 2 && !music.hungry_.load()) {
        music.hungry_.store(true);
        music.wake_.notify_one();
    }
}

void MusicStream::Run() {
    pthread_setname_np(pthread_self(), "QuorvaneMusic");
    // The game's steps and the mix come first; this thread has seconds in hand.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Niceness);
    std::uint32_t handled = 0;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || request_.number != handled; });
            if (quit_) return;
            request = request_;
        }
        handled = request.number;
        // From here on the ring is this request's: the mix skips what lies before.
        heldFrom_.store(ring_.WritePosition());
        held_.store(request.number);
        if (request.song) Stream(request);
        if (!Outdated(request)) complete_.store(request.number);
    }
}

bool MusicStream::DeviceOpen(const Request& request) {
    // The device may still be opening (a slow sound server): the song waits for it,
    // and a newer request or the end of the program does not.
    while (!audio_.WaitUntilOpened(std::chrono::milliseconds(100))) {
        if (Outdated(request)) return false;
        if (audio_.OpeningEnded()) {
            // No device: the song is over as soon as it starts.
            heard_.store(request.number);
            return false;
        }
    }
    if (!hooked_) {
        Mix_HookMusic(Mix, this);
        hooked_ = true;
    }
    return true;
}

void MusicStream::Stream(const Request& request) {
    if (!DeviceOpen(request)) return;
    const Song& song = *request.song;
    const std::optional<SongKey> key = KeyOf(song);
    if (!key) return;
    audio_.SetCurrentSong(song.path);
    SongSource source(cache_, song, *key, *audio_.SoundFont(),
                      [&](const std::string& line) { audio_.Report(song.path, line); });
    std::vector<std::int16_t> block;
    bool more = true;
    while (!Outdated(request)) {
        if (more && ring_.Room() >= song_file::BlockFrames) {
            more = source.Next(block);
            if (more) ring_.Write(block.data(), block.size() / SampleRing::Channels);
            continue;
        }
        if (source.Ahead()) continue;
        if (!more) return;
        // Asleep until the mix has emptied half the ring.
        hungry_.store(false);
        const std::size_t held = ring_.Held();
        const std::size_t beyondHalf = held > RingFrames / 2 ? held - RingFrames / 2 : 0;
        WaitFor(request, std::chrono::nanoseconds(std::int64_t(beyondHalf) * 1'000'000'000 / song_file::Rate) + 1ms);
    }
}

std::optional<SongKey> MusicStream::KeyOf(const Song& song) {
    if (!soundFont_) soundFont_ = FileDigest(*audio_.SoundFont());
    if (!soundFont_) {
        audio_.Report(*audio_.SoundFont(), "the SoundFont " + *audio_.SoundFont() + " cannot be read; the music is silent.");
        return std::nullopt;
    }
    return MakeSongKey(song.bytes, *soundFont_, SongSynth::Identity());
}

void MusicStream::WaitFor(const Request& request, std::chrono::nanoseconds time) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, time, [&] { return Outdated(request) || hungry_.load(); });
}

bool MusicStream::Outdated(const Request& request) const { return quit_ || wanted_.load() != request.number; }

}  // namespace quorvane
