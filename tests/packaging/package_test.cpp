// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a player and a packager get it. A fresh build folder is configured for the
// game alone (scripts/configure-game.sh, as play.sh does) and only the program's target
// is built: it must hold the whole game and install. cpack then makes the Debian package
// from it, which is checked with dpkg-deb and lintian, unpacked into a temporary root and
// played from there under a real X server. Run by ctest under xvfb-run.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Source, Fresh and Version come from the build's QUORVANE_ definitions; Fresh is wiped and
// rebuilt once per run by SetUpTestSuite.
const fs::path Source = QUORVANE_SOURCE_DIR;
const fs::path Fresh = QUORVANE_FRESH_DIR;
const std::string Version = QUORVANE_VERSION;
// Each file's folder is only where it lies under assets/; the build folder's bin/ and the
// install's lib/quorvane hold them flat, by name.
struct MediaFile {
    const char* folder;  // in assets/
    const char* name;
};
constexpr MediaFile Media[] = {{"music", "Music1.mid"}, {"music", "Music2.mid"},   {"music", "Music3.mid"},
                               {"music", "Music4.mid"}, {"sounds", "explode.wav"}, {"sounds", "bang.wav"}};
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
// QString::arg replaces both %1 markers, so size 48 gives
// share/icons/hicolor/48x48/apps/org.quorvane.Quorvane.png.
const std::string IconPath = "share/icons/hicolor/%1x%1/apps/org.quorvane.Quorvane.png";

