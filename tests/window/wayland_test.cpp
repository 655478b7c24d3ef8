// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a Wayland desktop, natively: a headless weston of the test's own,
// with no X display anywhere. Run by ctest as it is, without an X server.

#include <signal.h>

#include <QDir>
#include <QTemporaryDir>

#include "desktop.h"
#include "window/pictures.h"

namespace quorvane::test {
namespace {

constexpr auto Socket = "quorvane-test";

// The compositor, with the screenshot protocol (--debug) and a runtime folder of its own.
class Weston {
public:
    explicit Weston(const QTemporaryDir& runtime) : runtime_(runtime) {}

    bool Up() const {
        return weston_.Started() &&
               WaitFor([this] { return QFile::exists(runtime_.filePath(QString::fromLatin1(Socket))); }, 10000);
    }

    // What a client of this compositor, and only of it, runs with.
    static QProcessEnvironment Environment(const QTemporaryDir& runtime) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(Socket));
        return env;
    }

private:
    const QTemporaryDir& runtime_;
    Background weston_{QStringLiteral("weston"),
                       {"--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=640",
                        "--idle-time=0", "--debug", QStringLiteral("--socket=") + Socket},
                       Environment(runtime_),
                       runtime_.path()};
};

// The compositor's whole output, as weston-screenshooter saves it.
QImage Screenshot(const QTemporaryDir& runtime) {
    QDir folder(runtime.path());
    for (const QString& old : folder.entryList({QStringLiteral("wayland-screenshot-*.png")})) folder.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(Weston::Environment(runtime));
    shooter.setWorkingDirectory(runtime.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000)) return {};
    const QStringList shots = folder.entryList({QStringLiteral("wayland-screenshot-*.png")});
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

class Wayland : public testing::Test {
protected:
    void TearDown() override {
        if (game.state() == QProcess::NotRunning) return;
        game.kill();
        game.waitForFinished();
    }

    const QTemporaryDir runtime;
    const Weston weston{runtime};
    const QTemporaryDir config;
    QProcess game;
};

TEST_F(Wayland, TheGameRunsNativelyShowsItsWindowAndEndsWhenAsked) {
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(weston.Up()) << "weston did not start";

    QProcessEnvironment env = GameEnvironment(config);
    const QProcessEnvironment wayland = Weston::Environment(runtime);
    env.remove(QStringLiteral("DISPLAY"));
    for (const QString& name : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("WAYLAND_DISPLAY")})
        env.insert(name, wayland.value(name));
    // The game's own words to the compositor, on its standard error.
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(game.waitForStarted());

    // A native Wayland window of the desktop entry's app, in the desktop's own shell.
    QByteArray said;
    const auto toplevel = [&] {
        game.waitForReadyRead(50);
        said += game.readAllStandardError();
        return said.contains("xdg_toplevel") && said.contains(".set_app_id(");
    };
    ASSERT_TRUE(WaitFor(toplevel, StartMs)) << said.right(2000).toStdString();
    EXPECT_TRUE(said.contains(R"(.set_app_id("org.quorvane.Quorvane"))"));

    // The compositor shows the window, the playfield at zoom 1 with the player on it.
    const QImage player = LoadPictures().player;
    QImage shot;
    const auto shown = [&] {
        shot = Screenshot(runtime);
        return !shot.isNull() && Find(player, shot).has_value();
    };
    EXPECT_TRUE(WaitFor(shown, StartMs)) << "no player on the compositor's output (" << shot.width() << "x"
                                         << shot.height() << ")";

    // Asked to end, as a desktop asks at logout, it ends as if its window were closed.
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    ASSERT_TRUE(game.waitForFinished(StartMs));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace
}  // namespace quorvane::test
