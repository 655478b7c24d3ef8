// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/media_device.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "audio/media_commands.h"
#include "sound/media_file.h"
#include "sound/midi_length.h"

namespace quorvane {
namespace {


// Replies that do not read as numbers, for callers that test for a device number.
const std::string NotOpen = "error: no media is open";

}  // namespace

MediaDevice::MediaDevice(SdlAudio& audio, std::optional<std::filesystem::path> cacheFolder) : audio_(audio) {
    // Without a SoundFont the rotation carries on in silence, as it was told at start.
    if (audio.SongsHeard()) music_.emplace(audio, std::move(cacheFolder));
}

MediaDevice::~MediaDevice() { Close(); }

std::string MediaDevice::Send(const std::string& command) noexcept {
    try {
        if (command == CloseAllCommand) {
            Close();
            return {};
        }
        if (const auto path = OpenedPath(command)) return Open(*path);
        if (command == TimeFormatCommand) return song_ ? std::string() : NotOpen;
        if (command == PlayCommand) return song_ ? Play() : NotOpen;
        if (command == LengthCommand) {
            if (!song_) return NotOpen;
            // The caller reads the length into 32 bits; a longer song stays at the most.
            return std::to_string(std::min<std::int64_t>(song_->lengthMs, std::numeric_limits<std::int32_t>::max()));
        }
        return "error: unknown command";
    } catch (...) {
        // Out of memory, in practice; the game plays on in silence.
        return "error: the device failed";
    }
}

std::string MediaDevice::Open(const std::string& path) {
    if (song_) return "error: the alias media is already in use";
    auto song = std::make_shared<Song>();
    song->path = path;
    std::optional<std::string> problem = ReadMediaFile(path, MaxFileSize, song->bytes);
    std::optional<std::int64_t> length;
    if (!problem) length = MidiLengthMs(song->bytes);
    if (!problem && !length) problem = "not a Standard MIDI File";
    if (problem) {
        audio_.Report(path, "the song " + path + " cannot be played (" + *problem + "); it is skipped.");
        return "error: " + *problem;
    }
    song->lengthMs = *length;
    song_ = std::move(song);
    return "1";
}

std::string MediaDevice::Play() {
    // Playing on is not started over; a song that has ended starts from the beginning.
    if (music_ && !music_->Playing()) music_->Play(song_);
    return {};
}

void MediaDevice::Close() {
    if (!song_) return;
    if (music_) music_->Stop();
    song_.reset();
}

}  // namespace quorvane
