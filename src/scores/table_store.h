// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user settings store that keeps the table of the best players: one INI file per
// application, <config home>/<app>/<app>.ini, as earlier versions kept it.
//
// The writes of a save are gathered and reach the disk together, in one replacement of
// the file (Commit), when the game saves them (Platform::SaveSettings): a crash, a kill
// or a full disk can only ever leave the whole old table or the whole new one. When
// another game has saved in the meantime, the save is placed again in the table as it
// now stands.
//
// Only the table's own entries are held, whatever else the file holds: its other lines
// are copied from the old file into the new one as they stand.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/descriptor.h"
#include "base/platform.h"
#include "scores/ini_file.h"
#include "scores/table_entries.h"
#include "scores/table_file.h"

namespace quorvane {

// A table that could not be read or saved: why, in plain words (such as "the disk is
// full"), and the table's file.
struct TableProblem {
    std::string reason;
    std::string path;
    bool operator==(const TableProblem&) const = default;
};

class TableStore {
public:
    // A name the player types is at most 32767 characters (the name box's limit), under
    // 100 KiB. A value written longer than this is handed to the game shortened, ending
    // in an ellipsis, and a save keeps it whole in the file wherever the game moves it.
    static constexpr std::size_t LongestValueRead = std::size_t{256} << 10;
    // Every value handed out whole, however long: for tools that show the table as the
    // file holds it.
    static constexpr std::size_t WholeValues = SIZE_MAX;

    // `configHome`: the folder that holds each application's folder (~/.config).
    explicit TableStore(std::string configHome, std::size_t longestValue = LongestValueRead);

    // The stored text, or `fallback` for a missing key. A table that cannot be read
    // reads as empty, and TakeUntoldReadProblem says why. Writes not yet committed read
    // back as written.
    std::string Read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& fallback);
    // Creates or replaces the value, at the next Commit.
    void Write(const std::string& app, const std::string& section, const std::string& key,
               const std::string& value);
    // The same for every value of `values` at once.
    void Write(const std::string& app, IniSections values);

    bool Pending() const { return !batches_.empty(); }
    // Saves what was written since the last commit. On failure the file is as it was and
    // the writes are dropped.
    std::optional<TableProblem> Commit();

    // Why the table could not be read at the last read, when a box has not said so yet.
    // The problem is handed out once: a save that failed for it counts as saying it.
    std::optional<TableProblem> TakeUntoldReadProblem();
    void NoteTold(const TableProblem& problem) { told_ = problem; }

    // The application's folder, its table and the lock a save holds.
    std::string FolderPath(const std::string& app) const;
    std::string FilePath(const std::string& app) const;
    std::string LockPath(const std::string& app) const;
    // The whole file as it stands now.
    IniSections Contents(const std::string& app) const;

private:
    // What was read of one version of the file.
    struct Snapshot {
        FileIdentity identity;
        TableEntries entries;
        Descriptor file;  // open on the version read, while a save copies from it
        std::optional<FileProblem> problem;
    };
    using Shared = std::shared_ptr<const Snapshot>;
    struct Batch {
        Shared base;  // the table as the game last read it
        IniSections writes;
    };

    Snapshot ReadSnapshot(const std::string& path, const KeyIndex& keys) const;
    const Shared& Load(const std::string& app);
    Batch& BatchOf(const std::string& app);
    void NoteRead(const std::string& app, const Snapshot& snapshot);
    std::optional<TableProblem> CommitBatch(const std::string& app, Batch batch);

    std::string configHome_;
    std::size_t longestValue_;
    std::map<std::string, Shared> loaded_;
    std::map<std::string, Batch> batches_;
    std::optional<TableProblem> unread_;
    std::optional<TableProblem> told_;
};

// What the player is told when a save fails, and when the table cannot be read.
std::string SaveFailureText(const TableProblem& failure);
std::string ReadFailureText(const TableProblem& failure);
// Commits what the game wrote, if anything; a save that fails is told in a warning box.
void SaveAndTell(TableStore& store, Platform& platform);
// Before a box that may show the table: a table that could not be read is told in a
// warning box, unless a failed save has just told why.
void TellUnread(TableStore& store, Platform& platform);
// The reason in plain words; `app` names the program, as the store's application name.
std::string ProblemText(const FileProblem& problem, const std::string& app);

}  // namespace quorvane
