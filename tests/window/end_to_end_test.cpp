// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a real X server: keys from xdotool, pictures from import.
// Run by ctest under xvfb-run.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "desktop.h"
#include "window/pictures.h"

namespace quorvane::test {
namespace {

// Starts the game and gives its window once it is shown; empty if it never is.
QString StartGame(QProcess& game, const QProcessEnvironment& env) {
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUORVANE_PROGRAM), {});
    if (!game.waitForStarted()) return {};
    return Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(game.processId()), "--name",
                    "^Quorvane$"},
                   StartMs)
        .section('\n', 0, 0);
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "run under xvfb-run";
        game.setProcessEnvironment(GameEnvironment(config));
        game.start(QStringLiteral(QUORVANE_PROGRAM), {});
        ASSERT_TRUE(game.waitForStarted());
        window = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(game.processId()),
                          "--name", "^Quorvane$"})
                     .section('\n', 0, 0);
        ASSERT_FALSE(window.isEmpty());
        Xdotool({"windowfocus", "--sync", window});
        player = LoadPictures().player;
    }

    void TearDown() override {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished();
        }
    }

    // The 320 by 240 playfield read back from a screenshot of the window at its zoom.
    QImage Playfield() {
        const QImage shot = Screenshot(window);
        const int zoom = shot.width() / 320;
        EXPECT_GE(zoom, 1);
        EXPECT_EQ(shot.width() % 320, 0);
        const int top = shot.height() - 240 * zoom;  // below the menu bar
        QImage field(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) field.setPixel(x, y, shot.pixel(x * zoom, top + y * zoom));
        return field;
    }

    // Where the player's picture lies on the playfield, by its opaque pixels.
    std::optional<QPoint> FindPlayer(const QImage& field) { return Find(player, field); }

    void Hold(const char* key, int ms) {
        Xdotool({"keydown", key});
        Pause(ms);
        Xdotool({"keyup", key});
        Pause(100);
    }

    QTemporaryDir config;
    QProcess game;
    QString window;
    QImage player;
};

TEST_F(EndToEnd, ArrowsMoveThePlayerHowToPlayHoldsTheGameAndEscapeEnds) {
    const std::optional<QPoint> start = FindPlayer(Playfield());
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(*start, QPoint(168, 96));

    Hold("Right", 400);
    const std::optional<QPoint> right = FindPlayer(Playfield());
    ASSERT_TRUE(right.has_value());
    EXPECT_GE(right->x() - start->x(), 20);
    EXPECT_EQ(right->y(), start->y());

    Hold("Up", 300);
    Hold("space", 200);
    const std::optional<QPoint> up = FindPlayer(Playfield());
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->x(), right->x());
    EXPECT_LE(up->y(), start->y() - 15);

    // The monsters drift while the game runs...
    const QImage moving = Playfield();
    Pause(300);
    EXPECT_NE(Playfield(), moving);

    // ...and stand still while How to Play is open.
    Xdotool({"key", "alt+h"});
    Xdotool({"key", "p"});
    const QString box = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^How to Play - Quorvane$"});
    ASSERT_FALSE(box.isEmpty());
    const QImage held = Playfield();
    Pause(300);
    EXPECT_EQ(Playfield(), held);
    const QImage boxShot = Screenshot(box.section('\n', 0, 0));
    EXPECT_GT(boxShot.width(), 200);

    Xdotool({"key", "Return"});
    Pause(200);
    EXPECT_TRUE(Xdotool({"search", "--onlyvisible", "--name", "^How to Play - Quorvane$"}).isEmpty());
    const QImage resumed = Playfield();
    Pause(300);
    EXPECT_NE(Playfield(), resumed);

    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(game.waitForFinished(1000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

// A key released while a menu or a box has the keyboard is released in the game too:
// the player stands still after it closes, and the other keys work at once.
TEST_F(EndToEnd, AKeyReleasedWhileAMenuOrBoxIsOpenDoesNotStick) {
    struct Case {
        const char* held;
        const char* other;  // the opposite arrow, which a stuck key would cancel
        QStringList open;   // xdotool key names that open the menu or box
        QStringList close;
    };
    for (const Case& c : {Case{"Left", "Right", {"alt+f"}, {"Escape"}},
                          Case{"Down", "Up", {"alt+h"}, {"Escape"}},
                          Case{"Right", "Left", {"alt+h", "p"}, {"Return"}}}) {
        SCOPED_TRACE(c.held + (" then " + c.open.join(' ')).toStdString());
        Xdotool({"windowfocus", "--sync", window});
        Xdotool({"keydown", c.held});
        Pause(150);
        for (const QString& key : c.open) {
            Xdotool({"key", key});
            Pause(150);
        }
        Xdotool({"keyup", c.held});
        Pause(100);
        for (const QString& key : c.close) Xdotool({"key", key});
        Pause(200);

        const std::optional<QPoint> before = FindPlayer(Playfield());
        Pause(300);
        const std::optional<QPoint> after = FindPlayer(Playfield());
        ASSERT_TRUE(before && after);
        EXPECT_EQ(*after, *before) << "the player walks on with no key down";

        // The keys are the game's again, without a click: the other arrow moves.
        Hold(c.other, 300);
        const std::optional<QPoint> moved = FindPlayer(Playfield());
        ASSERT_TRUE(moved.has_value());
        EXPECT_NE(*moved, *after) << c.other << " does nothing";
    }
    EXPECT_EQ(game.state(), QProcess::Running);
}

// Docks and task bars group a window under the launcher whose name, or whose
// StartupWMClass, is the window's class.
TEST_F(EndToEnd, TheWindowsClassIsItsDesktopEntrysName) {
    const QString entry = QStringLiteral(QUORVANE_DESKTOP_ENTRY);
    const QString name = QFileInfo(entry).completeBaseName();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("\nStartupWMClass=" + name + "\n"));
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = Said(QStringLiteral("xprop"), {"-id", window, "WM_CLASS"});
    EXPECT_TRUE(wmClass.endsWith(", \"" + name + "\"")) << wmClass.toStdString();
}

TEST_F(EndToEnd, AWindowDestroyedByAnotherProgramEndsTheGameAsClosingDoes) {
    Xdotool({"windowclose", window});
    ASSERT_TRUE(game.waitForFinished(1000)) << "the program runs on without its window";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

// The desktop ending the session, or Ctrl-C in the game's terminal, ends the game as
// closing its window does: an ordinary end, not a kill.
TEST(EndSignals, EndTheGameAsClosingItsWindowDoes) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        QTemporaryDir config;
        QProcess game;
        game.setProcessEnvironment(GameEnvironment(config));
        game.start(QStringLiteral(QUORVANE_PROGRAM), {});
        ASSERT_TRUE(game.waitForStarted());
        ASSERT_FALSE(Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(game.processId()), "--name",
                              "^Quorvane$"},
                             StartMs)
                         .isEmpty());
        ::kill(static_cast<pid_t>(game.processId()), signal);
        ASSERT_TRUE(game.waitForFinished(StartMs));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
    }
}

