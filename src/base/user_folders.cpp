// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvane {
namespace {

// A null pointer, as for an unset variable, or a value not starting with "/" gives none, so each
// caller falls back to its next source; an accepted path is tidied before it is returned.
std::optional<std::string> Absolute(const char* value) {
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return TidyPath(value);
}

}  // namespace

std::optional<std::string> UserHome() {
    // HOME wins whenever it is absolute; only otherwise is the password entry of the real user ID
    // consulted.
    if (auto home = Absolute(std::getenv("HOME"))) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? Absolute(entry->pw_dir) : std::nullopt;
}

std::optional<std::string> XdgFolder(const char* variable, const char* inHome) {
    if (auto folder = Absolute(std::getenv(variable))) return folder;
    const std::optional<std::string> home = UserHome();
    if (!home) return std::nullopt;
    // With a home of "/home/me" and inHome ".local/share" this gives "/home/me/.local/share"; a
    // home of "/" gives "//.local/share", tidied to "/.local/share".
    return TidyPath(*home + "/" + inHome);
}

std::string TidyPath(const std::string& path) {
    std::string tidy;
    for (const char c : path)
        if (c != '/' || tidy.empty() || tidy.back() != '/') tidy += c;
    // The size check leaves the root "/" its only slash, while "a/" becomes "a".
    if (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    // Only an empty input reaches here empty, and it is shown as ".".
    return tidy.empty() ? std::string(".") : tidy;
}

}  // namespace quorvane
