// SPDX-License-Identifier: GPL-3.0-or-later
// The real platform: its clock, its generator, its boxes and how a pass waits.

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "sound/sdl_audio.h"
#include "base/checked.h"
#include "base/errors.h"
#include "environment.h"
#include "scores/high_scores.h"
#include "temporary_folder.h"
#include "game/game.h"
#include "window/app.h"
#include "window/frm_main.h"
#include "window/qt_platform.h"
#include "window/stray_keys.h"
#include "window/table_box.h"
#include "window_fixture.h"

namespace quorvane::test {
namespace {

class QtPlatformTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("SDL_AUDIODRIVER", "dummy"); }

    std::uint32_t Since(std::int32_t tick) { return TicksSince(platform.TickCount(), tick); }

    Pads pads;  // started before the sound opens: SDL starts one subsystem at a time
    SdlAudio audio;
    MediaDevice media{audio};
    SoundEffects effects{audio};
    test::TemporaryFolder configHome;
    TableStore store{configHome.Path()};
    EventGuard guard;
    QtPlatform platform{guard, media, effects, store, pads};
};

TEST_F(QtPlatformTest, TickCountStartsFarFromZeroAndNeverGoesBack) {
    const std::int32_t first = platform.TickCount();
    // A first LastTick of 0 must leave the first step due at once.
    EXPECT_GE(TicksSince(first, 0), 1u << 29);
    std::int32_t previous = first;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t now = platform.TickCount();
        EXPECT_LT(TicksSince(now, previous), 1u << 31);
        previous = now;
    }
}

TEST_F(QtPlatformTest, RandomDrawsLieInTheHalfOpenUnitRangeAndVary) {
    platform.Randomize();
    float low = 1, high = 0;
    double sum = 0;
    constexpr int Draws = 200000;
    for (int i = 0; i < Draws; ++i) {
        const float r = platform.Random();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        low = std::min(low, r);
        high = std::max(high, r);
        sum += r;
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_NEAR(sum / Draws, 0.5, 0.01);
}

TEST_F(QtPlatformTest, APassWaitsForTheDueTickWhenNothingIsPending) {
    QCoreApplication::processEvents();
    const std::int32_t start = platform.TickCount();
    const auto due = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + 30);
    platform.ProcessEvents(due);
    EXPECT_GE(Since(start), 30u);
    EXPECT_LT(Since(start), 1000u);
}

TEST_F(QtPlatformTest, AnEventEndsTheWaitBeforeTheDueTick) {
    QCoreApplication::processEvents();
    bool handled = false;
    QTimer::singleShot(10, [&] { handled = true; });
    const std::int32_t start = platform.TickCount();
    platform.ProcessEvents(static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + 5000));
    EXPECT_TRUE(handled);
    EXPECT_LT(Since(start), 2500u);
}

TEST_F(QtPlatformTest, ADueTickInThePastDoesNotWait) {
    QTimer::singleShot(3000, [] {});  // something that would end a wait, much later
    const std::int32_t start = platform.TickCount();
    for (std::int32_t back : {0, 1, 50, 100000}) {
        platform.ProcessEvents(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(start) - static_cast<std::uint32_t>(back)));
    }
    EXPECT_LT(Since(start), 1000u);
}

TEST_F(QtPlatformTest, AnOpenMenuHoldsThePass) {
    QMenu menu;
    menu.addAction(QStringLiteral("entry"));
    QTimer::singleShot(0, [&] { menu.popup(QPoint(10, 10)); });
    QTimer::singleShot(150, [&] { menu.close(); });
    const std::int32_t start = platform.TickCount();
    platform.ProcessEvents(start);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_GE(Since(start), 150u);
}

// A player away holds the pass as an open menu does, until they are back: the window
// minimised, or another window with the keyboard (or the window hidden, which only the
// program itself does).
TEST_F(QtPlatformTest, APlayerAwayHoldsThePass) {
    StillPlatform still;
    Game game(still, "/nonexistent");
    game.StartUp();
    const Pictures pictures = StandInPictures();
    frmMain window(game, pictures, guard, 1);
    platform.Attach(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget other;
    const auto back = [&] {
        window.showNormal();
        window.activateWindow();
    };
    struct Case {
        const char* away;
        std::function<void()> leave;
    };
    for (const Case& c :
         {Case{"minimised", [&] { window.showMinimized(); }}, Case{"another window has the keyboard", [&] {
                                                                       other.show();
                                                                       other.activateWindow();
                                                                   }}}) {
        c.leave();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Away(); })) << c.away;
        QTimer::singleShot(150, back);
        const std::int32_t start = platform.TickCount();
        platform.ProcessEvents(start);
        EXPECT_GE(Since(start), 150u) << c.away;
        EXPECT_FALSE(window.Away()) << c.away;
    }
    window.hide();
    EXPECT_TRUE(window.Away());
}

TEST_F(QtPlatformTest, AnErrorRaisedWhileEventsAreHandledUnwindsThePass) {
    guard.EnterLoop();
    QTimer::singleShot(0, [&] { guard.Run([] { throw Overflow(); }); });
    const std::int32_t start = platform.TickCount();
    EXPECT_THROW(platform.ProcessEvents(static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + 5000)),
                 GameError);
    EXPECT_LT(Since(start), 2500u);
}

