// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/media_device.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sound/sound_effects.h"
#include "sound/sound_font.h"
#include "media_builders.h"
#include "temporary_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;
using testing::WriteFile;

// Builds the only open command the device accepts: the capitalised verb, the path inside double
// quotes with nothing escaped, then "alias media". The path goes in exactly as given, which the
// quoted-path cases below rely on.
std::string Open(const std::string& path) { return "Open \"" + path + "\" alias media"; }

// A failure reply: text that a caller reading a device number or a length reads as
// no number.
bool IsError(const std::string& reply) {
    // An empty reply counts as success, and so does a reply that starts with a digit, such as "1"
    // or "2000". Only a reply whose first character is a letter is a failure. The cast to unsigned
    // char keeps isalpha defined for bytes above 127.
    return !reply.empty() && std::isalpha(static_cast<unsigned char>(reply[0]));
}

// The sound device for these tests: SDL's "dummy" driver, which plays into nothing.
struct DummyDriver {
    // This replaces any SDL_AUDIODRIVER value that is already set.
    DummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

class MediaDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT failure in SetUp stops gtest from running the test body, so every case starts
        // with an opened device.
        ASSERT_TRUE(audio.WaitUntilOpened());
        WriteFile(song, testing::TestSong(4));   // 2000 ms
        WriteFile(other, testing::TestSong(6));  // 3000 ms
    }

    // Members are built in declaration order and destroyed in reverse. The driver setting comes
    // before the audio, and the audio before the device that takes it. dir comes before song and
    // other, whose initialisers use it.
    DummyDriver driver;
    SdlAudio audio;
    MediaDevice device{audio};
    TemporaryFolder dir;
    const std::string song = (dir / "song.mid").string();
    const std::string other = (dir / "other.mid").string();
};

// A marker, not a real reply. When Converse expects it, it only checks that the actual reply
// starts with a letter, so the wording of a failure is never compared.
constexpr const char* Error = "<error>";

struct Exchange {
    std::string command;
    std::string reply;  // or Error
};

// Sends every command on the same device, so state carries from one exchange to the next. EXPECT
// does not stop the loop, so the commands after a mismatch still run.
void Converse(MediaDevice& device, const std::vector<Exchange>& exchanges, const std::string& name) {
    for (const Exchange& e : exchanges) {
        const std::string reply = device.Send(e.command);
        if (e.reply == Error) {
            EXPECT_TRUE(IsError(reply)) << name << ": \"" << e.command << "\" replied \"" << reply << "\"";
        } else {
            EXPECT_EQ(reply, e.reply) << name << ": \"" << e.command << "\"";
        }
    }
}

TEST_F(MediaDeviceTest, RepliesToEachCommandInAndOutOfOrder) {
    // Each case is one conversation. "nothing open" shows that close all succeeds even twice in a
    // row. "only the five commands" shows that commands are matched as whole strings: a lower-case
    // verb, another alias, an unquoted path, a trailing space and extra words all fail.
    const std::pair<const char*, std::vector<Exchange>> cases[] = {
        {"a song change",
         {{"close all", ""},
          {Open(song), "1"},
          {"set media time format milliseconds", ""},
          {"status media length", "2000"},
          {"play media", ""},
          {"close all", ""},
          {Open(other), "1"},
          {"status media length", "3000"},
          {"close all", ""}}},
        {"nothing open",
         {{"play media", Error},
          {"status media length", Error},
          {"set media time format milliseconds", Error},
          {"close all", ""},
          {"close all", ""}}},
        {"a second open keeps the first file",
         {{Open(song), "1"},
          {"play media", ""},
          {Open(other), Error},
          {"status media length", "2000"},
          {"close all", ""}}},
        {"after a close nothing is open",
         {{Open(song), "1"}, {"close all", ""}, {"status media length", Error}, {"play media", Error}}},
        {"only the five commands",
         {{"open \"" + song + "\" alias media", Error},
          {"Open \"" + song + "\" alias tune", Error},
          {"Open " + song + " alias media", Error},
          {"Open \"" + song + "\"", Error},
          {"status media length", Error},
          {"", Error},
          {"close media", Error},
          {"close all ", Error},
          {"play media wait", Error},
          {"status media position", Error}}},
    };
    // close all runs after every case, so a case that leaves a file open cannot change the replies
    // of the next one.
    for (const auto& [name, exchanges] : cases) {
        Converse(device, exchanges, name);
        device.Send("close all");
    }
}

