// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps from a box the keys the player did not mean for it. The name box opens the
// moment the player dies, often while Space is still being tapped or held to fire: that
// key must not become a blank in the name, nor press a button of the box.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include <QElapsedTimer>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace quorvane {

// For `Span` from the moment the box first has the keyboard (it shows on the screen a
// moment after it is opened, and the window manager gives it the keyboard after that),
// no key reaches it: not the entry line, not its buttons, not their shortcuts, not an
// input method's text. A key pressed in that span stays kept from the box until it is
// let go, however long it is held and repeated; so does one held down from before the
// box opened. Any key pressed after the span reaches the box as usual, and what is
// typed then is kept whole.
//
// 400 ms: a tap already on its way when the box appears lands within a simple reaction
// time (about 250 ms) of it, and a player firing as fast as a key allows taps every 100
// to 150 ms; while no one reads "New High Score!", takes in the box and starts a name
// in less than half a second. A longer span would begin to swallow the first letter of
// a player who knows the box well.
class StrayKeys : public QObject {
public:
    static constexpr std::chrono::milliseconds Span{400};
    // Milliseconds on any steady count; the box's own elapsed time if none is given.
    using Clock = std::function<std::int64_t()>;

    // Watches every event of `box` and its children for as long as it lives.
    explicit StrayKeys(QWidget& box, Clock clock = nullptr);
    ~StrayKeys() override;
    StrayKeys(const StrayKeys&) = delete;
    StrayKeys& operator=(const StrayKeys&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a key held down is to the box.
    enum class Held { Kept, Typed };
    struct LetGo {
        unsigned long at = 0;  // the window system's time of the release
        Held held = Held::Kept;
    };

    bool InBox(QObject* watched) const;
    // True until `Span` has passed since the box first had the keyboard.
    bool FirstMoment() const;
    // What the press in `key` makes of its key.
    Held Press(const QKeyEvent& key) const;
    // Whether a press or release reaches the box; keeps track of the keys held down.
    bool Passes(const QKeyEvent& key);

    QWidget& box_;
    Clock clock_;
    QElapsedTimer elapsed_;
    std::int64_t openedAt_ = -1;  // on `clock_`; none until the box has the keyboard
    std::map<int, Held> down_;    // the keys held down, as the box has seen them
    std::map<int, LetGo> up_;     // each key's last release
};

}  // namespace quorvane
