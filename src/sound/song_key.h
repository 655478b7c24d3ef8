// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key under which a song's rendering is kept: it changes with any byte of the song
// or of the SoundFont, and with the synthesiser's version and settings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sound/song_file.h"

namespace quorvane {

// The hash of a whole file, read in pieces; none when it cannot be read.
std::optional<Digest> FileDigest(const std::string& path);

SongKey MakeSongKey(std::span<const std::uint8_t> song, const Digest& soundFont, std::string_view synthIdentity);

}  // namespace quorvane
