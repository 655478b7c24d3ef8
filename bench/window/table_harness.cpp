// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, watched from inside while it reads, saves and shows the table of the
// best players: for each table box, how long the game took from its first read of the
// table to the box, and the process's resident memory (now and at its peak) as the box
// opens. With QUORVANE_BENCH_SCORE set, the game runs the high-score check with that
// score as soon as its window is shown, as after a death, and the name box answers
// "Kim" by itself, and the save is timed.
// bench/window/table.sh runs it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform_relay.h"
#include "scores/high_scores.h"
#include "window/app.h"

namespace {

using quorvane::Platform;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// VmRSS and VmHWM from /proc, in MB.
std::string Memory() {
    std::ifstream status("/proc/self/status");
    std::string line, rss, peak;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) rss = line.substr(6);
        if (line.starts_with("VmHWM:")) peak = line.substr(6);
    }
    const auto mb = [](const std::string& kb) { return std::atof(kb.c_str()) / 1024; };
    char text[96];
    std::snprintf(text, sizeof text, "resident %.0f MB, peak %.0f MB", mb(rss), mb(peak));
    return text;
}

class TableRecorder final : public quorvane::bench::PlatformRelay {
public:
    TableRecorder(Platform& real, std::optional<int> score) : PlatformRelay(real), score_(score) {}

    std::string ReadSetting(const std::string& app, const std::string& section, const std::string& key,
                            const std::string& fallback) override {
        if (!firstRead_) firstRead_ = Clock::now();
        return PlatformRelay::ReadSetting(app, section, key, fallback);
    }
    void SaveSettings() override {
        const auto start = Clock::now();
        PlatformRelay::SaveSettings();
        std::printf("save: %.0f ms\n", Ms(Clock::now() - start));
    }
    std::string InputBox(const std::string&, const std::string&) override { return "Kim"; }
    void ShowMessage(const std::string& text, const std::string& title, quorvane::MessageIcon icon) override {
        if (firstRead_) std::printf("box after %.0f ms of the table's reads; ", Ms(Clock::now() - *firstRead_));
        std::printf("box opens: %s\n", Memory().c_str());
        std::fflush(stdout);
        firstRead_.reset();
        PlatformRelay::ShowMessage(text, title, icon);
    }
    void ProcessEvents(std::int32_t dueTick) override {
        if (score_ && shown_) {
            const int score = *score_;
            score_.reset();
            quorvane::Int16 loopIndex = 0;
            quorvane::CheckHighScore(*this, loopIndex, score, "Quorvane", quorvane::HighScoreSlots);
        }
        PlatformRelay::ProcessEvents(dueTick);
    }
    void ShowWindow() override {
        shown_ = true;
        PlatformRelay::ShowWindow();
    }

private:
    std::optional<int> score_;
    bool shown_ = false;
    std::optional<Clock::time_point> firstRead_;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> score;
    if (const char* value = std::getenv("QUORVANE_BENCH_SCORE"); value != nullptr && *value != 0)
        score = std::atoi(value);
    return quorvane::RunQuorvane(argc, argv,
                                 [score](Platform& real) { return std::make_unique<TableRecorder>(real, score); });
}
