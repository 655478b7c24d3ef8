// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tests run on Qt's offscreen platform: no display needed.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a runtime folder; with no XDG_RUNTIME_DIR (as root, say) it would make one
    // in the temporary folder and leave it there. The tests and the programs they start
    // share one that goes with them.
    const QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
