// SPDX-License-Identifier: GPL-3.0-or-later
// The mix as the player hears it: a song with the effects of busy play over it,
// rendered through SDL's disk driver faster than real time and measured sample by sample.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "sound/song_synth.h"
#include "sound/sound_effects.h"
#include "sound/sound_font.h"
#include "media_builders.h"
#include "temporary_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int Rate = SdlAudio::Frequency;
constexpr int FullScale = 32767;

// A cue: at `ms` of the song, these effects start together (in one game step).
struct Cue {
    int ms;
    std::vector<const char*> effects;
};

// A minute of busy play at a high level: a kill every 700 ms, a keyboard hit every
// 450 ms from the tenth second, and what one step can bring at once: two monsters hit
// by one bolt, a kill and a hit, two keyboards arriving together. The last seconds
// are a death: a hit every step or two, twenty in all.
std::vector<Cue> BusyMinute() {
    std::vector<Cue> cues;
    for (int ms = 500; ms < 55000; ms += 700) cues.push_back({ms, {"explode.wav"}});
    for (int ms = 10000; ms < 55000; ms += 450) cues.push_back({ms, {"bang.wav"}});
    for (int ms = 3000; ms < 55000; ms += 3000) cues.push_back({ms + 120, {"explode.wav", "explode.wav"}});
    for (int ms = 4000; ms < 55000; ms += 4000) cues.push_back({ms + 240, {"explode.wav", "bang.wav"}});
    for (int ms = 12000; ms < 55000; ms += 5000) cues.push_back({ms + 360, {"bang.wav", "bang.wav"}});
    for (int i = 0; i < 20; ++i) cues.push_back({55000 + i * 125, {"bang.wav"}});
    std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.ms < b.ms; });
    return cues;
}

// An effect as it was started: its file, and the frame of the mix it starts at.
struct Started {
    std::string effect;
    std::size_t frame;
};

struct Measured {
    std::vector<std::int16_t> samples;  // interleaved stereo
    std::vector<Started> started;

    long FullScaleSamples() const {
        return std::count_if(samples.begin(), samples.end(),
                             [](std::int16_t s) { return s >= FullScale || s <= -FullScale; });
    }
    // The most full-scale samples within any one second.
    long WorstSecond() const {
        long worst = 0;
        for (std::size_t start = 0; start < samples.size(); start += 2 * Rate) {
            const auto end = samples.begin() + static_cast<long>(std::min(samples.size(), start + 2 * Rate));
            worst =
                std::max<long>(worst, std::count_if(samples.begin() + static_cast<long>(start), end,
                                                    [](std::int16_t s) { return s >= FullScale || s <= -FullScale; }));
        }
        return worst;
    }
    double Peak() const {
        int peak = 0;
        for (const auto s : samples) peak = std::max(peak, std::abs(int{s}));
        return peak / 32768.0;
    }
    // RMS in dB below full scale, over the samples from `fromMs` on.
    double RmsDb(int fromMs = 0) const { return RmsDb(std::size_t(fromMs) * Rate / 1000, samples.size() / 2); }
    // The same over the frames from `first` up to, not including, `end`.
    double RmsDb(std::size_t first, std::size_t end) const {
        first = std::min(first, samples.size() / 2);
        end = std::clamp(end, first, samples.size() / 2);
        double sum = 0;
        for (std::size_t i = 2 * first; i < 2 * end; ++i) sum += double(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / double(std::max<std::size_t>(1, 2 * (end - first)))) / 32768.0;
        return 20 * std::log10(std::max(rms, 1e-9));
    }
};

// How many frames of the mix one of the game's effects lasts.
std::size_t EffectFrames(const std::string& effect) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(testing::GameFile("sounds", effect).c_str(), &wav, &buffer, &bytes) == nullptr) return 0;
    SDL_FreeWAV(buffer);
    const std::size_t frames = bytes / (SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels);
    return frames * Rate / std::size_t(wav.freq);
}

// The cues, started from the mixer's own thread once the device has mixed up to their
// time: each effect then starts at a frame known to the test (the first of the next
// mix), however far ahead of the test's thread the disk driver runs.
struct Cueing {
    SoundEffects* effects = nullptr;
    const std::vector<Cue>* cues = nullptr;
    std::atomic<bool> playing{false};  // the song is hooked into the mix
    std::atomic<long> frames{0};       // mixed since the device opened
    std::atomic<long> start{-1};       // the first frame of the song
    std::size_t next = 0;
    std::vector<Started> started;
};

void CueEffects(void* data, Uint8*, int bytes) {
    auto& c = *static_cast<Cueing*>(data);
    if (c.start < 0 && c.playing) c.start = c.frames.load();
    c.frames += bytes / (2 * SdlAudio::OutputChannels);
    if (c.start < 0) return;
    const long played = c.frames - c.start;
    for (; c.next < c.cues->size() && long((*c.cues)[c.next].ms) * Rate / 1000 <= played; ++c.next) {
        for (const char* effect : (*c.cues)[c.next].effects) {
            c.effects->Play(testing::GameFile("sounds", effect).string());
            c.started.push_back({effect, std::size_t(played)});
        }
    }
}

// The song as the game's synthesiser makes it, handed to the mix as the mix asks for
// it: the device never runs ahead of the song, however fast the disk driver plays.
// What the music thread hands over is the same, frame for frame (heard_test.cpp).
void MixSong(void* synth, Uint8* stream, int bytes) {
    static_cast<SongSynth*>(synth)->Render(reinterpret_cast<std::int16_t*>(stream),
                                           std::size_t(bytes) / (2 * SdlAudio::OutputChannels));
}