// A sound server that takes the game's connection and never answers, as a stopped one
// does: a socket where PULSE_SERVER points, listening, never accepting.
class SilentServer {
public:
    explicit SilentServer(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0;
    }
    ~SilentServer() { ::close(fd_); }
    bool Listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

// A sound device that takes sound until its buffer is full and then no more, as when the
// server stops in play: ALSA's file output into a FIFO that the test holds open for
// reading and never reads.
class StuckDevice {
public:
    explicit StuckDevice(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) == 0)
            reader_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~StuckDevice() { ::close(reader_); }
    bool Ready() const { return reader_ >= 0; }
    // The game's sound fills most of the pipe: its device is open and about to hang.
    bool Filling() const {
        int held = 0;
        return ::ioctl(reader_, FIONREAD, &held) == 0 && held >= ::fcntl(reader_, F_GETPIPE_SZ) / 2;
    }

private:
    int reader_ = -1;
};

// The game with `env` shows its window as usual, and once `hang` has made its sound hang,
// Escape ends it at once with status 0. Before, the end waited for the server: 30 s for
// one that hangs from the start, for ever for one that hangs in play.
void EndsWhileTheSoundHangs(const QProcessEnvironment& env, const std::function<bool()>& hang) {
    QProcess game;
    const QString window = StartGame(game, env);
    ASSERT_FALSE(window.isEmpty()) << "no window while the sound server hangs";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hang() && std::chrono::steady_clock::now() < giveUp) Pause(50);
    ASSERT_TRUE(hang()) << "the sound never hung";
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "Escape"});
    const bool ended = game.waitForFinished(5000);
    if (!ended) game.kill();
    ASSERT_TRUE(ended) << "the game waits for its sound device";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

TEST(HungSound, AServerThatNeverAnswersHoldsNeitherTheWindowNorTheEnd) {
    QTemporaryDir config;
    const SilentServer server(config.filePath(QStringLiteral("native")));
    ASSERT_TRUE(server.Listening());
    QProcessEnvironment env = GameEnvironment(config);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("pulseaudio"));
    env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + config.filePath(QStringLiteral("native")));
    // Still opening the device when Escape comes.
    EndsWhileTheSoundHangs(env, [] { return true; });
}

TEST(HungSound, ADeviceThatHangsInPlayDoesNotHoldTheEnd) {
    QTemporaryDir config;
    const QString pipe = config.filePath(QStringLiteral("sound"));
    const StuckDevice device(pipe);
    ASSERT_TRUE(device.Ready());
    QProcessEnvironment env = GameEnvironment(config);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("alsa"));
    env.insert(QStringLiteral("AUDIODEV"), "file:FILE=" + pipe + ",FORMAT=raw");
    EndsWhileTheSoundHangs(env, [&device] { return device.Filling(); });
}

