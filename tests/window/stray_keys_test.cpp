// SPDX-License-Identifier: GPL-3.0-or-later
// The name box takes only what the player means to type: the keys of its first moment,
// and keys held down into it, reach neither its entry line nor its buttons.

#include <QInputDialog>
#include <QLineEdit>

#include "window/stray_keys.h"
#include "window_fixture.h"

namespace quorvane::test {
namespace {

constexpr std::int64_t Opened = 1000;
constexpr std::int64_t Span = StrayKeys::Span.count();

// A name box on its own, which has had the keyboard since `Opened` on a clock the test
// moves.
class StrayKeysTest : public testing::Test {
protected:
    void SetUp() override {
        box.setInputMode(QInputDialog::TextInput);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
    }

    // A key pressed and let go, as the window system sends it.
    void Click(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    std::int64_t now = Opened;
    QInputDialog box;
    StrayKeys stray{box, [this] { return now; }};
    QLineEdit* line = nullptr;
};

TEST_F(StrayKeysTest, KeysOfTheFirstMomentReachNeitherTheLineNorTheButtons) {
    struct Case {
        Qt::Key key;
        std::int64_t at;  // after the box opened
    };
    for (const Case& c : {Case{Qt::Key_Space, 0}, Case{Qt::Key_A, 10}, Case{Qt::Key_Return, 100},
                          Case{Qt::Key_Enter, 150}, Case{Qt::Key_Escape, 200}, Case{Qt::Key_Space, Span - 1}}) {
        now = Opened + c.at;
        Click(c.key);
        EXPECT_TRUE(line->text().isEmpty()) << "key " << c.key << " at " << c.at << " ms";
        EXPECT_TRUE(box.isVisible()) << "key " << c.key << " at " << c.at << " ms";
    }
    // Then the box is the player's: what they type goes in whole, a blank first too,
    // and its keys work.
    now = Opened + Span;
    QTest::keyClicks(line, QStringLiteral(" Alice"));
    EXPECT_EQ(line->text(), QStringLiteral(" Alice"));
    Click(Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// A shortcut of the box (Alt and an underlined letter, on desktops that underline the
// buttons' letters) is claimed for the first moment, so it clicks nothing; after that
// the box decides, and the line edit leaves Alt+C to the button.
TEST_F(StrayKeysTest, TheBoxsShortcutsAreClaimedInTheFirstMomentOnly) {
    for (const auto& [at, claimed] : {std::pair{std::int64_t{0}, true}, {Span - 1, true}, {Span, false}}) {
        now = Opened + at;
        QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
        shortcut.ignore();
        QApplication::sendEvent(line, &shortcut);
        EXPECT_EQ(shortcut.isAccepted(), claimed) << at << " ms after the box opened";
    }
}

// The ways a window system repeats a key held down: Qt marks the X11 pairs of a release
// and a press at one instant when both have arrived together, and not otherwise; some
// systems repeat the press alone.
enum class Repeats { MarkedPairs, UnmarkedPairs, PressesOnly };

// A key pressed in the first moment, or held since before the box opened (then the box
// sees its repeats from the first moment on), is kept from the box until it is let go,
// however long it is repeated. Pressed afresh, it counts at once, its repeats too.
TEST_F(StrayKeysTest, AKeyHeldIntoTheBoxIsKeptFromItUntilLetGo) {
    unsigned long time = 5000;  // the window system's clock
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
        key.setTimestamp(time);
        QApplication::sendEvent(line, &key);
    };
    const auto repeat = [&](Repeats repeats) {
        ++time;
        if (repeats != Repeats::PressesOnly) send(QEvent::KeyRelease, repeats == Repeats::MarkedPairs);
        send(QEvent::KeyPress, repeats == Repeats::MarkedPairs);
    };
    for (const auto& [repeats, how] : {std::pair{Repeats::MarkedPairs, "marked pairs"},
                                       {Repeats::UnmarkedPairs, "unmarked pairs"},
                                       {Repeats::PressesOnly, "presses only"}}) {
        for (const bool pressedInTheBox : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << how << (pressedInTheBox ? ", pressed in the box" : ", held from before"));
            line->clear();
            now = Opened + 30;
            ++time;
            if (pressedInTheBox) send(QEvent::KeyPress, false);
            repeat(repeats);
            now = Opened + Span + 200;
            for (int i = 0; i < 3; ++i) repeat(repeats);
            ++time;
            send(QEvent::KeyRelease, false);
            EXPECT_TRUE(line->text().isEmpty());

            ++time;
            send(QEvent::KeyPress, false);
            repeat(repeats);
            ++time;
            send(QEvent::KeyRelease, false);
            EXPECT_EQ(line->text(), QStringLiteral("  "));
        }
    }
}

}  // namespace
}  // namespace quorvane::test
