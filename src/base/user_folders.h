// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own folders, by the XDG base directory rules: a folder named by one of their
// variables, or its usual place in the home folder. A relative path in such a variable
// is ignored, as those rules say, so that the game's files never move with the folder it
// was started from; so is a relative HOME, and the password database's home stands for
// it, as for an unset one.

#include <optional>
#include <string>

namespace quorvane {

// $HOME, or the password database's home; none when neither is an absolute path.
std::optional<std::string> UserHome();

// $`variable` when it holds an absolute path, else `inHome` in the user's home; none
// without a home.
std::optional<std::string> XdgFolder(const char* variable, const char* inHome);

// A path as the player is shown it: no doubled slashes, none at its end.
std::string TidyPath(const std::string& path);

}  // namespace quorvane
