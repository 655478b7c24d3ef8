// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An environment variable set (or unset) for as long as the object lives.

#include <cstdlib>
#include <optional>
#include <string>

namespace quorvane::test {

class Environment {
public:
    // `value` none: the variable is unset.
    Environment(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() { was_ ? setenv(name_, was_->c_str(), 1) : unsetenv(name_); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<std::string> was_;
};

}  // namespace quorvane::test