TEST_F(MediaDeviceTest, FilesThatAreNoSongFailToOpen) {
    std::vector<std::uint8_t> noise(2000);
    // A fixed seed makes the noise file the same on every run.
    std::srand(3);
    for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
    // Each bad file fails in a different way: missing, empty, random bytes, a WAV under a .mid
    // name, a header id followed by too little, and a folder.
    WriteFile(dir / "empty.mid", {});
    WriteFile(dir / "noise.mid", noise);
    WriteFile(dir / "tone.mid", testing::ToneWav(440, 0.1, 0.5));
    WriteFile(dir / "header.mid", {'M', 'T', 'h', 'd', 0, 0});
    fs::create_directory(dir / "folder.mid");
    for (const char* name : {"missing.mid", "empty.mid", "noise.mid", "tone.mid", "header.mid", "folder.mid"}) {
        // After a failed open nothing counts as open, so status and play must fail as well.
        Converse(device, {{Open((dir / name).string()), Error}, {"status media length", Error}, {"play media", Error}},
                 name);
    }
    // A good song still opens after six failed opens, so a failure does not leave the device
    // stuck.
    Converse(device, {{Open(song), "1"}}, "a good song after the bad ones");
}

TEST_F(MediaDeviceTest, ReadsTheQuotedPathWhole) {
    fs::create_directory(dir / "my songs");
    WriteFile(dir / "my songs" / "first song.mid", testing::TestSong(4));
    WriteFile(dir / "say \"hi\".mid", testing::TestSong(6));
    // Spaces and double quotes inside a path belong to the file name. A path that ends in a quote
    // and command words therefore names a file that does not exist. A NUL inside the path must not
    // cut it short to the real song.
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "my songs" / "first song.mid").string(), "2000"},
        {(dir / "say \"hi\".mid").string(), "3000"},
        {song + "\" alias media", Error},  // not song.mid followed by command words
        {song + "\" alias media wait", Error},
        {song + std::string(1, '\0') + ".txt", Error},
        {"", Error},
    };
    for (const auto& [path, length] : cases) {
        // A path that is expected to fail makes both the open and the status fail. Otherwise the
        // open replies 1 and status gives the length.
        const std::string opened = length == Error ? Error : "1";
        Converse(device, {{Open(path), opened}, {"status media length", length}, {"close all", ""}}, path);
    }
}

TEST_F(MediaDeviceTest, LengthBeyond32BitsRepliesTheLargest) {
    using testing::Track;
    // The same longest-delta, slowest-tempo file as in the MIDI length test. Its length in ms does
    // not fit in 32 bits, and the device caps its reply at the largest signed 32-bit value.
    WriteFile(dir / "long.mid", testing::Smf(0, 1, {Track().Tempo(0, 0xFFFFFF).End(0x0FFFFFFF)}));
    Converse(device, {{Open((dir / "long.mid").string()), "1"}, {"status media length", "2147483647"}}, "long");
}

