// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/song_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/user_folders.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The ending of every rendering's name. PathOf adds it to the key's digits, and IsRenderingName
// looks for it.
constexpr const char* Ending = ".song";

// The folder and the one above it, made for this user alone where they are missing.
bool MakeFolder(const fs::path& folder) {
    // The parent is made first, so a missing cache folder exists before the game's own folder is
    // made inside it. If a folder above the parent is missing, the first mkdir fails and so does
    // this call.
    for (const fs::path& each : {folder.parent_path(), folder}) {
        // A folder that is already there counts as made, and its mode is left as it is.
        if (::mkdir(each.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Only names that PathOf could give count here: 32 lowercase hex digits, as Digest::Hex writes
// them, then the ending, 37 characters in all. MakeRoom leaves any other file in the folder alone.
bool IsRenderingName(const std::string& name) {
    return name.size() == 32 + std::string_view(Ending).size() && name.ends_with(Ending) &&
           std::all_of(name.begin(), name.begin() + 32, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::optional<fs::path> UserCacheFolder() {
    const std::optional<std::string> home = XdgFolder("XDG_CACHE_HOME", ".cache");
    if (!home) return std::nullopt;
    return fs::path(*home) / "quorvane";
}

SongCache::SongCache(std::optional<fs::path> folder) : folder_(std::move(folder)) {}

fs::path SongCache::PathOf(const SongKey& key) const { return *folder_ / (key.Hex() + Ending); }

std::optional<SongCache::Found> SongCache::Find(const SongKey& key) const {
    if (!folder_) return std::nullopt;
    // O_NOFOLLOW refuses a symbolic link under the name, and O_NONBLOCK keeps a FIFO from holding
    // up the open. The fstat below then turns away anything that is not a regular file.
    Found found{Descriptor(::open(PathOf(key).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)), 0};
    struct stat st{};
    if (!found.file.Valid() || ::fstat(found.file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::array<std::uint8_t, song_file::HeaderBytes> bytes{};
    if (!ReadAt(found.file.Get(), bytes, 0)) return std::nullopt;
    const auto header = song_file::ReadHeader(bytes, key);
    // A header for zero frames is refused. So is a file cut short or grown, because its size must
    // match the header exactly: for 16385 frames, that is 65620 bytes.
    if (!header || header->frames == 0 || song_file::FileBytes(header->frames) > MaxSongBytes ||
        static_cast<std::uint64_t>(st.st_size) != song_file::FileBytes(header->frames))
        return std::nullopt;
    found.frames = header->frames;
    // Played now: the last to go when room is made.
    ::futimens(found.file.Get(), nullptr);
    return found;
}

Descriptor SongCache::Create() const {
    if (!folder_ || !MakeFolder(*folder_)) return Descriptor();
    // O_TMPFILE makes an unnamed file on the folder's filesystem. Keep can later give it a name
    // with linkat, without copying it.
    return Descriptor(::open(folder_->c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

void SongCache::Keep(const Descriptor& file, const SongKey& key) const {
    if (!folder_ || !file.Valid()) return;
    const fs::path path = PathOf(key);
    // Whatever is there under this name was found wanting, or is the same rendering
    // from another game; the new one takes its place.
    ::unlink(path.c_str());
    // The /proc entry of the descriptor stands for the unnamed file. With AT_SYMLINK_FOLLOW,
    // linkat names that file itself. If linking fails, the file stays unnamed and goes when its
    // last descriptor closes.
    const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return;
    MakeRoom(path);
}

void SongCache::Forget(const Descriptor& file, const SongKey& key) const {
    if (!folder_) return;
    struct stat damaged{}, named{};
    const fs::path path = PathOf(key);
    // The name is removed only when it still leads to the same device and inode as the damaged
    // descriptor. A rendering put there since by another game is kept.
    if (::fstat(file.Get(), &damaged) == 0 && ::stat(path.c_str(), &named) == 0 && damaged.st_dev == named.st_dev &&
        damaged.st_ino == named.st_ino)
        ::unlink(path.c_str());
}

void SongCache::MakeRoom(const fs::path& kept) const {
    struct Rendering {
        fs::path path;
        std::uint64_t bytes;
        fs::file_time_type played;
    };
    std::vector<Rendering> renderings;
    std::uint64_t total = 0;
    std::error_code error;
    // Entries whose type or size cannot be read are skipped and count toward nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder_, error)) {
        if (!IsRenderingName(entry.path().filename().string()) || !entry.is_regular_file(error)) continue;
        const std::uint64_t bytes = entry.file_size(error);
        if (error) continue;
        total += bytes;
        // The rendering just kept counts toward the total, but it is never added to the list of
        // candidates for removal.
        if (entry.path() != kept) renderings.push_back({entry.path(), bytes, entry.last_write_time(error)});
    }
    std::sort(renderings.begin(), renderings.end(),
              [](const Rendering& a, const Rendering& b) { return a.played < b.played; });
    for (const Rendering& oldest : renderings) {
        if (total <= MaxBytes) break;
        // If a file cannot be removed, the total stays as it was and the next oldest is tried.
        if (fs::remove(oldest.path, error)) total -= oldest.bytes;
    }
}

}  // namespace quorvane
