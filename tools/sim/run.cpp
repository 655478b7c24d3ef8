// SPDX-License-Identifier: GPL-3.0-or-later
#include "run.h"

#include "fields.h"
#include "base/errors.h"
#include "scenario.h"
#include "sim_platform.h"

namespace quorvane::sim {
namespace {

using nlohmann::ordered_json;

constexpr int Completed = 0;
constexpr int RunTimeError = 1;
constexpr int BadScenario = 2;

// One output line; text that is not valid UTF-8 is replaced rather than failing.
std::string Line(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Each key is added at the end: an ordered object looks its keys up one by one, which a
// store of a million keys would take hours over, and these come sorted and unique.
ordered_json StoreJson(const Store& store) {
    ordered_json out = ordered_json::object();
    for (const auto& [section, keys] : store) {
        ordered_json entries = ordered_json::object();
        auto& list = entries.get_ref<ordered_json::object_t&>();
        list.reserve(keys.size());
        for (const auto& [key, value] : keys) list.emplace_back(key, value);
        out.get_ref<ordered_json::object_t&>().emplace_back(section, std::move(entries));
    }
    return out;
}

ordered_json PassLine(int pass, SimPlatform& platform, Game& game, bool stepped, bool ended) {
    return {{"pass", pass},
            {"tick", platform.TickCount()},
            {"stepped", stepped},
            {"ended", ended},
            {"state", StateJson(game.State())},
            {"sprites", SpritesJson(game.Window())},
            {"labels", LabelsJson(game.Window())},
            {"title", game.Window().Caption},
            {"calls", platform.TakeCalls()}};
}

// The real store under `dir`, with the scenario's table written into it first. Its
// values are read whole, however long, as the stand-in store gives them.
TableStore PrepareStore(const std::string& dir, Store initial) {
    TableStore table(dir, TableStore::WholeValues);
    table.Write(std::string(ProductTitle), std::move(initial));
    if (const auto failure = table.Commit())
        throw ScenarioError("cannot write the store into " + dir + ": " + failure->reason);
    return table;
}

// Runs the passes until they are all done or the program ends.
void RunPasses(const Scenario& scenario, SimPlatform& platform, Game& game, std::ostream& out) {
    bool loopRunning = true;
    for (std::size_t i = 0; i < scenario.passes.size(); ++i) {
        const int pass = static_cast<int>(i) + 1;
        platform.BeginPass(scenario.passes[i]);
        bool stepped = false;
        try {
            if (loopRunning) {
                const PassResult result = game.Pass();
                stepped = result == PassResult::Stepped;
                loopRunning = result != PassResult::LoopEnded;
            }
            // Once the loop has ended the window still handles its events.
            platform.DeliverEvents();
        } catch (const ProgramEnded&) {
            out << Line(PassLine(pass, platform, game, false, true)) << '\n';
            return;
        }
        out << Line(PassLine(pass, platform, game, stepped, false)) << '\n';
    }
}

}  // namespace

std::string ScenarioErrorLine(const std::string& text) { return Line({{"scenario_error", text}}); }

int RunScenario(const std::string& text, std::uint32_t seed, std::ostream& out,
                const std::optional<std::string>& storeDir) {
    try {
        Scenario scenario = ParseScenario(text);
        // The store is handed over whole, not copied: it may hold millions of keys.
        Store store = std::move(scenario.store);
        std::optional<TableStore> table;
        if (storeDir) table.emplace(PrepareStore(*storeDir, std::move(store)));
        SimPlatform platform(scenario, table ? Store() : std::move(store), seed, table ? &*table : nullptr);
        Game game(platform, scenario.folder);
        platform.Attach(game);
        game.StartUp();
        ApplySet(game, scenario.set);
        out << Line(PassLine(0, platform, game, false, false)) << '\n';
        RunPasses(scenario, platform, game, out);
        out << Line(ordered_json{{"store", StoreJson(platform.StoreContents())}}) << '\n';
        return Completed;
    } catch (const GameError& e) {
        out << Line(ordered_json{{"error", e.Name()}}) << '\n';
        return RunTimeError;
    } catch (const ScenarioError& e) {
        out << ScenarioErrorLine(e.what()) << '\n';
        return BadScenario;
    } catch (const test::BeyondScript& e) {
        out << ScenarioErrorLine(e.what()) << '\n';
        return BadScenario;
    }
}

}  // namespace quorvane::sim

