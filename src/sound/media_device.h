// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The string-command media device the media module talks to, on SDL_mixer: one
// Standard MIDI File at a time, under the alias "media".

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sound/music_stream.h"
#include "sound/sdl_audio.h"

namespace quorvane {

// Understands exactly these commands:
//   close all                            closes the open file, if any       reply ""
//   Open "<path>" alias media            opens a Standard MIDI File          reply "1"
//   set media time format milliseconds   (lengths are always milliseconds)   reply ""
//   play media                           starts the song once, returns       reply ""
//   status media length                  the song's length in milliseconds   reply "61250"
// Any failure, and any other command, replies a text starting with "error:", which
// never reads as a number. Everything between the quotes of the open command is the
// path, double quotes included, so a path can never add command words.
//
// Without a sound device (audio.Ready() false) the device still reads and checks the
// files and answers the same; it only plays nothing.
//
// A song is synthesised once and its rendering kept in `cacheFolder` (MusicStream);
// without one, each song is synthesised as it plays.
class MediaDevice {
public:
    // The longest song file accepted; real ones are a few kilobytes.
    static constexpr std::size_t MaxFileSize = std::size_t{2} << 20;

    explicit MediaDevice(SdlAudio& audio, std::optional<std::filesystem::path> cacheFolder = std::nullopt);
    ~MediaDevice();
    MediaDevice(const MediaDevice&) = delete;
    MediaDevice& operator=(const MediaDevice&) = delete;

    // Carries out one command and returns its reply. Never throws.
    std::string Send(const std::string& command) noexcept;

    // True while the song that was played last is still being heard.
    bool SongPlaying() const { return music_ && music_->Playing(); }

private:
    std::string Open(const std::string& path);
    std::string Play();
    void Close();

    SdlAudio& audio_;
    std::shared_ptr<const Song> song_;  // the open file; the music thread may still read it
    std::optional<MusicStream> music_;  // none when songs cannot be heard
};

}  // namespace quorvane