TEST_F(MediaDeviceTest, PlayStartsTheSongOnceAndReturns) {
    WriteFile(dir / "short.mid", testing::TestSong(1));  // 500 ms
    Converse(device, {{Open((dir / "short.mid").string()), "1"}, {"play media", ""}}, "short");
    EXPECT_TRUE(device.SongPlaying());
    // The synthesizer lets the last notes ring out for a few seconds after the end.
    for (int i = 0; i < 200 && device.SongPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(device.SongPlaying()) << "the song should stop at its end, not loop";
    // Play on an ended song starts it again without opening the file a second time.
    device.Send("play media");
    EXPECT_TRUE(device.SongPlaying()) << "a song that has ended plays again";
    device.Send("close all");
    EXPECT_FALSE(device.SongPlaying());
}

// Effects on the dummy driver: what plays is seen in SDL_mixer's channels.
class SoundEffectsTest : public MediaDeviceTest {
protected:
    // Built after the base members, so it shares the device's already opened SdlAudio.
    SoundEffects effects{audio};
};

TEST_F(SoundEffectsTest, EffectsStartedTogetherEachGetAChannel) {
    const std::string tone = (dir / "tone.wav").string();
    WriteFile(tone, testing::ToneWav(440, 5.0, 0.3));
    const std::pair<int, int> cases[] = {
        {1, 1}, {2, 2}, {20, 20}, {SoundEffects::MaxChannels + 6, SoundEffects::MaxChannels}};
    for (const auto& [started, playing] : cases) {
        for (int i = 0; i < started; ++i) effects.Play(tone);
        EXPECT_EQ(Mix_Playing(-1), playing) << started << " started";
        // Stops every channel so that each case counts from zero.
        Mix_HaltChannel(-1);
    }
}

TEST_F(SoundEffectsTest, BadFilesAreSilenceAndGoodOnesAreKept) {
    const std::string tone = (dir / "tone.wav").string();
    WriteFile(tone, testing::ToneWav(440, 5.0, 0.3));
    // Starts like a WAV file but is not a playable one.
    WriteFile(dir / "noise.wav", {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E', 1, 2, 3});
    WriteFile(dir / "empty.wav", {});
    for (const char* name : {"missing.wav", "noise.wav", "empty.wav"}) effects.Play((dir / name).string());
    effects.Play(tone + std::string(1, '\0') + "x");
    effects.Play("");
    // No bad path, whether missing, undecodable, cut at a NUL or empty, starts a channel.
    EXPECT_EQ(Mix_Playing(-1), 0);

    effects.Play(tone);
    // The file is removed between the two plays, so the second channel can only come from the
    // decoded copy kept after the first play.
    fs::remove(tone);
    effects.Play(tone);
    EXPECT_EQ(Mix_Playing(-1), 2) << "a decoded effect is kept after its first use";
}

TEST(NoSoundDevice, AnswersInSilenceAndSaysEachProblemInOneLine) {
    TemporaryFolder dir;
    const std::string song = (dir / "song.mid").string();
    WriteFile(song, testing::TestSong(4));
    WriteFile(dir / "tone.wav", testing::ToneWav(440, 0.2, 0.3));

    // No such driver; and ALSA with no such card, which ALSA itself would report at length.
    const std::pair<const char*, const char*> drivers[] = {{"quorvane-no-such-driver", ""},
                                                           {"alsa", "hw:97"}};
    for (const auto& [driver, card] : drivers) {
        // AUDIODEV is emptied for the first driver and unset after the loop.
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("AUDIODEV", card, 1);
        ::testing::internal::CaptureStderr();
        {
            // The inner block destroys effects, device and audio before stderr is read, so
            // anything they print while closing is counted too.
            SdlAudio audio;
            MediaDevice device(audio);
            SoundEffects effects(audio);
            // Even without a device, the media device answers as if it played and reports the
            // song's real length. Only the missing file fails.
            EXPECT_FALSE(audio.WaitUntilOpened()) << driver;
            Converse(device,
                {{"close all", ""},
                 {Open(song), "1"},
                 {"set media time format milliseconds", ""},
                 {"status media length", "2000"},
                 {"play media", ""},
                 {"close all", ""},
                 {Open((dir / "missing.mid").string()), Error}},
                driver);
            // Playing an effect twice with no device must add no line to stderr.
            effects.Play((dir / "tone.wav").string());
            effects.Play((dir / "tone.wav").string());
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        // One line for the device, and one for the song that is not there.
        EXPECT_NE(said.find("the sound device could not be opened"), std::string::npos) << driver << ": " << said;
        EXPECT_NE(said.find("missing.mid cannot be played (not found)"), std::string::npos) << driver << ": " << said;
        // Exactly two newlines: one for the device, however long the driver's own error is, and
        // one for the missing song. The effects add none.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << driver << ": " << said;
    }
    unsetenv("AUDIODEV");
}

// Reads this process's resident set size in kilobytes from the proc status file, or returns -1
// when there is no VmRSS line. stol skips the spaces after the colon and stops at the unit.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

// Files under the game's own names that are not what their names say: each is silence
// or a failed open, named once on standard error, and none of them is read into memory.
TEST(HostileMedia, IsSilenceOrAFailedOpenAndSaidOnceForEachFile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TemporaryFolder dir;
    using testing::Track;
    const std::vector<std::string> effectFiles = {"explode.wav", "bang.wav", "long.wav"};
    const std::vector<std::string> songFiles = {"Music1.mid", "Music2.mid", "Music3.mid"};
    // A MIDI file that describes hours of sound, a text, and eleven seconds of a real tone.
    WriteFile(dir / "explode.wav", testing::Smf(0, 1, {Track().Tempo(0, 0xFFFFFF).Note(0, 1100).End()}));
    WriteFile(dir / "bang.wav", {'b', 'a', 'n', 'g', '\n'});
    WriteFile(dir / "long.wav", testing::ToneWav(440, 11, 0.3, 8000));
    // An empty song, one of 2 GB (sparse, so it takes no room on the disk), and text.
    WriteFile(dir / "Music1.mid", {});
    WriteFile(dir / "Music2.mid", {});
    // Extends the empty file to 2 << 30 bytes, that is 2 GiB.
    fs::resize_file(dir / "Music2.mid", std::uintmax_t{2} << 30);
    WriteFile(dir / "Music3.mid", {'M', 'T', 'h', 'd', ' ', 't', 'e', 'x', 't'});

    ::testing::internal::CaptureStderr();
    long growth = 0;
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.WaitUntilOpened());
        MediaDevice device(audio);
        SoundEffects effects(audio);
        // Measured after the device and effects are built, so only what the three rounds add is
        // counted.
        const long before = ResidentKilobytes();
        // The same files in three rounds: each problem must be reported on the first round only,
        // which the once-per-file count below checks.
        for (int round = 0; round < 3; ++round) {
            for (const std::string& name : effectFiles) effects.Play((dir / name).string());
            for (const std::string& name : songFiles) {
                EXPECT_TRUE(IsError(device.Send(Open((dir / name).string())))) << name;
                device.Send("close all");
            }
        }
        // No channel is playing afterwards, not even one for the file holding a real tone.
        EXPECT_EQ(Mix_Playing(-1), 0);
        growth = ResidentKilobytes() - before;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The limit is in kilobytes, like ResidentKilobytes, so it is 20 MiB.
    EXPECT_LT(growth, 20 * 1024) << "kB";
    for (const auto& names : {effectFiles, songFiles})
        for (const std::string& name : names) {
            std::size_t lines = 0;
            // Counts every occurrence of the name, starting each search one byte past the previous
            // match.
            for (std::size_t at = said.find(name); at != std::string::npos; at = said.find(name, at + 1)) ++lines;
            EXPECT_EQ(lines, 1u) << name << " in:\n" << said;
        }
    // Six newlines in all, one per file, so no message runs over more than one line and nothing
    // else is printed.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
}

TEST(SoundFont, TheFirstReadableFileOfTheList) {
    TemporaryFolder dir;
    // These files hold only the four-byte RIFF id, so the lookup is expected to accept a file it
    // can read without judging its content.
    WriteFile(dir / "font.sf2", {'R', 'I', 'F', 'F'});
    WriteFile(dir / "later.sf2", {'R', 'I', 'F', 'F'});
    fs::create_directory(dir / "folder.sf2");
    const std::string missing = (dir / "missing.sf2").string(), folder = (dir / "folder.sf2").string(),
                      font = (dir / "font.sf2").string(), later = (dir / "later.sf2").string();
    const std::vector<const char*> list = {missing.c_str(), folder.c_str(), font.c_str(), later.c_str()};
    // The missing file and the folder are passed over. font is the first readable entry, so later
    // is never reached.
    EXPECT_EQ(FindSoundFont(list), font);
    // With only the missing file and the folder in the list, nothing is found.
    EXPECT_EQ(FindSoundFont(std::span(list).first(2)), std::nullopt);
}

}  // namespace
}  // namespace quorvane