// finished is true only when the process ended normally within its time; status keeps -1 for a
// process that never gave an exit code.
struct Ran {
    bool finished = false;
    int status = -1;
    std::string out;
    std::string err;
    bool Ok() const { return finished && status == 0; }
    std::string Said() const { return out + err; }
};

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// On a timeout or crash the process is killed and waited for, so the QProcess is not destroyed
// while it runs; Qt's error string goes into err, so a program that would not start still explains
// itself through Said.
Ran Execute(const QString& program, const QStringList& args, int timeoutMs = 60000,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Ran ran;
    ran.finished = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    if (!ran.finished) {
        p.kill();
        p.waitForFinished();
    }
    ran.status = p.exitCode();
    ran.out = p.readAllStandardOutput().toStdString();
    ran.err = p.readAllStandardError().toStdString();
    if (!ran.finished) ran.err += program.toStdString() + ": " + p.errorString().toStdString() + "\n";
    return ran;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The whole file as bytes; a file that cannot be opened reads as empty, which the comparisons
    // then report as a mismatch.
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Icon(int size) { return QString::fromStdString(IconPath).arg(size).toStdString(); }

// The ELF file still has its symbol table: it was not stripped.
bool HasSymbols(const fs::path& program) {
    // -S lists the section headers and -W keeps their names whole on one line each, so .symtab can
    // be searched for as text.
    const Ran sections = Execute("readelf", {"-S", "-W", Q(program)});
    EXPECT_TRUE(sections.Ok()) << sections.Said();
    return sections.out.find(".symtab") != std::string::npos;
}

// Built once for all the tests below; each step keeps what it said for the test that
// needs it.
class Package : public testing::Test {
protected:
    // Runs once for the suite; each stage stops at the first failure, leaving the later results
    // unfinished, so Built and Packaged name the first stage that failed.
    static void SetUpTestSuite() {
        fs::remove_all(Fresh);
        configure = Execute(Q(Source / "scripts/configure-game.sh"), {Q(Fresh)});
        if (!configure.Ok()) return;
        // Only the program's target is built, with fifteen minutes allowed; the media and the
        // install must come with it alone.
        build = Execute(QUORVANE_CMAKE, {"--build", Q(Fresh), "-j2", "--target", "quorvane"}, 15 * 60 * 1000);
        if (!build.Ok()) return;
        cpack = Execute(QUORVANE_CPACK, {"--config", Q(Fresh / "CPackConfig.cmake"), "-B", Q(Fresh)},
                        5 * 60 * 1000);
        // The package's name ends in dpkg's architecture, trimmed of its newline; cpack's own
        // success is checked later, by Packaged.
        const Ran arch = Execute("dpkg", {"--print-architecture"});
        deb = Fresh / ("quorvane_" + Version + "_" +
                       QString::fromStdString(arch.out).trimmed().toStdString() + ".deb");
    }

    // Returned as AssertionResult so that ASSERT_TRUE prints the failing stage's whole output.
    static testing::AssertionResult Built() {
        if (!configure.Ok())
            return testing::AssertionFailure() << "configuring failed:\n" << configure.Said();
        if (!build.Ok()) return testing::AssertionFailure() << "building failed:\n" << build.Said();
        return testing::AssertionSuccess();
    }
    static testing::AssertionResult Packaged() {
        // Packaging needs the build, so a build failure is reported as such and not as a missing
        // package.
        if (testing::AssertionResult built = Built(); !built) return built;
        if (!cpack.Ok()) return testing::AssertionFailure() << "cpack failed:\n" << cpack.Said();
        if (!fs::is_regular_file(deb))
            return testing::AssertionFailure() << deb << " is missing:\n" << cpack.Said();
        return testing::AssertionSuccess();
    }
    static std::string Field(const char* name) {
        // dpkg-deb prints one control field's value; it is trimmed of its line end before
        // comparison.
        const Ran field = Execute("dpkg-deb", {"--field", Q(deb), name});
        EXPECT_TRUE(field.Ok()) << field.Said();
        return QString::fromStdString(field.out).trimmed().toStdString();
    }

    // Shared by every test and filled only in SetUpTestSuite.
    static inline Ran configure, build, cpack;
    static inline fs::path deb;
};

TEST_F(Package, TheProgramTargetAloneGivesTheWholeGameAndItsInstall) {
    ASSERT_TRUE(Built());
    for (const auto& [folder, name] : Media) {
        SCOPED_TRACE(name);
        // Every media file must be copied into the build's bin folder byte for byte.
        ASSERT_TRUE(fs::is_regular_file(Fresh / "bin" / name));
        EXPECT_EQ(Read(Fresh / "bin" / name), Read(Source / "assets" / folder / name));
    }

    QTemporaryDir prefix;
    const Ran install =
        Execute(QUORVANE_CMAKE, {"--install", Q(Fresh), "--strip", "--prefix", prefix.path()});
    ASSERT_TRUE(install.Ok()) << install.Said();
    const fs::path root = prefix.path().toStdString();
    EXPECT_TRUE(fs::is_regular_file(root / "bin/quorvane"));
    for (const auto& file : Media)
        EXPECT_TRUE(fs::is_regular_file(root / "lib/quorvane" / file.name)) << file.name;
    for (const int size : IconSizes) EXPECT_TRUE(fs::is_regular_file(root / Icon(size))) << size;
    EXPECT_TRUE(fs::is_regular_file(root / "share/man/man6/quorvane.6.gz"));
    EXPECT_FALSE(HasSymbols(root / "lib/quorvane/quorvane"));
}

TEST_F(Package, IsNamedAfterItsVersionDependsOnQtSdlMixerAndASoundFontAndRecommendsWayland) {
    ASSERT_TRUE(Packaged());
    EXPECT_EQ(Field("Package"), "quorvane");
    EXPECT_EQ(Field("Version"), Version);
    EXPECT_EQ(Field("Section"), "games");
    const std::string depends = Field("Depends");
    // Matched as substrings, so an alternative must appear exactly as written, with its bar and
    // spaces.
    for (const char* needed : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins",
                               "libsdl2-mixer-2.0-0", "timgm6mb-soundfont | fluid-soundfont-gm"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " not in " << depends;
    // A Wayland desktop gets a native window, where the plugin is installed as
    // recommended; without it, an X display or the one line naming the package.
    EXPECT_EQ(Field("Recommends"), "qt6-wayland");
}

TEST_F(Package, HoldsTheGameItsDesktopFilesAndItsPapersUnderUsr) {
    ASSERT_TRUE(Packaged());
    const Ran contents = Execute("dpkg-deb", {"--contents", Q(deb)});
    ASSERT_TRUE(contents.Ok()) << contents.Said();
    std::vector<std::string> expected = {"usr/games/quorvane",
                                         "usr/lib/quorvane/quorvane",
                                         "usr/share/applications/org.quorvane.Quorvane.desktop",
                                         "usr/share/metainfo/org.quorvane.Quorvane.metainfo.xml",
                                         "usr/share/man/man6/quorvane.6.gz",
                                         "usr/share/doc/quorvane/copyright",
                                         "usr/share/doc/quorvane/changelog.gz"};
    // dpkg-deb --contents ends each line with the path after " ./", which is what each expected
    // file is searched for.
    for (const auto& file : Media) expected.push_back(std::string("usr/lib/quorvane/") + file.name);
    for (const int size : IconSizes) expected.push_back("usr/" + Icon(size));
    for (const std::string& file : expected)
        EXPECT_NE(contents.out.find(" ./" + file + "\n"), std::string::npos) << file << " missing:\n"
                                                                             << contents.out;

    std::istringstream lines(contents.out);
    // Every listed line must lie under usr/, and nothing may go to usr/bin.
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.find(" ./usr/"), std::string::npos) << "outside /usr: " << line;
    EXPECT_EQ(contents.out.find(" ./usr/bin/"), std::string::npos) << "the launcher belongs in /usr/games";
}

TEST_F(Package, CarriesTheWholeLicenceTextAndAChangelogOfItsVersion) {
    ASSERT_TRUE(Packaged());
    QTemporaryDir root;
    ASSERT_TRUE(Execute("dpkg-deb", {"-x", Q(deb), root.path()}).Ok());
    const fs::path doc = root.path().toStdString() + "/usr/share/doc/quorvane";

    // Machine-readable: the GPL by reference to Debian's copy, the other licence in full.
    const std::string copyright = Read(doc / "copyright");
    // rfind at position 0 tests that the file begins with the Format line.
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u);
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);
    const std::string heading = "\nLicense: CC-BY-SA-4.0\n";
    // The text after the last CC-BY-SA-4.0 heading is the licence itself.
    const std::size_t text = copyright.rfind(heading);
    ASSERT_NE(text, std::string::npos);
    std::istringstream lines(copyright.substr(text + heading.size()));
    std::string unfolded;
    for (std::string line; std::getline(lines, line);) {
        // Each line of a field's body starts with a space and a lone " ." stands for an empty
        // line; undone, the text must equal the source's licence file.
        ASSERT_EQ(line[0], ' ') << "not a continuation line: " << line;
        unfolded += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    EXPECT_EQ(unfolded, Read(Source / "LICENSES/CC-BY-SA-4.0.txt"));

    const Ran changelog = Execute("gzip", {"-dc", Q(doc / "changelog.gz")});
    ASSERT_TRUE(changelog.Ok()) << changelog.Said();
    // The first changelog entry must be for the version being packaged.
    EXPECT_EQ(changelog.out.rfind("quorvane (" + Version + ") ", 0), 0u) << changelog.out;

    EXPECT_FALSE(HasSymbols(root.path().toStdString() + "/usr/lib/quorvane/quorvane"));
}

