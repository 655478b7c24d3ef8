// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/song_key.h"

#include <xxhash.h>

#include <fstream>
#include <memory>
#include <vector>

namespace quorvane {
namespace {

struct StateDeleter {
    // Frees the XXH3 state when its Hasher is destroyed.
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

class Hasher {
public:
    Hasher() : state_(XXH3_createState()) {
        // A state that cannot be allocated is reported as bad_alloc, so no call below ever gets a
        // null state.
        if (!state_) throw std::bad_alloc();
        XXH3_128bits_reset(state_.get());
    }
    void Add(const void* bytes, std::size_t size) { XXH3_128bits_update(state_.get(), bytes, size); }
    // Each part led by its length, so that no two ways of cutting the same bytes agree.
    void AddPart(const void* bytes, std::size_t size) {
        const std::uint64_t length = size;
        // The length is hashed in the machine's own byte order. It keeps "ab" then "c" apart from
        // "a" then "bc", since their lengths are 2, 1 and 1, 2.
        Add(&length, sizeof length);
        Add(bytes, size);
    }
    Digest Result() const {
        XXH128_canonical_t canonical;
        // The canonical form has a fixed, big-endian byte order, so a digest and its Hex name are
        // the same on every machine. Taking the digest leaves the state untouched.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_.get()));
        Digest digest;
        std::copy(std::begin(canonical.digest), std::end(canonical.digest), digest.bytes.begin());
        return digest;
    }

private:
    std::unique_ptr<XXH3_state_t, StateDeleter> state_;
};

}  // namespace

std::optional<Digest> FileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Hasher hasher;
    std::vector<char> buffer(std::size_t{1} << 20);
    // A last, short read sets failbit but leaves gcount at the bytes it got, so those are still
    // hashed. The loop ends on the read that yields nothing.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        hasher.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    // Reaching the end of the file sets only eof and fail; bad marks a real read error.
    if (in.bad()) return std::nullopt;
    return hasher.Result();
}

SongKey MakeSongKey(std::span<const std::uint8_t> song, const Digest& soundFont, std::string_view synthIdentity) {
    Hasher hasher;
    // The synthesiser identity goes first, then the SoundFont's digest, then the song's bytes. A
    // change in any one of them gives a new key.
    hasher.AddPart(synthIdentity.data(), synthIdentity.size());
    hasher.AddPart(soundFont.bytes.data(), soundFont.bytes.size());
    hasher.AddPart(song.data(), song.size());
    return hasher.Result();
}

}  // namespace quorvane
