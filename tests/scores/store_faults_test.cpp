// SPDX-License-Identifier: GPL-3.0-or-later
// The table survives what happens to real programs: a save killed at any moment, two
// games saving at once, a full disk, files and folders the player may not write. Each
// case runs quorvane-sim over the real store, as separate processes.

#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "temporary_folder.h"
#include "scores/table_rules.h"
#include "scores/table_store.h"
#include "sim_process.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::JsonLines;
using test::Messages;
using test::ReadFile;
using test::SimProcess;

// User and group id the player runs as when the tests run as root, and the owner given to files of
// another user in the root-only cases.
constexpr uid_t Nobody = 65534;

std::string TableIn(const std::string& home) { return home + "/Quorvane/Quorvane.ini"; }

// Slot i holds p<i> with score 10 * (i + 1).
void StoreTable(const std::string& home) {
    // Writes stay in the store until Commit, which returns an empty result on success. Slot 9 ends
    // up holding p9 with 100, which the full-disk case later looks for in the table shown.
    TableStore store(home);
    for (int i = 0; i < HighScoreSlots; ++i) {
        store.Write("Quorvane", ScoresSection, SlotKey(i), std::to_string(10 * (i + 1)));
        store.Write("Quorvane", PlayersSection, SlotKey(i), "p" + std::to_string(i));
    }
    ASSERT_FALSE(store.Commit());
}

// A fresh store reads what is on disk, not what another store holds unsaved. The pair is the name
// first, then the score, with the defaults for a missing key.
std::pair<std::string, std::string> Slot(const std::string& home, int slot) {
    TableStore store(home);
    return {store.Read("Quorvane", PlayersSection, SlotKey(slot), DefaultName),
            store.Read("Quorvane", ScoresSection, SlotKey(slot), DefaultScore)};
}

// The names are sorted so that the comparison with an expected list does not depend on directory
// order. The cases use it to show that a save leaves only the table and its lock behind.
std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// atoi gives 0 for a value that is not a number, so such a setting runs no rounds at all.
int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

class StoreFaults : public testing::Test {
protected:
    void SetUp() override {
        // Readable by the ordinary user some cases run as.
        fs::permissions(work.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        // Folders made read-only or closed for a case are opened again, so that an
        // ordinary user running the tests can clear them away.
        const auto options = fs::directory_options::skip_permission_denied;
        // The body runs before the iterator steps into an entry, so a folder closed to its owner
        // is opened before the walk tries to enter it. The owner bits are added, not set, so the
        // other bits stay. symlink_status keeps a link to a folder from being taken for the folder
        // itself.
        for (const auto& entry : fs::recursive_directory_iterator(work.Path(), options))
            if (fs::is_directory(entry.symlink_status()))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    // Calling it again with the same name rewrites the same file.
    std::string Scenario(int score, const std::string& name) {
        const std::string path = work / ("death-" + name + ".json");
        std::ofstream(path) << test::DeathScenario(score, name).dump();
        return path;
    }
    // The prefix and the driver that run it as the player. Root may read and write
    // anything, so the player is an ordinary user, running a copy of the driver that such
    // a user can reach.
    std::pair<std::vector<std::string>, std::string> Player() {
        // Not root: the test user is already an ordinary user and runs the driver where it lies.
        if (::geteuid() != 0) return {{}, QUORVANE_SIM};
        // The copy goes in the work folder, which SetUp opened to others. It is copied only if it
        // is not there yet.
        const std::string sim = work / "quorvane-sim";
        if (!fs::exists(sim)) fs::copy_file(QUORVANE_SIM, sim);
        // setpriv sets both the real and the effective uid and gid and clears supplementary
        // groups, so the driver keeps none of root's rights. The trailing -- ends setpriv's own
        // options.
        return {{"setpriv", "--reuid=" + std::to_string(Nobody), "--regid=" + std::to_string(Nobody), "--clear-groups",
                 "--"},
                sim};
    }
    // Runs one death to its end and gives its output lines.
    std::vector<json> Run(const std::string& scenario, const std::string& home,
                          const std::vector<std::string>& prefix = {}, const std::string& sim = QUORVANE_SIM) {
        // Every run writes the same output file, so its lines are read before the next run. EXPECT
        // rather than ASSERT still returns the lines, and a non-zero exit prints what the driver
        // wrote.
        const std::string output = work / "output.jsonl";
        SimProcess run(scenario, home, output, prefix, sim);
        EXPECT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), 0) << ReadFile(output);
        return JsonLines(ReadFile(output));
    }

    test::TemporaryFolder work{"quorvane-faults"};
};

