// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include "sound/limiter.h"
#include "sound/sound_font.h"

namespace quorvane {
namespace {

// On a machine with no sound card ALSA prints every failed probe on standard error by
// itself, eight lines or more; the game says it once, below.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Runs on the sound thread, on the finished mix, before it goes to the device.
void Limit(int, void* stream, int bytes, void* limiter) {
    static_cast<Limiter*>(limiter)->Process(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2,
                                            SdlAudio::OutputChannels);
}

constexpr int FluidLevels[] = {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG};

int RunFunction(void* function) {
    const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(function));
    (*run)();
    return 0;
}

// A thread of SDL's own rather than a std::thread: SDL lets go of what it keeps for a
// thread that calls it (its error text) only when the thread is one it made.
SDL_Thread* StartThread(const char* name, std::function<void()> run) {
    auto function = std::make_unique<std::function<void()>>(std::move(run));
    SDL_Thread* thread = SDL_CreateThread(RunFunction, name, function.get());
    if (thread == nullptr) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    function.release();
    return thread;
}

}  // namespace

// Once the opening thread has started, this is all it touches, and so is the closing
// thread: either may be left waiting for a hung sound server when the program ends.
struct SdlAudio::Device {
    std::mutex mutex;
    std::condition_variable change;
    std::atomic<bool> ready{false};
    bool firstDone = false;  // what was to run before the opening, which never waits for a server
    bool openingEnded = false;
    bool started = false;   // SDL's audio, by the opening
    bool quitting = false;  // the closing is past the device, quitting SDL's audio
    bool closed = false;
    bool leftBehind = false;  // the program went on without the closing
    Limiter limiter{Headroom, Ceiling, Frequency, ReleaseMs};

    void Start(const std::function<void()>& first, bool songsHeard);
    void Close();
    // False when the closing has not ended within `patience`; it is then left behind.
    bool WaitUntilClosed(std::chrono::milliseconds patience);
};

SdlAudio::SdlAudio(std::function<void()> first) : device_(std::make_shared<Device>()) {
    // SDL's event subsystem comes with its audio and would otherwise catch Ctrl-C and
    // turn it into an event that this program never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quorvane");

    snd_lib_error_set_handler(QuietAlsa);
    for (const int level : FluidLevels) fluid_set_log_function(level, FluidMessage, this);
    SDL_LogGetOutputFunction(&previousSdlOutput_, &previousSdlData_);
    SDL_LogSetOutputFunction(SdlMessage, this);

    soundFont_ = FindSoundFont();
    const bool songsHeard = soundFont_.has_value();
    opener_ = StartThread("QuorvaneOpen", [device = device_, first = std::move(first), songsHeard] {
        device->Start(first, songsHeard);
    });
}

void SdlAudio::Device::Start(const std::function<void()>& first, bool songsHeard) {
    if (first) first();
    {
        const std::lock_guard lock(mutex);
        firstDone = true;
    }
    change.notify_all();
    bool open = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        started = true;
        // No format changes allowed: SDL converts for the device, and the mixer always
        // works in the one format above.
        open = Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, OutputChannels, 1024, nullptr, 0) == 0;
    }
    if (open) {
        Mix_AllocateChannels(MixChannels);
        Mix_MasterVolume(EffectVolume);
        Mix_RegisterEffect(MIX_CHANNEL_POST, Limit, nullptr, &limiter);
        if (!songsHeard) {
            std::fprintf(stderr,
                         "Quorvane: no General MIDI SoundFont was found, so the music is silent; install the "
                         "package %s to hear it.\n",
                         SoundFontPackage);
        }
    } else {
        std::fprintf(stderr, "Quorvane: the sound device could not be opened (%s); playing without sound.\n",
                     SDL_GetError());
    }
    {
        const std::lock_guard lock(mutex);
        ready = open;
        openingEnded = true;
    }
    change.notify_all();
}

void SdlAudio::Device::Close() {
    std::unique_lock lock(mutex);
    // A hung server may keep the opening, and with it this thread, waiting for good.
    change.wait(lock, [this] { return openingEnded; });
    const bool wasOpen = ready.exchange(false);
    lock.unlock();
    // Waits for SDL's sound thread, which waits for the server.
    if (wasOpen) Mix_CloseAudio();
    lock.lock();
    // Left behind, SDL is the program's to quit as it ends, not this thread's.
    if (leftBehind) return;
    quitting = true;
    lock.unlock();
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lock.lock();
    closed = true;
    change.notify_all();
}

bool SdlAudio::Device::WaitUntilClosed(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex);
    if (change.wait_for(lock, patience, [this] { return closed; })) return true;
    // Once past the device, SDL only lets go of what it holds: that ends.
    if (quitting) {
        change.wait(lock, [this] { return closed; });
        return true;
    }
    leftBehind = true;
    return false;
}

bool SdlAudio::Ready() const { return device_->ready.load(); }

bool SdlAudio::OpeningEnded() const {
    const std::lock_guard lock(device_->mutex);
    return device_->openingEnded;
}

bool SdlAudio::WaitUntilOpened(std::chrono::milliseconds patience) const {
    std::unique_lock lock(device_->mutex);
    device_->change.wait_for(lock, patience, [this] { return device_->openingEnded; });
    return device_->ready;
}

SdlAudio::~SdlAudio() {
    {
        // What runs first belongs to the program, which must not end under it.
        std::unique_lock lock(device_->mutex);
        device_->change.wait(lock, [this] { return device_->firstDone; });
    }
    SDL_Thread* closer = StartThread("QuorvaneClose", [device = device_] { device->Close(); });
    if (device_->WaitUntilClosed(ClosePatience)) {
        SDL_WaitThread(closer, nullptr);
        SDL_WaitThread(opener_, nullptr);
    } else {
        SDL_DetachThread(closer);
        SDL_DetachThread(opener_);
    }
    // Nothing may call back into this object once it is gone.
    for (const int level : FluidLevels) fluid_set_log_function(level, nullptr, nullptr);
    SDL_LogSetOutputFunction(previousSdlOutput_, previousSdlData_);
}

void SdlAudio::Report(const std::string& file, const std::string& line) {
    const std::lock_guard lock(mutex_);
    if (!reported_.insert(file).second) return;
    // A file's name may hold anything; the line stays one line.
    std::string shown = line;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    std::fprintf(stderr, "Quorvane: %s\n", shown.c_str());
}

void SdlAudio::SetCurrentSong(const std::string& file) {
    const std::lock_guard lock(mutex_);
    currentSong_ = file;
}

// FluidSynth's errors are about the song it is reading or playing; its warnings and
// notes are for its own developers.
void SdlAudio::FluidMessage(int level, const char* message, void* self) {
    if (level != FLUID_PANIC && level != FLUID_ERR) return;
    auto& audio = *static_cast<SdlAudio*>(self);
    std::string song;
    {
        const std::lock_guard lock(audio.mutex_);
        song = audio.currentSong_;
    }
    audio.Report(song, "the song " + song + " is damaged (" + message + "); it may sound wrong.");
}

// What SDL has to say, once for each thing said.
void SdlAudio::SdlMessage(void* self, int, SDL_LogPriority priority, const char* message) {
    if (priority < SDL_LOG_PRIORITY_WARN) return;
    static_cast<SdlAudio*>(self)->Report(std::string("SDL: ") + message, std::string("sound: ") + message);
}

}  // namespace quorvane
