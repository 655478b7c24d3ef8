// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_store.h"

#include <cerrno>
#include <cstring>

#include "base/product.h"
#include "base/user_folders.h"
#include "scores/table_merge.h"
#include "scores/table_rewrite.h"
#include "scores/table_rules.h"

namespace quorvane {
namespace {

const KeyIndex& TableKeys() {
    static const KeyIndex keys = [] {
        KeyIndex index;
        for (int slot = 0; slot < HighScoreSlots; ++slot) {
            index.Add(ScoresSection, SlotKey(slot));
            index.Add(PlayersSection, SlotKey(slot));
        }
        return index;
    }();
    return keys;
}

}  // namespace

TableStore::TableStore(std::string configHome, std::size_t longestValue)
    : configHome_(TidyPath(configHome)), longestValue_(longestValue) {}

std::string TableStore::FolderPath(const std::string& app) const { return configHome_ + "/" + app; }

std::string TableStore::FilePath(const std::string& app) const { return FolderPath(app) + "/" + app + ".ini"; }

std::string TableStore::LockPath(const std::string& app) const { return FolderPath(app) + "/" + app + ".lock"; }

IniSections TableStore::Contents(const std::string& app) const {
    return ParseIni(ReadTableFile(FilePath(app)).text);
}

TableStore::Snapshot TableStore::ReadSnapshot(const std::string& path, const KeyIndex& keys) const {
    OpenedTable opened = OpenTable(path);
    Snapshot snapshot{opened.identity, {}, Descriptor(), std::move(opened.problem)};
    if (!opened.file.Valid()) return snapshot;
    snapshot.entries = ReadEntries(opened.file.Get(), keys, longestValue_);
    if (snapshot.entries.error) snapshot.problem = FileProblem{FileStep::Read, *snapshot.entries.error};
    snapshot.file = std::move(opened.file);
    return snapshot;
}

// Reads the file again only when it has changed: the check reads twenty values in a row.
const TableStore::Shared& TableStore::Load(const std::string& app) {
    const std::string path = FilePath(app);
    Shared& loaded = loaded_[app];
    const FileIdentity now = Identify(path);
    if (!loaded || now != loaded->identity || !now.exists) {
        Snapshot snapshot = ReadSnapshot(path, TableKeys());
        // A save copies long values from the file as it finds it then, not from this one.
        snapshot.file = Descriptor();
        loaded = std::make_shared<const Snapshot>(std::move(snapshot));
    }
    return loaded;
}

void TableStore::NoteRead(const std::string& app, const Snapshot& snapshot) {
    unread_.reset();
    if (snapshot.problem) unread_ = TableProblem{ProblemText(*snapshot.problem, app), FilePath(app)};
}

std::string TableStore::Read(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& fallback) {
    if (const auto batch = batches_.find(app); batch != batches_.end())
        if (const std::string* written = FindValue(batch->second.writes, section, key)) return *written;
    if (IsTableKey(section, key)) {
        const Shared& snapshot = Load(app);
        NoteRead(app, *snapshot);
        return ValueOr(snapshot->entries.values, section, key, fallback);
    }
    // Not an entry of the table, which the game never reads: looked up in the file.
    KeyIndex one;
    one.Add(section, key);
    const Snapshot snapshot = ReadSnapshot(FilePath(app), one);
    NoteRead(app, snapshot);
    return ValueOr(snapshot.entries.values, section, key, fallback);
}

TableStore::Batch& TableStore::BatchOf(const std::string& app) {
    auto batch = batches_.find(app);
    if (batch == batches_.end()) {
        // The table this save was made against is the one the game last read.
        const auto loaded = loaded_.find(app);
        Shared base = loaded != loaded_.end() && loaded->second ? loaded->second : Load(app);
        batch = batches_.emplace(app, Batch{std::move(base), {}}).first;
    }
    return batch->second;
}

void TableStore::Write(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& value) {
    BatchOf(app).writes[section][key] = value;
}

void TableStore::Write(const std::string& app, IniSections values) {
    if (values.empty()) return;
    IniSections& writes = BatchOf(app).writes;
    if (writes.empty()) {
        writes = std::move(values);
        return;
    }
    for (auto& [section, keys] : values)
        for (auto& [key, value] : keys) writes[section][key] = std::move(value);
}

std::optional<TableProblem> TableStore::Commit() {
    std::optional<TableProblem> failure;
    for (auto& [app, batch] : batches_) {
        auto problem = CommitBatch(app, std::move(batch));
        if (!failure) failure = std::move(problem);
    }
    batches_.clear();
    return failure;
}

std::optional<TableProblem> TableStore::TakeUntoldReadProblem() {
    std::optional<TableProblem> untold;
    if (unread_ != told_) untold = std::move(unread_);
    unread_.reset();
    told_.reset();
    return untold;
}

std::optional<TableProblem> TableStore::CommitBatch(const std::string& app, Batch batch) {
    const std::string path = FilePath(app);
    const auto fail = [&](const FileProblem& problem) { return TableProblem{ProblemText(problem, app), path}; };

    // A table that cannot be reached is never replaced by one made up in its place.
    if (auto problem = Unreachable(path)) return fail(*problem);
    if (auto problem = MakeFolders(FolderPath(app))) return fail(*problem);
    // Held only for the fresh read and the replacement, never while a box is open.
    const SaveLock lock(LockPath(app));
    if (lock.Problem()) return fail(*lock.Problem());

    // Read again: another game may have saved since this one read the table, and a table
    // that cannot be read cannot be saved over without losing it.
    const Snapshot fresh = ReadSnapshot(path, TableKeys());
    if (fresh.problem) return fail(*fresh.problem);
    const Snapshot& base = *batch.base;
    const IniSections next = MergeSave(base.entries.values, std::move(batch.writes), fresh.entries.values);
    if (next == fresh.entries.values && fresh.identity.exists) return std::nullopt;

    // A long value the game moved is one the file holds: the merge places in the fresh
    // table only the entries the game added, which it was given whole or typed.
    const auto write = [&](TableSink& out) {
        return RewriteTable(fresh.file.Get(), next, fresh.entries.longValues, longestValue_, out);
    };
    if (auto problem = ReplaceFile(path, write)) return fail(*problem);
    // The next read takes the table as written, without reading the file once more;
    // but a long value now lies elsewhere in it, and that is looked up again.
    loaded_.erase(app);
    if (fresh.entries.longValues.empty()) {
        Snapshot written{Identify(path), {}, Descriptor(), std::nullopt};
        for (const auto& [section, keys] : next)
            for (const auto& [key, value] : keys)
                if (IsTableKey(section, key)) written.entries.values[section][key] = value;
        loaded_[app] = std::make_shared<const Snapshot>(std::move(written));
    }
    return std::nullopt;
}

namespace {

// A link on the way to the table that cannot be followed, named with what it says.
std::string LinkText(const UnfollowedLink& link, int error, const std::string& app) {
    const std::string leads = "the link " + link.link + " leads to " + link.target;
    switch (error) {
        case ENOENT: return leads + ", which does not exist";
        case EACCES:
        case EPERM: return leads + ", in a folder " + app + " may not open";
        case ELOOP: return "the link " + link.link + " leads round in a loop of links";
        case ENOTDIR: return leads + ", through a file where a folder should be";
        default: return leads + ", which cannot be reached (" + std::strerror(error) + ")";
    }
}

}  // namespace

std::string ProblemText(const FileProblem& problem, const std::string& app) {
    if (problem.link) return LinkText(*problem.link, problem.error, app);
    switch (problem.error) {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "your disk quota is used up";
        case EROFS: return "the disk is read-only";
        case EFBIG: return "the file is too large to be a table of best players";
        case EISDIR: return "a folder stands where the file should be";
        case EINVAL:
            if (problem.step == FileStep::Read) return "the file is not a plain file";
            break;
        case ENOTDIR: return "a file stands where its folder should be";
        case EWOULDBLOCK: return "another game of " + app + " kept the table busy";
        case EIO:
            if (problem.step == FileStep::Verify) return "the file written could not be read back unchanged";
            return "the disk reported an error";
        case EACCES:
        case EPERM:
            switch (problem.step) {
                case FileStep::Folder: return app + " may not create its folder there";
                case FileStep::LockFile: return app + " may not open the lock file " + problem.file;
                case FileStep::Read: return app + " may not read the file";
                case FileStep::Lock:
                case FileStep::Write: return "its folder is read-only";
                case FileStep::Replace:
                case FileStep::Verify: return "the file is read-only";
            }
            break;
        default: break;
    }
    return std::strerror(problem.error);
}

void SaveAndTell(TableStore& store, Platform& platform) {
    if (!store.Pending()) return;
    if (const auto failure = store.Commit()) {
        store.NoteTold(*failure);
        platform.ShowMessage(SaveFailureText(*failure), std::string(ProductTitle), MessageIcon::Warning);
    }
}

void TellUnread(TableStore& store, Platform& platform) {
    if (const auto problem = store.TakeUntoldReadProblem())
        platform.ShowMessage(ReadFailureText(*problem), std::string(ProductTitle), MessageIcon::Warning);
}

std::string SaveFailureText(const TableProblem& failure) {
    return "Your score could not be saved: " + failure.reason + ".\r\n\r\nThe table of the best players in " +
           failure.path + " is as it was before.";
}

std::string ReadFailureText(const TableProblem& failure) {
    return "The table of the best players could not be read: " + failure.reason + ".\r\n\r\nIt stays as it is in " +
           failure.path + ".";
}

}  // namespace quorvane