// A box with an icon is a message even when its text holds a TAB, as a warning that
// names a folder with a TAB in its name does; only the table, with no icon, has columns.
TEST_F(QtPlatformTest, ShowMessageShowsPlainLinesTitleAndIcon) {
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon shown;
        std::string text = "Credits\r\n\r\n<b>Ann</b>";
        QString displayed = QStringLiteral("Credits\n\n<b>Ann</b>");
    };
    for (const Case& c :
         {Case{MessageIcon::Information, QMessageBox::Information}, Case{MessageIcon::None, QMessageBox::NoIcon},
          Case{MessageIcon::Warning, QMessageBox::Warning},
          Case{MessageIcon::Warning, QMessageBox::Warning, "It stays in /home/a\tb.", "It stays in /home/a\tb."},
          Case{MessageIcon::Information, QMessageBox::Information, "a\tb", "a\tb"}}) {
        QString text, title;
        QMessageBox::Icon icon{};
        Qt::TextFormat format{};
        WhenBoxOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr) {
                ADD_FAILURE() << "not a message box: " << c.text;
                qobject_cast<QDialog*>(widget)->reject();
                return;
            }
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            format = box->textFormat();
            box->accept();
        });
        platform.ShowMessage(c.text, "Quorvane", c.icon);
        EXPECT_EQ(text, c.displayed);
        EXPECT_EQ(title, QStringLiteral("Quorvane"));
        EXPECT_EQ(icon, c.shown);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// The writes reach the store when the game saves them; a save that fails is told in a
// warning box, and a read then gives what is really stored.
TEST_F(QtPlatformTest, ASaveThatFailsIsToldInAWarningBox) {
    std::ofstream(configHome / "Quorvane") << "a file where the folder should be";
    platform.WriteSetting("Quorvane", "Best Players", " 9", "Ann");
    // Until the save the game reads its own write back, and nothing has failed yet.
    EXPECT_EQ(platform.ReadSetting("Quorvane", "Best Players", " 9", "None"), "Ann");
    QString text, title;
    QMessageBox::Icon icon{};
    WhenBoxOpens([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        box->accept();
    });
    platform.SaveSettings();
    EXPECT_EQ(platform.ReadSetting("Quorvane", "Best Players", " 9", "None"), "None");
    EXPECT_EQ(title, QStringLiteral("Quorvane"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(text.contains(QStringLiteral("a file stands where its folder should be"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(store.FilePath("Quorvane")))) << text.toStdString();
}

// A table that cannot be read is told in a warning box before the table's own box, which
// then shows none of its entries.
TEST_F(QtPlatformTest, ATableThatCannotBeReadIsToldBeforeTheTableIsShown) {
    std::ofstream(configHome / "Quorvane") << "a file where the folder should be";
    QString warning;
    bool table = false;
    std::function<void(QWidget*)> take = [&](QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->icon() == QMessageBox::Warning) {
            warning = box->text();
            WhenBoxOpens(take);
        } else {
            table = dynamic_cast<TableBox*>(widget) != nullptr;
        }
        qobject_cast<QDialog*>(widget)->accept();
    };
    WhenBoxOpens(take);
    Int16 loopIndex = 0;
    ViewHighScores(platform, loopIndex, "Quorvane", 10);
    EXPECT_TRUE(warning.startsWith(
        QStringLiteral("The table of the best players could not be read: a file stands where its folder should be.")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QString::fromStdString(store.FilePath("Quorvane")))) << warning.toStdString();
    EXPECT_TRUE(table);
}

// The table stays where it is, whatever folder the game was started from.
TEST(UserConfigHome, ARelativeXdgConfigHomeIsIgnored) {
    const test::Environment home("HOME", "/home/ann");
    for (const char* relative : {"relcfg", "./cfg", ""}) {
        const test::Environment xdg("XDG_CONFIG_HOME", relative);
        EXPECT_EQ(UserConfigHome(), "/home/ann/.config") << relative;
    }
    const test::Environment xdg("XDG_CONFIG_HOME", "/var/cfg");
    EXPECT_EQ(UserConfigHome(), "/var/cfg");
}

TEST_F(QtPlatformTest, InputBoxGivesTheTypedNameOrEmptyTextOnCancel) {
    struct Case {
        bool accept;
        std::string expected;
    };
    for (const Case& c : {Case{true, "Zoë"}, Case{false, ""}}) {
        QString title, prompt;
        WhenBoxOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QInputDialog*>(widget);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            prompt = box->labelText();
            box->findChild<QLineEdit*>()->setText(QStringLiteral("Zoë"));
            c.accept ? box->accept() : box->reject();
        });
        EXPECT_EQ(platform.InputBox("New High Score!", "Enter your name."), c.expected);
        EXPECT_EQ(title, QStringLiteral("New High Score!"));
        EXPECT_EQ(prompt, QStringLiteral("Enter your name."));
    }
}

// The name box keeps out a key held down through the death (its repeats arrive as the
// box opens, then its release), and takes what is typed once its first moment has
// passed, blank and all.
TEST_F(QtPlatformTest, TheNameBoxKeepsOutAHeldKeyAndTakesWhatIsTypedAfter) {
    WhenBoxOpens([](QWidget* box) {
        auto* line = box->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(line, &repeat);
        }
        QTest::keyRelease(line, Qt::Key_Space);
        QTimer::singleShot(StrayKeys::Span + std::chrono::milliseconds(100), line, [line] {
            QTest::keyClicks(line, QStringLiteral(" Ann "));
            QTest::keyClick(line, Qt::Key_Return);
        });
    });
    EXPECT_EQ(platform.InputBox("New High Score!", "Enter your name."), " Ann ");
}

}  // namespace
}  // namespace quorvane::test
