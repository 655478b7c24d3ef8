// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_platform.h"

#include <cmath>
#include <variant>

#include "audio/media_commands.h"
#include "base/folder.h"
#include "base/product.h"

namespace quorvane::sim {
namespace {

constexpr std::int64_t TimerMs = TimerMusicInterval;

// A length as the device reports it: decimal digits.
std::string LengthText(double length) {
    if (std::floor(length) == length && std::fabs(length) < 1e18)
        return std::to_string(static_cast<std::int64_t>(length));
    return nlohmann::json(length).dump();
}

const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return "information";
        case MessageIcon::Warning: return "warning";
        case MessageIcon::None: break;
    }
    return "none";
}

// Whole timer periods since start; floor, so a clock moved back delivers nothing new.
std::int64_t WholePeriods(std::int64_t ms) { return ms >= 0 ? ms / TimerMs : -((-ms + TimerMs - 1) / TimerMs); }

// Keeps the low 32 bits as a signed tick, so the clock wraps like a 32-bit counter: 2^32 + 5 gives
// 5 and 2^31 gives -2147483648.
std::int32_t Wrapped(std::int64_t ms) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms)); }

// Each call as the output shows it.
using Fake = test::FakePlatform;
nlohmann::ordered_json Shown(const Fake::Media& c) { return {{"media", c.command}, {"reply", c.reply}}; }
nlohmann::ordered_json Shown(const Fake::Sound& c) { return {{"sound", c.path}}; }
nlohmann::ordered_json Shown(const Fake::Input& c) {
    return {{"input",
             {{"title", c.title},
              {"prompt", c.prompt},
              {"answer", c.answer ? nlohmann::ordered_json(*c.answer) : nullptr}}}};
}
nlohmann::ordered_json Shown(const Fake::Message& c) {
    return {{"message", {{"title", c.title}, {"text", c.text}, {"icon", IconName(c.icon)}}}};
}
nlohmann::ordered_json Shown(const Fake::Write& c) { return {{"store_write", {c.section, c.key, c.value}}}; }

}  // namespace

// Starts the clock at start_tick. Answers are always only scripted, so an input box past them
// throws BeyondScript, which RunScenario reports as a scenario error.
SimPlatform::SimPlatform(const Scenario& scenario, Store initial, std::uint32_t seed, TableStore* real)
    : files_(scenario.files), appPath_(WithSeparator(scenario.folder)), now_(scenario.startTick) {
    tick = Wrapped(now_);
    if (scenario.random) {
        draws.assign(scenario.random->begin(), scenario.random->end());
        onlyScriptedDraws = true;
    } else {
        generator.Seed(seed);
    }
    answers.assign(scenario.answers.begin(), scenario.answers.end());
    onlyScriptedAnswers = true;
    mediaDevice = [this](const std::string& command) { return MediaReply(command); };
    if (real != nullptr)
        table = real;
    else
        store[std::string(ProductTitle)] = std::move(initial);
    // With recording off nothing reaches log or the kept lists; each call reaches the output only
    // through watch, turned by Shown into calls_.
    recording = false;
    watch = [this](const Call& call) { calls_.push_back(std::visit([](const auto& c) { return Shown(c); }, call)); };
}

Store SimPlatform::StoreContents() const {
    if (table != nullptr) return table->Contents(std::string(ProductTitle));
    const auto game = store.find(std::string(ProductTitle));
    return game == store.end() ? Store() : game->second;
}

// Timer ticks count whole periods since the first pass, and the delivered count only grows: after
// 3 periods, a pass back to 1 delivers none, and one on to 4 delivers a single tick.
void SimPlatform::BeginPass(const PassScript& pass) {
    now_ += pass.ms;
    tick = Wrapped(now_);
    sinceStart_ += pass.ms;
    const std::int64_t periods = WholePeriods(sinceStart_);
    timerTicksDue_ = std::max<std::int64_t>(0, periods - timerTicksDelivered_);
    timerTicksDelivered_ = std::max(timerTicksDelivered_, periods);
    pending_ = pass.events;
    // Cleared so this pass's events go out exactly once, whichever of the game or RunPasses asks
    // first.
    delivered_ = false;
}

// The game's own event pump delivers the pass's events during its pass; the later DeliverEvents
// from RunPasses then does nothing.
void SimPlatform::ProcessEvents(std::int32_t) { DeliverEvents(); }

void SimPlatform::DeliverEvents() {
    if (delivered_) return;
    delivered_ = true;
    // Timer ticks due go before the scripted events, which follow in script order.
    for (; timerTicksDue_ > 0; --timerTicksDue_) events_->TimerMusicTick();
    for (const Event& e : pending_) {
        switch (e.kind) {
            case EventKind::KeyDown: events_->KeyDown(e.keyCode); break;
            case EventKind::KeyUp: events_->KeyUp(e.keyCode); break;
            case EventKind::Close: events_->Unload(); break;
            case EventKind::Menu: events_->Menu(e.menu); break;
        }
    }
}

nlohmann::ordered_json SimPlatform::TakeCalls() {
    // Reset to an empty array after the move, so a pass with no calls shows [] and the next pass
    // starts from nothing.
    nlohmann::ordered_json taken = std::move(calls_);
    calls_ = nlohmann::ordered_json::array();
    return taken;
}

// The stand-in device answers as the real one does, for the files the scenario lists.
std::string SimPlatform::MediaReply(const std::string& command) {
    // Closing everything forgets the open file, so a later length query replies empty.
    if (command == CloseAllCommand) {
        openFile_.reset();
        return {};
    }
    if (command == LengthCommand) {
        if (!openFile_) return {};
        // at cannot miss here: a file is only opened once it is found in files_.
        return LengthText(files_.at(*openFile_));
    }
    const std::optional<std::string> opened = OpenedPath(command);
    if (!opened) return {};
    const std::string& path = *opened;
    // Only paths under the scenario's folder open; the remainder after that prefix must be a
    // listed file name, and a successful open replies 1.
    if (path.compare(0, appPath_.size(), appPath_) != 0) return {};
    const std::string name = path.substr(appPath_.size());
    if (!files_.count(name)) return {};
    openFile_ = name;
    return "1";
}

}  // namespace quorvane::sim