class MixTest : public ::testing::Test {
protected:
    // Plays `ms` of song number `song` with the cues' effects.
    // The disk driver runs at about ten times real time.
    Measured Render(int ms, const std::vector<Cue>& cues, int song = 1) {
        const fs::path file = dir / "mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        const std::optional<std::string> soundFont = FindSoundFont();
        EXPECT_TRUE(soundFont.has_value());
        SongSynth synth(soundFont.value_or(""),
                        testing::ReadFile(Game("music", "Music" + std::to_string(song) + ".mid")));
        EXPECT_TRUE(synth.Ready()) << "song " << song;
        Cueing cueing;
        cueing.cues = &cues;
        {
            SdlAudio audio;
            EXPECT_TRUE(audio.WaitUntilOpened());
            SoundEffects effects(audio);
            cueing.effects = &effects;
            // The post-mix callback sees every frame the device is given, so the file's
            // frames line up with its count.
            Mix_SetPostMix(CueEffects, &cueing);
            Mix_HookMusic(MixSong, &synth);
            cueing.playing = true;
            while (cueing.start < 0 || (cueing.frames - cueing.start) * 1000 / Rate < ms)
                std::this_thread::sleep_for(1ms);
            Mix_HookMusic(nullptr, nullptr);
            Mix_SetPostMix(nullptr, nullptr);
        }
        unsetenv("SDL_DISKAUDIODELAY");
        const auto bytes = testing::ReadFile(file);
        fs::remove(file);
        // Just the `ms` from the start, whatever the device played while it closed.
        const std::size_t first = std::min(bytes.size() / 2, std::size_t(cueing.start) * 2);
        const std::size_t count = std::min(bytes.size() / 2 - first, std::size_t(ms) * Rate / 1000 * 2);
        Measured out;
        out.samples.resize(count);
        std::memcpy(out.samples.data(), bytes.data() + first * 2, count * 2);
        out.started = std::move(cueing.started);
        return out;
    }

    static std::string Game(const std::string& folder, const std::string& name) {
        return testing::GameFile(folder, name).string();
    }

    test::TemporaryFolder dir;
};

TEST_F(MixTest, AMinuteOfBusyPlayNeverReachesFullScale) {
    const Measured mix = Render(60000, BusyMinute());
    std::cout << "busy minute: " << mix.FullScaleSamples() << " samples at full scale, at most "
              << mix.WorstSecond() << " in one second; peak " << mix.Peak() << "; RMS " << mix.RmsDb() << " dBFS\n";
    ASSERT_GE(mix.samples.size(), std::size_t{2 * Rate * 59});
    EXPECT_EQ(mix.FullScaleSamples(), 0);
}

// The effects are measured against the music below; the music itself stays where it
// was set, and under the limiter's ceiling by itself.
TEST_F(MixTest, TheMusicSitsNearMinus20DbfsBelowTheCeiling) {
    const Measured music = Render(30000, {});
    // From the second second on: the song's first notes are still coming in before.
    const double musicDb = music.RmsDb(2000);
    std::cout << "music alone: RMS " << musicDb << " dBFS, peak " << music.Peak() << "\n";
    EXPECT_NEAR(musicDb, -20.0, 2.0);
    EXPECT_LT(music.Peak(), SdlAudio::Ceiling);
}

// A kill or a hit is heard however loud the song is at that moment: over the effect's
// own length the mix is at least 6 dB louder than the music was in the half second
// before it, all through each of the four songs, and still never at full scale.
TEST_F(MixTest, EveryEffectStandsSixDbAboveTheMusicBeforeIt) {
    constexpr double Margin = 6;
    constexpr std::size_t HalfSecond = Rate / 2;
    // One effect every second and a half, the two in turn: the half second before each
    // holds the music alone.
    std::vector<Cue> cues;
    for (int ms = 2000; ms < 30000; ms += 1500)
        cues.push_back({ms, {cues.size() % 2 == 0 ? "explode.wav" : "bang.wav"}});
    struct Figures {
        double effect = 0, music = 0, least = 1000;
        int count = 0;
    };
    std::map<std::string, Figures> figures;
    for (int song = 1; song <= 4; ++song) {
        const Measured mix = Render(30000, cues, song);
        ASSERT_EQ(mix.started.size(), cues.size());
        EXPECT_EQ(mix.FullScaleSamples(), 0) << "song " << song;
        for (const Started& started : mix.started) {
            const double music = mix.RmsDb(started.frame - HalfSecond, started.frame);
            const double effect = mix.RmsDb(started.frame, started.frame + EffectFrames(started.effect));
            // Over silence any effect would pass: the song is playing here.
            EXPECT_GT(music, -35) << "no music before " << started.effect << " in song " << song;
            EXPECT_GE(effect - music, Margin)
                << started.effect << " at " << started.frame * 1000 / Rate << " ms of song " << song << ": " << effect
                << " dBFS over music at " << music << " dBFS";
            Figures& f = figures[started.effect];
            f.effect += effect;
            f.music += music;
            f.least = std::min(f.least, effect - music);
            ++f.count;
        }
    }
    for (const auto& [effect, f] : figures)
        std::cout << effect << ": " << f.effect / f.count << " dBFS RMS on average over " << f.music / f.count
                  << " dBFS of music before it; at least " << f.least << " dB above it\n";
}

}  // namespace
}  // namespace quorvane