TEST_F(StoreFaults, AKilledSaveLeavesTheWholeOldTableOrTheWholeNewOne) {
    // Timed whole runs come first and give the span across which the kills are spread.
    const std::string scenario = Scenario(500, "Kim");
    const std::string home = work / "home";
    StoreTable(home);
    const std::string oldText = ReadFile(TableIn(home));
    // The whole run, several times over: the kills are spread across it.
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        // Each timed run starts from the old table, so every run makes the same save.
        std::ofstream(TableIn(home), std::ios::binary) << oldText;
        const auto start = std::chrono::steady_clock::now();
        Run(scenario, home);
        runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Once sorted, runs[2] is the median of the five runs.
    std::sort(runs.begin(), runs.end());
    // The table a whole save leaves, the only text other than the old one that a killed save may
    // leave.
    const std::string newText = ReadFile(TableIn(home));
    // Kim's 500 beats every stored score (10 to 100), so it lands in slot 9, which held the best
    // score, 100.
    ASSERT_EQ(Slot(home, 9), std::make_pair(std::string("Kim"), std::string("500")));

    // A fixed seed gives the same kill moments each time the test runs.
    std::mt19937 random(20261210);
    // Moments reach 1.2 times the median, so some kills come after the save has ended. For
    // example, a 20000 us median gives kills anywhere from 0 to 24000 us.
    std::uniform_real_distribution<double> moment(0, runs[2] * 1.2);
    int olds = 0, news = 0;
    const int rounds = Setting("QUORVANE_KILL_ROUNDS", 200);
    for (int round = 0; round < rounds; ++round) {
        std::ofstream(TableIn(home), std::ios::binary) << oldText;
        {
            // The process lives only in this block, so it is destroyed right after the kill,
            // before the table is read.
            SimProcess save(scenario, home, work / "killed.jsonl");
            ASSERT_TRUE(save.Started());
            std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(moment(random)));
            save.Kill();
        }
        // Any text other than the whole old table or the whole new one fails the round.
        const std::string left = ReadFile(TableIn(home));
        if (left == oldText) ++olds;
        else if (left == newText) ++news;
        else FAIL() << "round " << round << " left a mixed table:\n" << left;

        // And the next game saves as usual, clearing what the killed one left behind.
        const std::vector<json> lines = Run(scenario, home);
        // A single message means the table was shown without a warning. The killed save's lock or
        // leftovers did not stop this save.
        ASSERT_EQ(Messages(lines).size(), 1u) << "round " << round << ": " << lines.back();
        EXPECT_EQ(Slot(home, 9), std::make_pair(std::string("Kim"), std::string("500")));
        // Only the table and its lock remain, so any temporary file left by the kill was cleared
        // by this save.
        EXPECT_EQ(Contents(home + "/Quorvane"), (std::vector<std::string>{"Quorvane.ini", "Quorvane.lock"}));
    }
    std::printf("%d kills: %d left the old table, %d the new one (a whole run takes %.0f us)\n", rounds, olds, news,
                runs[2]);
    // The counts also go into the test report as properties.
    RecordProperty("old", olds);
    RecordProperty("new", news);
}

TEST_F(StoreFaults, TwoGamesSavingAtOnceKeepBothEntries) {
    const std::string ann = Scenario(50, "Ann");
    const std::string bob = Scenario(30, "Bob");
    const int rounds = Setting("QUORVANE_CONCURRENT_ROUNDS", 50);
    for (int round = 0; round < rounds; ++round) {
        // Each round gets a home of its own, starting with no table, and removes it at the end.
        // Ann's 50 then takes slot 9, and Bob's 30 takes slot 8.
        const std::string home = work / ("home" + std::to_string(round));
        // Both processes are started before either is waited on, so their saves may overlap.
        SimProcess first(ann, home, work / "ann.jsonl");
        SimProcess second(bob, home, work / "bob.jsonl");
        ASSERT_EQ(first.Wait(), 0);
        ASSERT_EQ(second.Wait(), 0);
        EXPECT_EQ(Slot(home, 9), std::make_pair(std::string("Ann"), std::string("50"))) << "round " << round;
        EXPECT_EQ(Slot(home, 8), std::make_pair(std::string("Bob"), std::string("30"))) << "round " << round;
        // Slot 7 still holding None and 0 shows that neither entry was written twice or pushed
        // down.
        EXPECT_EQ(Slot(home, 7), std::make_pair(std::string("None"), std::string("0"))) << "round " << round;
        for (const char* output : {"ann.jsonl", "bob.jsonl"})
            EXPECT_EQ(Messages(JsonLines(ReadFile(work / output))).size(), 1u) << "a warning in round " << round;
        fs::remove_all(home);
    }
}

