// SPDX-License-Identifier: GPL-3.0-or-later
// Heard, not just called: SDL's "disk" driver writes what the device would play to a
// file of raw samples (signed 16-bit, stereo, 44.1 kHz), which is measured here.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "sound/media_device.h"
#include "sound/song_synth.h"
#include "sound/sound_effects.h"
#include "sound/sound_font.h"
#include "media_builders.h"
#include "temporary_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TemporaryFolder;
using testing::WriteFile;

constexpr double FullScale = 32768.0;

struct Output {
    std::vector<std::int16_t> samples;

    // Energy of everything played: the sum of the squares of the samples.
    double Energy() const {
        double sum = 0;
        for (const auto s : samples) sum += double(s) * s;
        return sum;
    }
    // Root mean square from the first to the last sample that is not silent, as a
    // share of full scale.
    double Rms() const {
        const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
        const auto last = std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; }).base();
        if (first >= last) return 0;
        return std::sqrt(Energy() / double(last - first)) / FullScale;
    }
};

class HeardTest : public ::testing::Test {
protected:
    // Opens the sound device on the disk driver, does `act`, lets it sound for
    // `duration` (or until the effects end, when zero), and returns what was played.
    Output Render(const std::function<void(MediaDevice&, SoundEffects&)>& act, std::chrono::milliseconds duration) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            SdlAudio audio;
            EXPECT_TRUE(audio.WaitUntilOpened());
            MediaDevice device(audio);
            SoundEffects effects(audio);
            act(device, effects);
            if (duration.count() > 0) {
                std::this_thread::sleep_for(duration);
            } else {
                for (int i = 0; i < 100 && Mix_Playing(-1) > 0; ++i) std::this_thread::sleep_for(30ms);
                std::this_thread::sleep_for(100ms);
            }
        }
        const auto bytes = testing::ReadFile(file);
        Output out;
        out.samples.resize(bytes.size() / 2);
        std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * 2);
        fs::remove(file);
        return out;
    }


    // Waits until the device has played something audible, however busy the machine.
    void WaitUntilHeard() const {
        for (int i = 0; i < 500; ++i) {
            const auto bytes = testing::ReadFile(file);
            for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
                if (bytes[at] != 0 || bytes[at + 1] != 0) return;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "nothing was heard in 10 s";
    }

    TemporaryFolder dir;
    const fs::path file = dir / "output.raw";
};

TEST_F(HeardTest, TwoSecondsOfTheFirstSongAreNotSilent) {
    const std::string song = testing::GameFile("music", "Music1.mid").string();
    const Output out = Render(
        [&](MediaDevice& device, SoundEffects&) {
            ASSERT_EQ(device.Send("Open \"" + song + "\" alias media"), "1");
            device.Send("play media");
        },
        2000ms);
    // At least a second of stereo was measured, however busy the machine.
    EXPECT_GE(out.samples.size(), std::size_t{2 * 44100});
    EXPECT_GT(out.Rms(), 0.01) << song;
}

TEST_F(HeardTest, EachOfTheGamesEffectsIsHeard) {
    for (const char* name : {"explode.wav", "bang.wav"}) {
        const std::string effect = testing::GameFile("sounds", name).string();
        const Output out = Render([&](MediaDevice&, SoundEffects& effects) { effects.Play(effect); }, 0ms);
        EXPECT_GT(out.Rms(), 0.01) << effect;
    }
}

// Quiet tones, so that the sum stays well under the limiter's ceiling: the game's own
// effects together reach it, and the limiter then holds the sum down.
TEST_F(HeardTest, TwoEffectsAtOnceAreMixedNotCut) {
    const std::string low = (dir / "low.wav").string();
    const std::string high = (dir / "high.wav").string();
    WriteFile(low, testing::ToneWav(330, 0.5, 0.1));
    WriteFile(high, testing::ToneWav(880, 0.15, 0.1));
    auto play = [](std::vector<std::string> paths) {
        return [paths](MediaDevice&, SoundEffects& effects) {
            for (const auto& path : paths) effects.Play(path);
        };
    };
    const Output one = Render(play({low}), 0ms);
    const Output other = Render(play({high}), 0ms);
    const Output both = Render(play({low, high}), 0ms);
    // Both effects' energy is there, not just the louder one's.
    const double louder = std::max(one.Energy(), other.Energy());
    const double softer = std::min(one.Energy(), other.Energy());
    EXPECT_GT(both.Energy(), louder + softer / 2);
}

