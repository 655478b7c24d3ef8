// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/stray_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quorvane {

StrayKeys::StrayKeys(QWidget& box, Clock clock) : box_(box), clock_(std::move(clock)) {
    if (!clock_) {
        elapsed_.start();
        clock_ = [this] { return elapsed_.elapsed(); };
    }
    // On the whole application: the box's children are made as it first shows, and a
    // key reaches the focused one of them.
    qApp->installEventFilter(this);
}

StrayKeys::~StrayKeys() { qApp->removeEventFilter(this); }

bool StrayKeys::InBox(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && (widget == &box_ || box_.isAncestorOf(widget));
}

bool StrayKeys::FirstMoment() const { return openedAt_ < 0 || clock_() - openedAt_ < Span.count(); }

StrayKeys::Held StrayKeys::Press(const QKeyEvent& key) const {
    // Repeated while held, with no release between.
    if (const auto down = down_.find(key.key()); down != down_.end()) return down->second;
    // Repeated the X11 way: a release and a press at one instant. Qt marks such a pair
    // only when both have arrived together, which a busy machine does not promise.
    const auto up = up_.find(key.key());
    const bool pair = up != up_.end() && key.timestamp() != 0 && up->second.at == key.timestamp();
    if (up != up_.end() && (pair || key.isAutoRepeat())) return up->second.held;
    // Repeated, but never seen pressed: held down since before the box opened.
    if (key.isAutoRepeat()) return Held::Kept;
    return FirstMoment() ? Held::Kept : Held::Typed;
}

bool StrayKeys::Passes(const QKeyEvent& key) {
    Held held = Held::Kept;
    if (key.type() == QEvent::KeyPress) {
        held = Press(key);
        down_[key.key()] = held;
    } else if (const auto down = down_.find(key.key()); down != down_.end()) {
        held = down->second;
        down_.erase(down);
    }
    if (key.type() == QEvent::KeyRelease) up_[key.key()] = {key.timestamp(), held};
    return held == Held::Typed;
}

bool StrayKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!InBox(watched)) return false;
    switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched == &box_ && openedAt_ < 0) openedAt_ = clock_();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return !Passes(*static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            // Comes before the press. Claimed, no shortcut of the box fires for a key the
            // box does not get; the press that follows is then kept from it as any other.
            if (Press(*static_cast<QKeyEvent*>(event)) == Held::Typed) return false;
            event->accept();
            return true;
        case QEvent::Shortcut:
        case QEvent::InputMethod: return FirstMoment();
        default: return false;
    }
}

}  // namespace quorvane
