// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a real X server: the playfield as the server shows it from the picture
// shared with it, and a held key as the game sees it.

#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "game/vocabulary.h"
#include "window/frm_main.h"

namespace quorvane::test {
namespace {

// The game's side of the window: the form it shows, and the keys it is given.
struct Recorder final : WindowEvents {
    void KeyDown(int key) override { keys.push_back(key); }
    void KeyUp(int key) override { keys.push_back(-key); }
    void TimerMusicTick() override {}
    void Menu(MenuCommand) override {}
    [[noreturn]] void Unload() override { std::abort(); }
    const Form& Window() const override { return form; }

    Form form = CreateForm();
    std::vector<int> keys;  // a key-up as the key's negative
};

class OnX11 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "run under xvfb-run";
        ASSERT_TRUE(pictures.Complete());
    }

    // The playfield's own window as the X server has it: every request before this
    // one is done when its answer comes.
    QImage Shown() {
        window.Refresh();
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.Field().winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // How many device pixels of `shown` differ from the form's picture enlarged where
    // the playfield lies, or from the letterbox around it.
    int Mismatches(const QImage& shown) {
        const QImage picture = RenderForm(game.form, pictures);
        const Playfield::Placement at = window.Field().Place();
        const QPoint origin = (at.origin * window.Field().devicePixelRatioF()).toPoint();
        const QRect field(origin, QSize(320, 240) * at.zoom);
        const QRgb letterbox = shown.pixel(0, 0);
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const bool inField = field.contains(QPoint(x, y));
                const QRgb expected =
                    inField ? picture.pixel((x - origin.x()) / at.zoom, (y - origin.y()) / at.zoom) : letterbox;
                wrong += shown.pixel(x, y) != expected;
            }
        return wrong;
    }

    void Show(int zoom) {
        window.emplace(game, pictures, guard, zoom);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
        // The playfield draws itself, through the X server.
        ASSERT_TRUE(window->Field().testAttribute(Qt::WA_PaintOnScreen));
    }

    Recorder game;
    const Pictures pictures = LoadPictures();
    EventGuard guard{{[] {}, [](const std::string& name) { ADD_FAILURE() << name; }}};
    struct Window {
        std::optional<frmMain> held;
        void emplace(WindowEvents& g, const Pictures& p, EventGuard& e, int z) { held.emplace(g, p, e, z); }
        frmMain* operator->() { return &*held; }
        frmMain& operator*() { return *held; }
        void Refresh() { held->Refresh(); }
        Playfield& Field() { return held->Field(); }
    } window;
};

// At each zoom, after a run of changes, and with room to spare around the playfield.
TEST_F(OnX11, ThePlayfieldIsThePictureEnlargedPixelForPixel) {
    for (const int zoom : {1, 2, 3}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        game.form = CreateForm();
        Show(zoom);
        EXPECT_EQ(Mismatches(Shown()), 0) << "at first";
        game.form.Monster(0).Move(261, 111);
        game.form.Monster(1).Move(-10, 230);
        game.form.Keyboard(2).Visible = true;
        game.form.Keyboard(2).Move(150, 0);
        game.form.lblScore.Caption = "Score - 12340";
        game.form.imgPlayer.Move(300, 220);
        game.form.lblDied.Visible = true;
        EXPECT_EQ(Mismatches(Shown()), 0) << "after changes";
        window->resize(window->width() + 123, window->height() + 77);
        QTest::qWait(100);
        EXPECT_EQ(Mismatches(Shown()), 0) << "letterboxed";
    }
}

// Whatever covered the playfield, it shows whole again once that is gone.
TEST_F(OnX11, ThePlayfieldComesBackWholeFromUnderAnotherWindow) {
    Show(2);
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint);
    cover.setStyleSheet(QStringLiteral("background: magenta"));
    cover.setGeometry(QRect(window->Field().mapToGlobal(QPoint(50, 40)), QSize(300, 200)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    game.form.Monster(2).Move(100, 100);
    window.Refresh();
    cover.hide();
    QTest::qWait(100);
    EXPECT_EQ(Mismatches(Shown()), 0);
}

// Counts the key events that reach a widget.
struct KeyEvents : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        return false;
    }
    int count = 0;
};

// A key held past the X server's repeat delay is one press and one release to the game,
// not a release and a press for each repeat; the repeats do not even reach the window.
TEST_F(OnX11, AHeldKeyIsOnePressAndOneRelease) {
    Show(1);
    KeyEvents seen;
    window->installEventFilter(&seen);
    const QString id = QString::number(window->winId());
    const auto xdotool = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), args);
        // The window goes on handling its events while xdotool waits for it.
        while (!p.waitForFinished(10)) QCoreApplication::processEvents();
        ASSERT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    };
    xdotool({"windowfocus", "--sync", id});
    QTest::qWait(100);
    ASSERT_TRUE(window->HasKeyboard());
    xdotool({"keydown", "Left"});
    // The server repeats after 660 ms, 25 times a second.
    QTest::qWait(1500);
    xdotool({"keyup", "Left"});
    QTest::qWait(200);
    EXPECT_EQ(game.keys, (std::vector<int>{KeyCode::Left, -KeyCode::Left}));
    EXPECT_EQ(seen.count, 2);
}

}  // namespace
}  // namespace quorvane::test
