// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a desktop with a window manager, run by ctest under xvfb-run: the
// game waits while the player is away, and the window belongs to its launcher.

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "desktop.h"

namespace quorvane::test {
namespace {

// The game with a step log (a line on standard output for each game step), its sound
// through SDL's disk driver into a file, under a window manager.
class Away : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "run under xvfb-run";
        ASSERT_TRUE(wm.Up()) << "openbox did not start";
        QProcessEnvironment env = GameEnvironment(config);
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
        env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), Sound());
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(QUORVANE_STEP_LOG), {});
        ASSERT_TRUE(game.waitForStarted());
        window = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(game.processId()), "--name",
                          "^Quorvane$"},
                         StartMs)
                     .section('\n', 0, 0);
        ASSERT_FALSE(window.isEmpty());
        Xdotool({"windowactivate", "--sync", window});
    }

    void TearDown() override {
        for (QProcess* p : {&game, &other}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished();
        }
    }

    QString Sound() const { return config.filePath(QStringLiteral("sound.raw")); }

    // Game steps so far.
    int Steps() {
        game.waitForReadyRead(50);
        log += game.readAllStandardOutput();
        return static_cast<int>(log.count("step "));
    }
    // How many steps run in the next `ms`.
    int StepsIn(int ms) {
        const int before = Steps();
        Pause(ms);
        return Steps() - before;
    }

    // The song as it is heard over the next `ms`: the RMS of what the sound device is
    // given meanwhile, as a share of full scale.
    double SoundIn(int ms) {
        const qint64 start = QFileInfo(Sound()).size();
        Pause(ms);
        QFile file(Sound());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(start & ~qint64{3})) return 0;
        const QByteArray bytes = file.readAll();
        std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        double sum = 0;
        for (const auto s : samples) sum += double(s) * s;
        // Less than half of it: the device did not keep up with the clock.
        if (samples.size() < std::size_t(ms) * 44100 * 2 / 1000 / 2) return 0;
        return std::sqrt(sum / double(samples.size())) / 32768.0;
    }

    WindowManager wm;
    QTemporaryDir config;
    QProcess game;
    QProcess other;
    QString window;
    QByteArray log;
};

TEST_F(Away, NoStepRunsWhileAnotherWindowHasTheKeyboardOrTheGameIsMinimised) {
    ASSERT_TRUE(WaitFor([this] { return Steps() >= 10; }, StartMs)) << "the game does not run";

    // Another program's window takes the keyboard, as a new window does.
    other.start(QStringLiteral("xmessage"), {"-title", "Another program", "Someone else's window"});
    ASSERT_TRUE(other.waitForStarted());
    const QString otherWindow =
        Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Another program$"}, StartMs).section('\n', 0, 0);
    ASSERT_FALSE(otherWindow.isEmpty());
    Xdotool({"windowactivate", "--sync", otherWindow});
    // The game notices within moments; from then on it waits, and the music plays on.
    Pause(500);
    EXPECT_EQ(StepsIn(1000), 0) << "steps while another window has the keyboard";
    EXPECT_GT(SoundIn(1000), 0.01) << "the music stopped";

    // Back: one step at once, then the usual pace of one every 50 ms (forty in two
    // seconds, fewer on a busy machine), none made up for the seconds away (they would
    // come as forty more at once).
    Xdotool({"windowactivate", "--sync", window});
    const int back = StepsIn(2000);
    EXPECT_GE(back, 3);
    EXPECT_LE(back, 50);

    // Minimised, likewise.
    Xdotool({"windowminimize", "--sync", window});
    Pause(500);
    EXPECT_EQ(StepsIn(1000), 0) << "steps while the window is minimised";
    Xdotool({"windowactivate", "--sync", window});
    EXPECT_GE(StepsIn(2000), 3);

    Xdotool({"key", "Escape"});
    ASSERT_TRUE(game.waitForFinished(5000));
    EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace
}  // namespace quorvane::test