TEST_F(Package, LintianFindsNoErrors) {
    ASSERT_TRUE(Packaged());
    // The tests' own set-up installs it: a missing one is a fault of the machine, never a pass.
    ASSERT_FALSE(QStandardPaths::findExecutable("lintian").isEmpty())
        << "lintian is not installed; scripts/setup.sh test installs it";
    // Lintian leaves a file of its own behind in the temporary folder; it gets one that goes.
    const QTemporaryDir temporary;
    // Lintian's leftover file goes into a folder of its own, removed with the QTemporaryDir.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", temporary.path());
    const Ran lintian =
        Execute("lintian", {"--fail-on", "error", "--tag-display-limit", "0", Q(deb)}, 5 * 60 * 1000, env);
    EXPECT_TRUE(lintian.Ok()) << lintian.Said();
    std::cout << lintian.out;
}

// Signed 16-bit samples, as SDL's disk driver writes them: the root mean square from the
// first sound on, as a share of full scale.
double Loudness(const std::string& raw) {
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    if (first == samples.size()) return 0;
    double sum = 0;
    for (std::size_t i = first; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    // For example, after the leading zeros the samples 100 and -100 give 100 / 32768, about 0.003.
    return std::sqrt(sum / double(samples.size() - first)) / 32768.0;
}

TEST_F(Package, UnpackedPlaysItsMusicAndEscapeEndsIt) {
    ASSERT_TRUE(Packaged());
    ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "run under xvfb-run";
    QTemporaryDir root, home, runtime;
    ASSERT_TRUE(Execute("dpkg-deb", {"-x", Q(deb), root.path()}).Ok());

    const QString audio = home.path() + "/audio.raw";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so Qt picks the platform for the X display from DISPLAY; sound goes to a file,
    // config and cache into the temporary home.
    env.remove("QT_QPA_PLATFORM");
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", audio);
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    // Not Qt's default one in the temporary folder, which would stay behind.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(root.path() + "/usr/games/quorvane", {});
    ASSERT_TRUE(game.waitForStarted());
    const QString pid = QString::number(game.processId());
    // --sync waits up to twenty seconds for a visible window of this process titled exactly
    // Quorvane; the first id found is used.
    const Ran window = Execute(
        "xdotool", {"search", "--sync", "--onlyvisible", "--pid", pid, "--name", "^Quorvane$"}, 20000);
    ASSERT_TRUE(window.Ok()) << window.Said() << game.readAllStandardError().toStdString();
    const QString id = QString::fromStdString(window.out).section('\n', 0, 0);

    // Three seconds of play give the music time to be written before focus and Escape are sent.
    std::this_thread::sleep_for(3s);
    Execute("xdotool", {"windowfocus", "--sync", id});
    Execute("xdotool", {"key", "Escape"});
    ASSERT_TRUE(game.waitForFinished(5000)) << "Escape did not end the game";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();

    const std::string raw = Read(audio.toStdString());
    // 44100 frames of four bytes each (16-bit stereo) are one second of sound at 44100 Hz.
    EXPECT_GT(raw.size(), 44100u * 4) << "less than a second of sound was written";
    EXPECT_GT(Loudness(raw), 0.01) << "the music is not heard";
}

}  // namespace
}  // namespace quorvane::test
