// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace quorvane {
namespace {

// A signal handler may do next to nothing: it writes a byte into a pipe, which the event
// loop watches. Read end, write end; -1 while no EndSignals exists.
int pipeEnds[2] = {-1, -1};

}  // namespace

void EndSignals::Caught(int) {
    const char byte = 1;
    // Full already: the end is on its way.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

EndSignals::EndSignals(std::function<void()> end) : end_(std::move(end)) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        if (end_) std::exchange(end_, nullptr)();
    });
    struct sigaction caught {};
    caught.sa_handler = Caught;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i) ::sigaction(Signals[i], &caught, &previous_[i]);
}

EndSignals::~EndSignals() {
    if (notifier_ == nullptr) return;
    for (std::size_t i = 0; i < Signals.size(); ++i) ::sigaction(Signals[i], &previous_[i], nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

}  // namespace quorvane
