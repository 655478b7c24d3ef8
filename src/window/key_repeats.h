// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drops the X server's auto-repeats of the keys the game holds before Qt handles them.
//
// The game takes a held key as held until it is released, so a repeat changes nothing
// in it; yet each repeat, twenty-five a second while an arrow is held, would wake the
// program and take Qt's whole key path, and without a window manager bring a property
// change and its notice besides. A repeat of a key the game does not hold (one still
// held when the keyboard came back from a box) is left alone: it counts as a fresh
// press. Releases are never touched.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

namespace quorvane {

class KeyRepeats : public QAbstractNativeEventFilter {
public:
    // Installed on the application while it exists, where the display is X11.
    KeyRepeats();
    ~KeyRepeats() override;
    KeyRepeats(const KeyRepeats&) = delete;
    KeyRepeats& operator=(const KeyRepeats&) = delete;

    // The game holds the key of this X key code (a key event's native scan code) from now
    // until Let or LetAll.
    void Hold(std::uint32_t keyCode);
    void Let(std::uint32_t keyCode);
    void LetAll() { held_.clear(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool installed_ = false;
    std::vector<std::uint32_t> held_;  // a handful at most
};

}  // namespace quorvane
