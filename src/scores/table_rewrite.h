// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table file written anew, from the one it replaces, a line at a time: every line stays
// as it was but those of the keys written, which are written once each, with their new
// values, where the first of them stood in the section (or at the end of the section's
// first part, or in a new section at the end). A file the game wrote comes out as the
// settings class would write it; anything else a person put in the file stays.

#include <map>
#include <optional>
#include <string>

#include "scores/ini_file.h"
#include "scores/table_entries.h"
#include "scores/table_file.h"

namespace quorvane {

// Writes into `out` the open file `source` (none: -1) with `values` written; a value
// that stands for one of `longValues` (as read from `source`) is copied from where it
// lies there. `longest` is what the lines were read with, so that a line counts as an
// entry here exactly when it did there.
std::optional<FileProblem> RewriteTable(int source, const IniSections& values,
                                        const std::map<std::string, WrittenSpan>& longValues, std::size_t longest,
                                        TableSink& out);

}  // namespace quorvane
