// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests do on a real desktop: run the desktop's own tools (xdotool,
// import, xprop), wait, and start the game with its table, cache and sound where the test
// says.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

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

inline QString Xdotool(const QStringList& args, int timeoutMs = 10000) {
    return Said(QStringLiteral("xdotool"), args, timeoutMs);
}

// How long a game may take to show its window on a busy machine, under the sanitizers.
inline constexpr int StartMs = 60000;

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

// Where `picture` lies in `image`, unscaled, by the picture's opaque pixels.
inline std::optional<QPoint> Find(const QImage& picture, const QImage& image) {
    std::vector<std::pair<QPoint, QRgb>> opaque;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255) opaque.push_back({{x, y}, picture.pixel(x, y) | 0xff000000});
    for (int top = 0; top + picture.height() <= image.height(); ++top)
        for (int left = 0; left + picture.width() <= image.width(); ++left) {
            const auto differs = [&](const auto& at) {
                return image.pixel(left + at.first.x(), top + at.first.y()) != at.second;
            };
            if (std::none_of(opaque.begin(), opaque.end(), differs)) return QPoint(left, top);
        }
    return std::nullopt;
}

// A program of the desktop (a window manager, a compositor) that runs for as long as
// the object lives, and is asked to end with it.
class Background {
public:
    Background(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& folder = {}) {
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(folder);
        process_.start(program, args);
        started_ = process_.waitForStarted();
    }
    ~Background() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool Started() const { return started_; }

private:
    QProcess process_;
    bool started_ = false;
};

// A window manager on the display, as every desktop has, for as long as it lives: it
// gives new windows the keyboard, minimises them, and activates them on request.
class WindowManager {
public:
    // Up once it has claimed the screen.
    bool Up() const {
        const auto claimed = [] {
            return Said(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains(QStringLiteral("window id"));
        };
        return wm_.Started() && WaitFor(claimed, 10000);
    }

private:
    Background wm_{QStringLiteral("openbox"), {}};
};

}  // namespace quorvane::test