// A small filesystem of its own, unmounted at the end.
class SmallDisk {
public:
    // Mounting takes root. On failure, errno's text is kept for the skip message, and the
    // destructor does nothing.
    explicit SmallDisk(const std::string& at) : at_(at) {
        fs::create_directories(at);
        // A 64 KiB tmpfs whose root folder has mode 0755.
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // MNT_DETACH unmounts even while something still holds the mount busy.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    // Fills it to the brim.
    void Fill() const {
        // Unbuffered, each fwrite reaches the filesystem and fails once space runs out. Single
        // bytes then take whatever part of a block is left.
        std::FILE* filler = std::fopen((at_ + "/filler").c_str(), "wb");
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        while (std::fputc('x', filler) != EOF) {
        }
        std::fclose(filler);
    }

private:
    std::string at_;
    // Set only when mount returned 0, and the destructor unmounts only then.
    bool mounted_ = false;
    std::string error_;
};

// The cases that need root run as ctest tests of their own, each reported as skipped
// where it cannot run.
class StoreFaultsAsRoot : public StoreFaults {};

TEST_F(StoreFaultsAsRoot, AFullDiskKeepsTheOldTableAndSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem takes root";
    const std::string home = work / "disk";
    // The home is the mount point itself, so the table's folder, the table and the lock all lie on
    // the small filesystem.
    const SmallDisk disk(home);
    if (!disk.Mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << disk.Error();
    // The table is stored before the disk is filled, so the old table is there whole.
    StoreTable(home);
    const std::string oldText = ReadFile(TableIn(home));
    disk.Fill();

    // Two messages are expected: the warning, then the table.
    const std::vector<json> messages = Messages(Run(Scenario(500, "Kim"), home));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["icon"], "warning");
    EXPECT_EQ(messages[0]["title"], "Quorvane");
    const std::string warning = messages[0]["text"];
    EXPECT_NE(warning.find("the disk is full"), std::string::npos) << warning;
    EXPECT_NE(warning.find(TableIn(home)), std::string::npos) << warning;
    // The failed save left the stored text untouched.
    EXPECT_EQ(ReadFile(TableIn(home)), oldText);
    // The table shown after it is the one really stored.
    const std::string shown = messages[1]["text"];
    EXPECT_EQ(shown.find("Kim"), std::string::npos);
    // p9 with 100 is the old slot 9, with two tabs between the name and the score.
    EXPECT_NE(shown.find("p9\t\t100"), std::string::npos);
    // No temporary file is left on the full disk.
    EXPECT_EQ(Contents(home + "/Quorvane"), (std::vector<std::string>{"Quorvane.ini", "Quorvane.lock"}));

    // With room again, the same death saves without a warning.
    fs::remove(home + "/filler");
    EXPECT_EQ(Messages(Run(Scenario(500, "Kim"), home)).size(), 1u);
    EXPECT_EQ(Slot(home, 9), std::make_pair(std::string("Kim"), std::string("500")));
}

// One table the player may not write. what names the case in test output, arrange changes the
// stored home, and reason is the part of the warning expected.
struct Unwritable {
    const char* what;
    void (*arrange)(const std::string& home);
    const char* reason;
};

// gtest prints the parameter by its description with this.
void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.what; }

class UnwritableTest : public StoreFaults, public testing::WithParamInterface<Unwritable> {
protected:
    // The player's own table, made read-only, or kept by another user: nothing is lost,
    // and the player is told.
    void NothingIsLostAndThePlayerIsTold() {
        const Unwritable& c = GetParam();
        const std::string home = work / "home";
        StoreTable(home);
        c.arrange(home);
        // Some arrangements leave no plain file at the table's path, so there is no old text to
        // compare.
        const std::string oldText = fs::is_regular_file(TableIn(home)) ? ReadFile(TableIn(home)) : "";

        // The player is the test user, or Nobody through setpriv when running as root.
        const auto [prefix, sim] = Player();
        const std::vector<json> messages = Messages(Run(Scenario(500, "Kim"), home, prefix, sim));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0]["icon"], "warning");
        const std::string warning = messages[0]["text"];
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find(TableIn(home)), std::string::npos) << warning;
        if (fs::is_regular_file(TableIn(home))) {
            EXPECT_EQ(ReadFile(TableIn(home)), oldText);
        }
        // Kim is missing from the table shown, so the shown table is the one really stored.
        EXPECT_EQ(std::string(messages[1]["text"]).find("Kim"), std::string::npos);
    }
};

TEST_P(UnwritableTest, NothingIsLostAndThePlayerIsTold) { NothingIsLostAndThePlayerIsTold(); }

