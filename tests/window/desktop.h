// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests do on a real desktop: run the desktop's own tools (xdotool,
// import, xprop), wait, and start the game with its table, cache and sound where the test
// says.

#include <functional>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace quorvane::test {

// Runs a helper program to its end and gives what it printed.
inline QString Said(const QString& program, const QStringList& args, int timeoutMs = 10000) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << " timed out";
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline QString Xdotool(const QStringList& args) { return Said(QStringLiteral("xdotool"), args); }

inline QImage Screenshot(const QString& window) {
    QProcess p;
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    p.waitForFinished(10000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

inline void Pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// Asks `done` every 50 ms until it says yes, for at most `timeoutMs`; true if it did.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (done()) return true;
        if (waited.hasExpired(timeoutMs)) return false;
        Pause(50);
    }
}

// The game on the X display, with no sound device and its table and songs in `config`.
inline QProcessEnvironment GameEnvironment(const QTemporaryDir& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), config.filePath(QStringLiteral("cache")));
    return env;
}

// A window manager on the display, as every desktop has, for as long as it lives: it
// gives new windows the keyboard, minimises them, and activates them on request.
class WindowManager {
public:
    WindowManager() {
        wm_.start(QStringLiteral("openbox"), {});
        // Up once it has claimed the screen.
        const auto claimed = [] {
            return Said(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains(QStringLiteral("window id"));
        };
        up_ = wm_.waitForStarted() && WaitFor(claimed, 10000);
    }
    ~WindowManager() {
        wm_.terminate();
        if (!wm_.waitForFinished(5000)) {
            wm_.kill();
            wm_.waitForFinished();
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Up() const { return up_; }

private:
    QProcess wm_;
    bool up_ = false;
};

}  // namespace quorvane::test
