// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the table file's reader on any bytes. The sanitizers catch a read
// out of bounds; the checks below catch a table that would not survive being saved:
// whatever the reader makes of a file, writing it and reading it again gives it back;
// and a save into the file, which rewrites only the table's entries and copies every
// other line, leaves the reader finding what it found before, with the save's entries.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/descriptor.h"
#include "scores/ini_file.h"
#include "scores/table_rewrite.h"

namespace {

using quorvane::IniSections;

// A save of the whole table, with names the file must escape.
IniSections Save() {
    IniSections writes;
    for (int slot = 0; slot < 10; ++slot) {
        const std::string key = " " + std::to_string(slot);
        writes["High Scores"][key] = std::to_string(slot * 10);
        writes["Best Players"][key] = "n" + std::to_string(slot) + " ;=\"[x]\\\r\n";
    }
    return writes;
}

std::string Saved(std::string_view file) {
    const quorvane::Descriptor in(::memfd_create("table", MFD_CLOEXEC));
    const quorvane::Descriptor out(::memfd_create("saved", MFD_CLOEXEC));
    if (::write(in.Get(), file.data(), file.size()) != static_cast<ssize_t>(file.size())) __builtin_trap();
    quorvane::TableSink sink(out.Get());
    if (quorvane::RewriteTable(in.Get(), Save(), {}, SIZE_MAX, sink) || sink.Finish()) __builtin_trap();
    std::string saved(sink.Size(), '\0');
    if (::pread(out.Get(), saved.data(), saved.size(), 0) != static_cast<ssize_t>(saved.size())) __builtin_trap();
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniSections once = quorvane::ParseIni(text);
    if (quorvane::ParseIni(quorvane::FormatIni(once)) != once) __builtin_trap();

    IniSections expected = once;
    for (const auto& [section, keys] : Save())
        for (const auto& [key, value] : keys) expected[section][key] = value;
    if (quorvane::ParseIni(Saved(text)) != expected) __builtin_trap();
    return 0;
}
