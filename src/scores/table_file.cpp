// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "base/descriptor.h"

namespace quorvane {
namespace {

constexpr auto LockPatience = std::chrono::seconds(2);
constexpr auto LockRetry = std::chrono::milliseconds(5);

template <typename Call>
auto Retrying(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

FileIdentity IdentityOf(const struct stat& st) {
    return {true,
            S_ISREG(st.st_mode),
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

// Reads at most `limit` bytes of an open file; more than that is an error.
std::optional<int> ReadAll(int fd, std::string& text, std::uint64_t limit) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = Retrying([&] { return ::read(fd, buffer, sizeof buffer); });
        if (count < 0) return errno;
        if (count == 0) return std::nullopt;
        if (text.size() + static_cast<std::size_t>(count) > limit) return EFBIG;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// The new file's name beside the old one: hidden, and marked with this process, so
// that names never clash between games and a killed game's leftover can be found.
std::string TemporaryName(const std::string& path, int attempt) {
    return Folder(path) + "/." + Name(path) + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// Leftovers of saves that were killed half-way. Only called under the save lock, so no
// living save owns one of them.
void RemoveLeftovers(const std::string& path) {
    const std::string prefix = "." + Name(path) + ".new-";
    DIR* dir = ::opendir(Folder(path).c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.starts_with(prefix)) ::unlink((Folder(path) + "/" + name).c_str());
    }
    ::closedir(dir);
}

// The first symbolic link on the way to `path`, from its end, when it cannot be followed.
std::optional<UnfollowedLink> LinkOnTheWay(std::string path) {
    for (;;) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) == 0) return std::nullopt;
            std::string target(PATH_MAX, '\0');
            const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
            return UnfollowedLink{path, target};
        }
        const std::string up = Folder(path);
        if (up == path) return std::nullopt;
        path = up;
    }
}

// The file a symbolic link leads to, which a save replaces instead of the link.
std::optional<std::string> Resolved(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr) return std::nullopt;
    std::string resolved = target;
    std::free(target);
    return resolved;
}

std::optional<FileProblem> Problem(FileStep step, int error) { return FileProblem{step, error}; }

// The new file as written: read through a fresh descriptor, as a later start will find it.
std::optional<FileProblem> Verify(const std::string& temporary, const TableSink& written) {
    Descriptor check(Retrying([&] { return ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC); }));
    if (!check.Valid()) return Problem(FileStep::Verify, errno);
    std::string buffer(std::size_t{1} << 20, '\0');
    ByteSum read;
    for (;;) {
        const ssize_t count = Retrying([&] { return ::read(check.Get(), buffer.data(), buffer.size()); });
        if (count < 0) return Problem(FileStep::Verify, errno);
        if (count == 0) break;
        read.Add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    if (read.Size() != written.Size() || read.Value() != written.Sum().Value()) return Problem(FileStep::Verify, EIO);
    return std::nullopt;
}

std::optional<FileProblem> WriteTemporary(const std::string& temporary, int fd, const TableWriter& write) {
    Descriptor file(fd);
    TableSink sink(file.Get());
    if (auto problem = write(sink)) return problem;
    if (auto problem = sink.Finish()) return problem;
    if (::fsync(file.Get()) != 0) return Problem(FileStep::Write, errno);
    if (file.Close() != 0) return Problem(FileStep::Write, errno);
    return Verify(temporary, sink);
}

}  // namespace

FileIdentity Identify(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return IdentityOf(st);
}

std::optional<FileProblem> Unreachable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return std::nullopt;
    const int error = errno;
    std::optional<UnfollowedLink> link = LinkOnTheWay(path);
    if (error == ENOENT && !link) return std::nullopt;
    return FileProblem{FileStep::Read, error, std::move(link)};
}

OpenedTable OpenTable(const std::string& path) {
    OpenedTable opened;
    struct stat st {};
    // Looked at before it is opened: not a FIFO or a device, which could hold the game.
    if (::stat(path.c_str(), &st) != 0) {
        opened.problem = Unreachable(path);
        return opened;
    }
    opened.identity = IdentityOf(st);
    const auto check = [&] {
        if (S_ISDIR(st.st_mode))
            opened.problem = Problem(FileStep::Read, EISDIR);
        else if (!S_ISREG(st.st_mode))
            opened.problem = Problem(FileStep::Read, EINVAL);
        else if (static_cast<std::uint64_t>(st.st_size) > MaxTableFileSize)
            opened.problem = Problem(FileStep::Read, EFBIG);
        return !opened.problem;
    };
    if (!check()) return opened;
    opened.file =
        Descriptor(Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); }));
    if (!opened.file.Valid()) {
        opened.problem = Problem(FileStep::Read, errno);
        return opened;
    }
    // The version opened, which another game may have put there since.
    if (::fstat(opened.file.Get(), &st) != 0) {
        opened.problem = Problem(FileStep::Read, errno);
        opened.file = Descriptor();
        return opened;
    }
    opened.identity = IdentityOf(st);
    if (!check()) opened.file = Descriptor();
    return opened;
}

