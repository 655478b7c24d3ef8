// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's file on disk: opened for reading, replaced whole, and a lock for the moment
// of a save. Every system call is checked; a problem comes back as what failed and why.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/descriptor.h"

namespace quorvane {

// What a save or a read was doing when it failed: making the folder, taking the lock,
// opening a lock file that is there, reading the table, writing the new file beside it,
// replacing the old one, reading the new one back.
enum class FileStep { Folder, Lock, LockFile, Read, Write, Replace, Verify };

// A symbolic link on the way to the table that cannot be followed, and what it says.
struct UnfollowedLink {
    std::string link;
    std::string target;
};

struct FileProblem {
    FileStep step;
    int error;  // an errno value
    std::optional<UnfollowedLink> link = std::nullopt;  // when the table lies behind it
    std::string file = {};                              // the file at fault when it is not the table, such as the lock
};

// Tells one version of a file from another without reading it.
struct FileIdentity {
    bool exists = false;
    bool regular = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

// A table file larger than this is not one the game wrote; it is not read.
inline constexpr std::uint64_t MaxTableFileSize = std::uint64_t{64} << 20;

FileIdentity Identify(const std::string& path);

// The table's file opened for reading. Without a file and a problem there is no table
// yet: nothing lies at `path`, and no link on the way leads nowhere.
struct OpenedTable {
    Descriptor file;
    FileIdentity identity;
    std::optional<FileProblem> problem;
};
OpenedTable OpenTable(const std::string& path);

// The whole file as text, read in full: for tools and tests, never for the game, which
// reads only the table's entries.
struct FileContents {
    std::string text;                    // empty when missing or unreadable
    std::optional<FileProblem> problem;  // set when it exists and cannot be read
};
FileContents ReadTableFile(const std::string& path);

// Why nothing can be found at `path` although something may lie there: a symbolic link
// on the way that leads nowhere, into a folder that may not be opened, or round in a
// loop. None when the path leads to a file or is simply missing.
std::optional<FileProblem> Unreachable(const std::string& path);

// Creates `folder` and its parents as needed.
std::optional<FileProblem> MakeFolders(const std::string& folder);

// A sum of a file's bytes, the same however they come in pieces: a file written is told
// from the one read back by it and its length.
class ByteSum {
public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;
    std::uint64_t Size() const { return size_; }

private:
    void Mix(std::uint64_t word);
    std::uint64_t sum_ = 14695981039346656037ULL;
    std::uint64_t pending_ = 0;  // the bytes of a word not yet whole
    unsigned pendingBytes_ = 0;
    std::uint64_t size_ = 0;
};

// Where a new table is written, piece by piece.
class TableSink {
public:
    explicit TableSink(int fd) : fd_(fd) {}
    void Append(std::string_view text);
    // Copies `length` bytes from `at` in the open file `from`.
    void CopyFrom(int from, std::uint64_t at, std::uint64_t length);
    // Writes what is still buffered; the first error met, if any.
    std::optional<FileProblem> Finish();
    const ByteSum& Sum() const { return sum_; }
    std::uint64_t Size() const { return sum_.Size(); }
    // The last byte given, 0 before any.
    char Last() const { return last_; }

private:
    void Flush();
    int fd_;
    std::string buffer_;
    ByteSum sum_;
    std::optional<FileProblem> problem_;
    char last_ = 0;
};

// Writes a new table into the sink; its own problem, if it meets one.
using TableWriter = std::function<std::optional<FileProblem>(TableSink&)>;

// Replaces the file at `path` with what `write` writes, in one step: written beside it,
// synced, read back and checked, then renamed over it. Until the rename, readers see the
// old file. A table behind a symbolic link is replaced where it lies, and the link stays.
std::optional<FileProblem> ReplaceFile(const std::string& path, const TableWriter& write);

// Held while a save reads the table afresh and replaces it. The kernel lets go of it
// when the process ends, so a game killed in a save never blocks the next one.
class SaveLock {
public:
    explicit SaveLock(const std::string& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Why the lock could not be taken; none once it is held.
    const std::optional<FileProblem>& Problem() const { return problem_; }

private:
    int fd_ = -1;
    std::optional<FileProblem> problem_;
};

}  // namespace quorvane
