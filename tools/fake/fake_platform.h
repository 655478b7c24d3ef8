// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted platform of the tests, the benchmarks and quorvane-sim: every call of the
// seam answered from a script, each written once, here. A clock the caller moves; draws
// from a list, then from one fixed value or the game's own seeded generator; a media
// device that answers by a function; the settings store in a map, or the program's real
// table store (store_platform.h); answers for the input box; and a record of what the
// game asked of it, in order. Each use configures it, or overrides the one call it
// watches.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/platform.h"
#include "base/random.h"
#include "scores/ini_file.h"
#include "scores/table_store.h"

namespace quorvane::test {

// A draw that gives a monster the speed 0 (round(0.5 * 4 - 2)), and the twelve draws of
// start-up, two speeds for each of the six monsters: a game whose monsters stand still.
inline constexpr float StillDraw = 0.5f;
inline std::vector<float> StillDraws() { return std::vector<float>(12, StillDraw); }

// A draw or an input box beyond the script, where the script allows none.
class BeyondScript : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FakePlatform : public Platform {
public:
    // What the game did to the outside world.
    struct Write {
        std::string app, section, key, value;
        bool operator==(const Write&) const = default;
    };
    struct Message {
        std::string text, title;
        MessageIcon icon;
    };
    struct Input {
        std::string title, prompt;
        std::optional<std::string> answer;  // none: Cancel
    };
    struct Sound {
        std::string path;
    };
    struct Media {
        std::string command, reply;
    };
    using Call = std::variant<Media, Sound, Input, Message, Write>;

    std::int32_t tick = 1'000'000;
    std::deque<float> draws;                         // taken first,
    std::optional<float> everyDraw;                  // then, when set, every draw is this,
    SingleRandom generator{1};                       // else the generator's;
    bool onlyScriptedDraws = false;                  // or, when set, a further draw is refused
    std::deque<std::optional<std::string>> answers;  // for the input box; none is Cancel,
    bool onlyScriptedAnswers = false;                // as is a box beyond them, unless this is set
    // The media device: the reply to each command; without one every reply is empty.
    std::function<std::string(const std::string&)> mediaDevice;
    // The settings store: application -> section -> key -> value. With `table` set, the
    // real store takes its place, saves as the program saves, and tells what it could
    // not read or save in the program's warning boxes.
    std::map<std::string, IniSections> store;
    TableStore* table = nullptr;

    // Off, the fake keeps no record (benchmarks, long runs); the store still works.
    bool recording = true;
    // Called with each log entry before the call acts; a test may throw from it to
    // make that call fail.
    std::function<void(const std::string&)> fault;
    // Told of each call to the outside world once it has acted, recording or not.
    std::function<void(const Call&)> watch;

    // Every call in order: "read <section>|<key>", "write <section>|<key>", "save",
    // "input", "message", "sound <path>", "media <command>", "events", "show", "end".
    std::vector<std::string> log;
    std::vector<Write> writes;
    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::vector<Sound> sounds;
    std::vector<Media> media;
    int endProgramCalls = 0;

    void Put(const std::string& section, const std::string& key, const std::string& value,
             const std::string& app = "Quorvane") {
        store[app][section][key] = value;
    }
    std::optional<std::string> Get(const std::string& section, const std::string& key,
                                   const std::string& app = "Quorvane") const {
        const auto sections = store.find(app);
        if (sections == store.end()) return std::nullopt;
        const std::string* value = FindValue(sections->second, section, key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }

    std::int32_t TickCount() override { return tick; }
    void Randomize() override {}
    float Random() override {
        if (!draws.empty()) {
            const float r = draws.front();
            draws.pop_front();
            return r;
        }
        if (onlyScriptedDraws) throw BeyondScript("a random draw beyond the scripted ones");
        return everyDraw ? *everyDraw : generator.Next();
    }
    void PlaySound(const std::string& path) override {
        Note("sound ", path);
        Record(sounds, path);
    }
    std::string MediaCommand(const std::string& command) override {
        Note("media ", command);
        std::string reply = mediaDevice ? mediaDevice(command) : std::string();
        Record(media, command, reply);
        return reply;
    }
    std::string ReadSetting(const std::string& app, const std::string& section, const std::string& key,
                            const std::string& fallback) override {
        Note("read ", section, key);
        if (table != nullptr) return table->Read(app, section, key, fallback);
        return Get(section, key, app).value_or(fallback);
    }
    void WriteSetting(const std::string& app, const std::string& section, const std::string& key,
                      const std::string& value) override {
        Note("write ", section, key);
        Record(writes, app, section, key, value);
        if (table != nullptr)
            table->Write(app, section, key, value);
        else
            Put(section, key, value, app);
    }
    // The map holds every write at once: only the real store has anything to save. Its
    // warning box comes back through ShowMessage.
    void SaveSettings() override {
        Note("save");
        if (table != nullptr) SaveAndTell(*table, *this);
    }
    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        if (table != nullptr && icon != MessageIcon::Warning) TellUnread(*table, *this);
        Note("message");
        Record(messages, text, title, icon);
    }
    std::string InputBox(const std::string& title, const std::string& prompt) override {
        Note("input");
        std::optional<std::string> answer;
        if (!answers.empty()) {
            answer = std::move(answers.front());
            answers.pop_front();
        } else if (onlyScriptedAnswers) {
            throw BeyondScript("an input box beyond the scripted answers");
        }
        Record(inputs, title, prompt, answer);
        return answer.value_or("");
    }
    void ShowWindow() override { Note("show"); }
    void ProcessEvents(std::int32_t) override { Note("events"); }
    void EndProgram() override {
        Note("end");
        ++endProgramCalls;
    }

private:
    // The entry is only built when someone looks at it, so a quiet fake stays cheap.
    void Note(const char* kind, const std::string& what = {}, const std::string& key = {}) {
        if (!recording && !fault) return;
        std::string entry = kind + what;
        if (!key.empty()) entry += "|" + key;
        if (fault) fault(entry);
        if (recording) log.push_back(std::move(entry));
    }
    // The call is only built when someone looks at it, for the same reason.
    template <typename Kind, typename... Fields>
    void Record(std::vector<Kind>& kept, const Fields&... fields) {
        if (!watch && !recording) return;
        Kind call{fields...};
        if (watch) watch(call);
        if (recording) kept.push_back(std::move(call));
    }
};

// Readable failure messages in tests.
inline void PrintTo(const FakePlatform::Write& w, std::ostream* os) {
    *os << w.app << " / " << w.section << " / \"" << w.key << "\" = \"" << w.value << "\"";
}

}  // namespace quorvane::test
