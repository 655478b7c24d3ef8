// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scripted platform over the program's real table store, kept under a folder of the
// caller's: the boxes stay scripted, the writes are saved when the game saves them, and
// what the store cannot read or save is recorded as the warning the program would show.

#include <string>

#include "fake_platform.h"
#include "scores/table_store.h"

namespace quorvane::test {

class StorePlatform : public FakePlatform {
public:
    explicit StorePlatform(const std::string& configHome) : tableStore_(configHome) { table = &tableStore_; }
    StorePlatform(const StorePlatform&) = delete;
    StorePlatform& operator=(const StorePlatform&) = delete;

private:
    TableStore tableStore_;
};

}  // namespace quorvane::test