FileContents ReadTableFile(const std::string& path) {
    FileContents contents;
    OpenedTable opened = OpenTable(path);
    contents.problem = std::move(opened.problem);
    if (!opened.file.Valid()) return contents;
    contents.text.reserve(static_cast<std::size_t>(opened.identity.size));
    if (auto error = ReadAll(opened.file.Get(), contents.text, MaxTableFileSize)) {
        contents.problem = Problem(FileStep::Read, *error);
        contents.text.clear();
    }
    return contents;
}

std::optional<FileProblem> MakeFolders(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::nullopt;
        return Problem(FileStep::Folder, ENOTDIR);
    }
    if (errno != ENOENT) return Problem(FileStep::Folder, errno);
    const std::string parent = Folder(folder);
    if (parent != folder) {
        if (auto problem = MakeFolders(parent)) return problem;
    }
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return Problem(FileStep::Folder, errno);
    return std::nullopt;
}

void ByteSum::Mix(std::uint64_t word) { sum_ = (std::rotl(sum_, 23) ^ word) * 0x9E3779B97F4A7C15ULL; }

void ByteSum::Add(std::string_view bytes) {
    size_ += bytes.size();
    // A word at a time, in the order the bytes lie; those of a word that a piece leaves
    // unfinished wait for the next piece.
    const auto take = [&] {
        pending_ |= std::uint64_t{static_cast<unsigned char>(bytes.front())} << (8 * pendingBytes_);
        bytes.remove_prefix(1);
        if (++pendingBytes_ < 8) return;
        Mix(pending_);
        pending_ = 0;
        pendingBytes_ = 0;
    };
    while (pendingBytes_ != 0 && !bytes.empty()) take();
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), sizeof word);
        Mix(word);
    }
    while (!bytes.empty()) take();
}

std::uint64_t ByteSum::Value() const {
    ByteSum last = *this;
    last.Mix(pending_ ^ (std::uint64_t{pendingBytes_} << 56));
    return last.sum_ ^ size_;
}

void TableSink::Append(std::string_view text) {
    if (text.empty() || problem_) return;
    sum_.Add(text);
    last_ = text.back();
    buffer_ += text;
    if (buffer_.size() >= (std::size_t{1} << 20)) Flush();
}

void TableSink::CopyFrom(int from, std::uint64_t at, std::uint64_t length) {
    std::string piece;
    while (length > 0 && !problem_) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, std::uint64_t{1} << 20)));
        const ssize_t count =
            Retrying([&] { return ::pread(from, piece.data(), piece.size(), static_cast<off_t>(at)); });
        if (count <= 0) {
            // The table being read ended or failed under the save: better no new table.
            problem_ = Problem(FileStep::Read, count < 0 ? errno : EIO);
            return;
        }
        Append(std::string_view(piece.data(), static_cast<std::size_t>(count)));
        at += static_cast<std::uint64_t>(count);
        length -= static_cast<std::uint64_t>(count);
    }
}

void TableSink::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && !problem_) {
        const ssize_t count = Retrying([&] { return ::write(fd_, buffer_.data() + done, buffer_.size() - done); });
        if (count < 0)
            problem_ = Problem(FileStep::Write, errno);
        else if (count == 0)
            problem_ = Problem(FileStep::Write, EIO);
        else
            done += static_cast<std::size_t>(count);
    }
    buffer_.clear();
}

std::optional<FileProblem> TableSink::Finish() {
    Flush();
    return problem_;
}

std::optional<FileProblem> ReplaceFile(const std::string& link, const TableWriter& write) {
    // Never the link itself in place of a table it cannot reach.
    const std::optional<std::string> resolved = Resolved(link);
    if (!resolved) return Unreachable(link).value_or(FileProblem{FileStep::Replace, ENOENT});
    const std::string& path = *resolved;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return Problem(FileStep::Replace, EISDIR);
    // The folder may allow what the file forbids: a read-only table stays as it is.
    if (replacing && ::access(path.c_str(), W_OK) != 0) return Problem(FileStep::Replace, errno);
    RemoveLeftovers(path);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = TemporaryName(path, attempt);
        fd = Retrying([&] { return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd < 0 && (errno != EEXIST || attempt > 100)) return Problem(FileStep::Write, errno);
    }
    // A table its owner made private stays private.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    auto problem = WriteTemporary(temporary, fd, write);
    if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0) problem = Problem(FileStep::Replace, errno);
    if (problem) {
        ::unlink(temporary.c_str());
        return problem;
    }
    // The rename reaches the disk with the folder. Should this fail, the new table is in
    // place all the same, so it is not reported as a failed save.
    Descriptor folder(Retrying([&] { return ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (folder.Valid()) ::fsync(folder.Get());
    return std::nullopt;
}

SaveLock::SaveLock(const std::string& path) {
    fd_ = Retrying([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666); });
    // Another user's lock file can still be locked: the save then fails on what it
    // cannot write, and says so.
    if (fd_ < 0 && errno == EACCES)
        fd_ = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (fd_ < 0) {
        const int error = errno;
        // A lock file that is there but may not be opened is its own problem, not its
        // folder's.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0)
            problem_ = FileProblem{FileStep::LockFile, error, std::nullopt, path};
        else
            problem_ = FileProblem{FileStep::Lock, error};
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + LockPatience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
            problem_ = FileProblem{FileStep::Lock, errno == EINTR ? EWOULDBLOCK : errno};
            return;
        }
        std::this_thread::sleep_for(LockRetry);
    }
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace quorvane