// Files of another user: only root can make them.
class UnwritableAsRootTest : public UnwritableTest {};

TEST_P(UnwritableAsRootTest, NothingIsLostAndThePlayerIsTold) {
    // Checked before any arranging, since the arrangements chown to Nobody.
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user takes root";
    NothingIsLostAndThePlayerIsTold();
}

// Owner and group are set to the same id. A failed ASSERT ends only this helper, and the failure
// counts against the running test.
void Chown(const std::string& path, uid_t user) { ASSERT_EQ(::chown(path.c_str(), user, user), 0); }

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTest,
    testing::Values(
        Unwritable{"a read-only folder",
                   [](const std::string& home) {
                       // As root, the folder and table go to the player, Nobody, so the player
                       // owns a folder it may not write. Otherwise they stay the test user's.
                       Chown(home + "/Quorvane", ::geteuid() == 0 ? Nobody : ::geteuid());
                       Chown(TableIn(home), ::geteuid() == 0 ? Nobody : ::geteuid());
                       // Owner and others may read and enter, but no one may write, so no file can
                       // be made or replaced inside it.
                       fs::permissions(home + "/Quorvane", fs::perms::owner_read | fs::perms::owner_exec |
                                                               fs::perms::others_read | fs::perms::others_exec);
                   },
                   "its folder is read-only"},
        Unwritable{"a read-only table",
                   [](const std::string& home) {
                       // The home is opened to all so the player can reach it. The folder stays
                       // the player's, and only the table loses its write bits.
                       fs::permissions(home, fs::perms::all);
                       Chown(home + "/Quorvane", ::geteuid() == 0 ? Nobody : ::geteuid());
                       Chown(TableIn(home), ::geteuid() == 0 ? Nobody : ::geteuid());
                       fs::permissions(TableIn(home), fs::perms::owner_read | fs::perms::others_read);
                   },
                   "the file is read-only"},
        Unwritable{"a file where the folder should be",
                   [](const std::string& home) {
                       // A plain file of the same name takes the folder's place.
                       fs::remove_all(home + "/Quorvane");
                       std::ofstream(home + "/Quorvane") << "not a folder";
                   },
                   "a file stands where its folder should be"},
        Unwritable{"a folder where the table should be",
                   [](const std::string& home) {
                       // A folder takes the table's place under the same name.
                       fs::remove(TableIn(home));
                       fs::create_directory(TableIn(home));
                   },
                   "a folder stands where the file should be"}));

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableAsRootTest,
    testing::Values(Unwritable{"a table of another user in the player's folder",
                               [](const std::string& home) { Chown(home + "/Quorvane", Nobody); },
                               "the file is read-only"},
                    Unwritable{"a private table of another user",
                               [](const std::string& home) {
                                   // The player owns the folder, but the table stays root's with
                                   // owner read and write only, so the player may not read it.
                                   Chown(home + "/Quorvane", Nobody);
                                   fs::permissions(TableIn(home), fs::perms::owner_read | fs::perms::owner_write);
                               },
                               "Quorvane may not read the file"},
                    Unwritable{"a lock file of another user, closed to all",
                               [](const std::string& home) {
                                   // Folder and table go to the player. The lock that StoreTable's
                                   // Commit made stays root's and is closed to all, so the player
                                   // cannot open it.
                                   Chown(home + "/Quorvane", Nobody);
                                   Chown(TableIn(home), Nobody);
                                   fs::permissions(home + "/Quorvane/Quorvane.lock", fs::perms::none);
                               },
                               "Quorvane may not open the lock file"}));

// The table behind a symbolic link that cannot be followed. `link` is made a link to a
// place under `elsewhere`, which holds a table the player may or may not reach.
struct Unreachable {
    const char* what;
    void (*arrange)(const std::string& link, const std::string& elsewhere);
    bool folder;         // the Quorvane folder is the link, not the table
    const char* reason;  // part of what the player is told
};

void PrintTo(const Unreachable& c, std::ostream* os) { *os << c.what; }

class UnreachableTest : public StoreFaults, public testing::WithParamInterface<Unreachable> {
protected:
    // Gives only the message lines of one run as the player.
    std::vector<json> RunAsPlayer(const std::string& scenario, const std::string& home) {
        const auto [prefix, sim] = Player();
        return Messages(Run(scenario, home, prefix, sim));
    }
};

