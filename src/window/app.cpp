// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "sound/media_device.h"
#include "sound/sdl_audio.h"
#include "sound/song_cache.h"
#include "sound/sound_effects.h"
#include "base/errors.h"
#include "base/user_folders.h"
#include "game/game.h"
#include "scores/table_store.h"
#include "window/destroy_watch.h"
#include "window/end_signals.h"
#include "window/event_guard.h"
#include "window/frm_main.h"
#include "window/no_window.h"
#include "window/pads.h"
#include "window/pictures.h"
#include "window/qt_platform.h"

namespace quorvane {
namespace {

constexpr int FatalStatus = 1;
constexpr int NoDisplayStatus = 2;

// While the display opens, Qt's messages are held back: without a display Qt would say
// it in several lines and abort; the player gets one line, saying what is missing, and
// a plain exit instead.
void QuietWhileOpening(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    std::fputs(NoWindowLine(DisplaysGiven(), message).c_str(), stderr);
    std::_Exit(NoDisplayStatus);
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(QuietWhileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

void ShowFatal(const std::string& name) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(std::string(ProductTitle)),
                    QStringLiteral("Run-time error: ") + QString::fromStdString(name), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

std::string UserConfigHome() {
    // Without any home, where the settings class would look: at the top of the disk.
    return XdgFolder("XDG_CONFIG_HOME", ".config").value_or("/.config");
}

int RunQuorvane(int argc, char** argv, const PlatformWrapper& wrap) {
    std::unique_ptr<QApplication> app = OpenDisplay(argc, argv);
    // Desktops find the window's launcher by its Wayland app id and its X11 window class
    // (the application's name): both are the desktop entry's name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));
    QCoreApplication::setApplicationName(QString::fromLatin1(DesktopFileName));
    // Every way out goes through the game's unload handling, not through Qt's.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // SDL's gamepads and sound start on a thread of their own while the window is made
    // and shown; a slow sound server holds neither the window nor the pads.
    Pads pads(Pads::Starting::Later);
    SdlAudio audio([&pads] { pads.Start(); });
    MediaDevice media(audio, UserCacheFolder());
    SoundEffects effects(audio);
    TableStore store(UserConfigHome());
    EventGuard guard;
    QtPlatform qt(guard, media, effects, store, pads);
    const std::unique_ptr<Platform> wrapped = wrap ? wrap(qt) : nullptr;
    Game game(wrapped ? *wrapped : qt, QCoreApplication::applicationDirPath().toStdString());

    const Pictures pictures = LoadPictures();
    // They are built into the program, so this only happens to a damaged build.
    if (!pictures.Complete()) std::fputs("Quorvane: some of its built-in pictures are missing.\n", stderr);
    QApplication::setWindowIcon(pictures.windowIcon);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Chosen in device pixels, so that at a ratio such as 1.25 every playfield pixel is
    // still a whole square of them.
    const int zoom = ComfortableZoom(screen != nullptr ? screen->availableGeometry().size() * screen->devicePixelRatio()
                                                       : QSize());
    frmMain window(game, pictures, guard, zoom);
    qt.Attach(&window);
    // A window destroyed by another program, or the desktop asking the program to end,
    // ends the game as closing the window does.
    const DestroyWatch watch(window, [&window] { window.close(); });
    const EndSignals ending([&window] { window.close(); });

    int fatalStatus = 0;
    const auto fatal = [&](const std::string& name) {
        guard.Finish();
        window.TimerMusic().stop();
        ShowFatal(name);
        try {
            game.Media().CloseMedia();
        } catch (...) {
            // The program is ending with its error shown; the device closes with it.
        }
        fatalStatus = FatalStatus;
    };
    guard.SetOutcome({[] { QCoreApplication::exit(0); },
                      [&](const std::string& name) {
                          fatal(name);
                          QCoreApplication::exit(FatalStatus);
                      }});

    try {
        guard.EnterLoop();
        game.Load();
        guard.LeaveLoop();
    } catch (const ProgramEnded&) {
        return 0;
    } catch (...) {
        fatal(ErrorName(std::current_exception()));
        return fatalStatus;
    }
    // The player has died: the window stays open with its menus and music.
    window.Refresh();
    const int status = QApplication::exec();
    return fatalStatus != 0 ? fatalStatus : status;
}

}  // namespace quorvane