TEST_F(HeardTest, TheSameEffectTwiceAtOnceIsLouder) {
    const std::string tone = (dir / "tone.wav").string();
    WriteFile(tone, testing::ToneWav(440, 0.3, 0.25));
    const Output once = Render([&](MediaDevice&, SoundEffects& effects) { effects.Play(tone); }, 0ms);
    const Output twice = Render(
        [&](MediaDevice&, SoundEffects& effects) {
            effects.Play(tone);
            effects.Play(tone);
        },
        0ms);
    // Started in the same step the two copies line up: twice the amplitude, four
    // times the energy. One cutting the other would leave it unchanged.
    EXPECT_GT(twice.Energy(), 3.0 * once.Energy());
}

TEST_F(HeardTest, MissingAndCorruptEffectsAreSilence) {
    WriteFile(dir / "corrupt.wav", {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E', 'f', 'm', 't'});
    const Output out = Render(
        [&](MediaDevice&, SoundEffects& effects) {
            effects.Play((dir / "missing.wav").string());
            effects.Play((dir / "corrupt.wav").string());
        },
        300ms);
    EXPECT_FALSE(out.samples.empty()) << "the device ran";
    EXPECT_EQ(out.Energy(), 0.0);
}

// What the mix makes of a song alone: the synthesiser's frames times the limiter's
// make-up gain, which never has to hold the music back.
std::vector<std::int16_t> AsMixed(const std::string& song, std::size_t frames) {
    const auto bytes = testing::ReadFile(song);
    SongSynth synth(*FindSoundFont(), bytes);
    std::vector<std::int16_t> samples(frames * 2);
    samples.resize(synth.Render(samples.data(), frames) * 2);
    for (auto& s : samples) s = static_cast<std::int16_t>(s * SdlAudio::Headroom);
    return samples;
}

TEST_F(HeardTest, ASongChangeIsHeardFromTheNewSongsStartWithNothingOfTheOldAfterIt) {
    const std::string first = testing::GameFile("music", "Music1.mid").string();
    const std::string second = testing::GameFile("music", "Music2.mid").string();
    // The second song from its first sound on, for a second.
    std::vector<std::int16_t> expected = AsMixed(second, 4 * 44100);
    expected.erase(expected.begin(), std::find_if(expected.begin(), expected.end(), [](auto s) { return s != 0; }));
    expected.resize(2 * 44100);
    for (const auto after : {0ms, 400ms}) {
        const Output out = Render(
            [&](MediaDevice& device, SoundEffects&) {
                device.Send("Open \"" + first + "\" alias media");
                device.Send("play media");
                // Played for a while: from its first sound, which a busy machine delays.
                if (after > 0ms) WaitUntilHeard();
                std::this_thread::sleep_for(after);
                device.Send("close all");
                device.Send("Open \"" + second + "\" alias media");
                device.Send("play media");
            },
            after + 2500ms);
        const auto found = std::search(out.samples.begin(), out.samples.end(), expected.begin(), expected.end());
        EXPECT_NE(found, out.samples.end()) << "after " << after.count() << " ms: the second song is not heard whole";
        if (after == 0ms) {
            // Nothing before it but silence: the first song was never heard.
            EXPECT_TRUE(std::all_of(out.samples.begin(), found, [](auto s) { return s == 0; }));
        } else {
            // A quarter of a second of stereo, at the least.
            EXPECT_GT(std::count_if(out.samples.begin(), found, [](auto s) { return s != 0; }), 22050)
                << "the first song played until the change";
        }
    }
}

}  // namespace
}  // namespace quorvane