// Neither the view nor a save after a death replaces the link or what it leads to by a
// table of their own: the player is told, naming the link and why.
TEST_P(UnreachableTest, TheLinkStaysAndThePlayerIsTold) {
    const Unreachable& c = GetParam();
    const std::string home = work / "home";
    const std::string elsewhere = work / "elsewhere";
    // The real table lies under elsewhere, and arrange may move it or point the link past it.
    StoreTable(elsewhere);
    const std::string kept = ReadFile(TableIn(elsewhere));
    // The link is the table's path, or the Quorvane folder when folder is set. Its parent is
    // created first, since arrange only makes the link.
    const std::string link = c.folder ? home + "/Quorvane" : TableIn(home);
    fs::create_directories(c.folder ? home : home + "/Quorvane");
    c.arrange(link, elsewhere);
    // The link's target and the folder's names are kept to show that neither run changes or adds
    // anything.
    const std::string target = fs::read_symlink(link);
    const std::string folder = fs::path(link).parent_path();
    const std::vector<std::string> there = Contents(folder);

    const std::string view = work / "view.json";
    // A scenario that only opens the high-scores menu, so the view is checked as well as the save.
    std::ofstream(view) << R"({"passes": [{"events": [["menu", "mnuHighScores"]]}]})";
    // Each run's warning must begin with its own opening, one for reading at the view and one for
    // saving after the death.
    for (const auto& [scenario, told] : {std::pair{view, "The table of the best players could not be read: "},
                                         std::pair{Scenario(500, "Kim"), "Your score could not be saved: "}}) {
        const std::vector<json> messages = RunAsPlayer(scenario, home);
        ASSERT_EQ(messages.size(), 2u) << told;
        EXPECT_EQ(messages[0]["icon"], "warning");
        const std::string warning = messages[0]["text"];
        EXPECT_TRUE(warning.starts_with(told)) << warning;
        // The link is named with a blank after it, so a longer path that merely starts with it
        // does not count.
        EXPECT_NE(warning.find("the link " + link + " "), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_NE(warning.find(TableIn(home)), std::string::npos) << warning;
        EXPECT_EQ(std::string(messages[1]["text"]).find("Kim"), std::string::npos);

        // Nothing made beside the link either: no table, no lock, no leftover.
        EXPECT_EQ(fs::read_symlink(link), target);
        EXPECT_EQ(Contents(folder), there);
    }
    // The private folder may have been closed to all. It is opened again so the last check can
    // read the table through elsewhere's link.
    if (fs::exists(elsewhere + "/private")) fs::permissions(elsewhere + "/private", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(TableIn(elsewhere)), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableTest,
    testing::Values(
        Unreachable{"a link into a folder the player may not open",
                    [](const std::string& link, const std::string& elsewhere) {
                        fs::create_directory(elsewhere + "/private");
                        // The table moves into private. Both the home's link and elsewhere's own
                        // table path then point to it.
                        fs::rename(TableIn(elsewhere), elsewhere + "/private/table.ini");
                        fs::create_symlink(elsewhere + "/private/table.ini", link);
                        fs::create_symlink(elsewhere + "/private/table.ini", TableIn(elsewhere));
                        // Owner-only, the folder is closed to the player when running as root,
                        // since the player is then Nobody.
                        fs::permissions(elsewhere + "/private", fs::perms::owner_all);
                        // As root the player is another user; as one, not even its owner
                        // may open a folder closed to all.
                        if (::geteuid() != 0) fs::permissions(elsewhere + "/private", fs::perms::none);
                    },
                    false, "in a folder Quorvane may not open"},
        Unreachable{"a link to a table that is not there",
                    [](const std::string& link, const std::string& elsewhere) {
                        // A link to a file that does not exist in a folder that does.
                        fs::create_symlink(elsewhere + "/Quorvane/gone.ini", link);
                    },
                    false, "which does not exist"},
        Unreachable{"a link through a folder that is not there",
                    [](const std::string& link, const std::string& elsewhere) {
                        fs::create_symlink(elsewhere + "/gone/Quorvane.ini", link);
                    },
                    false, "which does not exist"},
        Unreachable{"a loop of links",
                    [](const std::string& link, const std::string&) {
                        // Relative links resolve in the link's folder: Quorvane.ini points to
                        // loop.ini and loop.ini back to Quorvane.ini, so following them never
                        // ends.
                        fs::create_symlink("loop.ini", link);
                        fs::create_symlink("Quorvane.ini", fs::path(link).parent_path() / "loop.ini");
                    },
                    false, "leads round in a loop of links"},
        Unreachable{"the table's folder, a link to a folder that is not there",
                    [](const std::string& link, const std::string& elsewhere) {
                        // The Quorvane folder itself is a link to a folder that does not exist.
                        fs::create_symlink(elsewhere + "/gone", link);
                    },
                    true, "which does not exist"}));

}  // namespace
}  // namespace quorvane