TEST(LostDisplay, EndsTheProgramWithOneLineAndAFailure) {
    // A display of its own, which the test then takes away.
    QProcess server;
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    QTemporaryDir config;
    QProcessEnvironment env = GameEnvironment(config);
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(game.waitForStarted());
    QProcess search;
    search.setProcessEnvironment(env);
    search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--pid",
                                             QString::number(game.processId()), "--name", "^Quorvane$"});
    ASSERT_TRUE(search.waitForFinished(10000));
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    ASSERT_TRUE(game.waitForFinished(5000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(game.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
}

// Every playfield pixel is a square of the same whole number of screen pixels, also at
// a device pixel ratio of 1.25 (where Qt paints the steps) and 2 (where they go straight
// to the window's backing store), and the window holds the playfield with no letterbox.
TEST(Scaling, EveryPlayfieldPixelIsAWholeSquareOfScreenPixels) {
    const QImage office = LoadPictures().background;
    for (const char* ratio : {"1", "1.25", "2"}) {
        SCOPED_TRACE(std::string("device pixel ratio ") + ratio);
        QTemporaryDir config;
        QProcessEnvironment env = GameEnvironment(config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(ratio));
        QProcess game;
        const QString window = StartGame(game, env);
        ASSERT_FALSE(window.isEmpty());
        Pause(300);
        const QImage shot = Screenshot(window);
        Xdotool({"windowfocus", "--sync", window});
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(game.waitForFinished(2000));

        // The playfield fills the window's width and lies below the menu bar.
        const int zoom = shot.width() / 320;
        ASSERT_GE(zoom, 2);
        EXPECT_EQ(shot.width(), 320 * zoom);
        const int top = shot.height() - 240 * zoom;
        ASSERT_GT(top, 10);
        int uneven = 0, background = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb corner = shot.pixel(x * zoom, top + y * zoom);
                for (int dy = 0; dy < zoom; ++dy)
                    for (int dx = 0; dx < zoom; ++dx)
                        uneven += shot.pixel(x * zoom + dx, top + y * zoom + dy) != corner;
                background += corner == office.pixel(x, y);
            }
        EXPECT_EQ(uneven, 0);
        // Most of the office shows between the sprites, each pixel where it belongs.
        EXPECT_GT(background, 320 * 240 * 8 / 10);
    }
}

// Every pixel of the icon repeats in blocks of `factor`: scaled nearest-neighbour.
bool Blocky(const QImage& icon, int factor) {
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (icon.pixel(x, y) != icon.pixel(x - x % factor, y - y % factor)) return false;
    return true;
}

TEST(Install, GivesAPlayableProgramWithItsFilesDesktopEntryIconsAndMetainfo) {
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(QUORVANE_CMAKE),
                  {"--install", QStringLiteral(QUORVANE_BUILD_DIR), "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString root = prefix.path();
    const QString id = QStringLiteral("org.quorvane.Quorvane");

    for (const char* file :
         {"quorvane", "Music1.mid", "Music2.mid", "Music3.mid", "Music4.mid", "bang.wav", "explode.wav"})
        EXPECT_TRUE(QFile::exists(root + "/lib/quorvane/" + file)) << file;

    const QString desktop = root + "/share/applications/" + id + ".desktop";
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    for (const QString& line :
         {QStringLiteral("Categories=Game;ArcadeGame;"), QStringLiteral("Exec=quorvane"), "Icon=" + id})
        EXPECT_TRUE(text.contains(line + '\n')) << line.toStdString();
    QProcess check;
    check.start(QStringLiteral("desktop-file-validate"), {desktop});
    ASSERT_TRUE(check.waitForFinished());
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    check.start(QStringLiteral("appstreamcli"),
                {"validate", "--no-net", root + "/share/metainfo/" + id + ".metainfo.xml"});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    const QImage monster = LoadPictures().monster.convertToFormat(QImage::Format_ARGB32);
    for (const auto& [size, factor] : {std::pair{16, 1}, {32, 1}, {48, 3}, {64, 2}, {128, 4}, {256, 8}}) {
        const QImage icon(QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(root).arg(size).arg(id));
        SCOPED_TRACE(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_TRUE(Blocky(icon, factor));
        if (size % 32 == 0) {
            const QImage back = icon.convertToFormat(QImage::Format_ARGB32)
                                    .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            EXPECT_EQ(back, monster);
        }
    }

    // The launcher on the PATH starts the installed program, which Escape ends.
    QTemporaryDir config;
    QProcess game;
    game.setProcessEnvironment(GameEnvironment(config));
    game.start(root + "/bin/quorvane", {});
    ASSERT_TRUE(game.waitForStarted());
    const QString window = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Quorvane$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(game.waitForFinished(2000));
    EXPECT_EQ(game.exitCode(), 0);
}

TEST(NoDisplay, SaysSoInOneLineAndFails) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(game.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("graphical desktop"))) << said.toStdString();
}

}  // namespace
}  // namespace quorvane::test
