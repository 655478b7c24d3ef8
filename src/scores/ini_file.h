// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table file's text: the INI dialect that Qt's settings class writes, read and
// written by our own code. Our reader takes every file that dialect produces exactly as
// Qt reads it, but confines each entry to its own line, so that a damaged line (a lone
// quote, a trailing backslash, binary garbage) can never swallow the entries after it.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// Section -> key -> value, all as text. Keys outside any section live in section "".
using IniSections = std::map<std::string, std::map<std::string, std::string>>;

// The value of `key` in `section`; none when the sections hold no such entry.
const std::string* FindValue(const IniSections& sections, const std::string& section, const std::string& key);
// The same, or `fallback`.
std::string ValueOr(const IniSections& sections, const std::string& section, const std::string& key,
                    const std::string& fallback);

// Every entry that can be made out of `text`; a line that cannot is skipped. A later
// entry for the same section and key replaces an earlier one.
IniSections ParseIni(std::string_view text);

// One line of the text, without its break, as ParseIni reads it: a section's header, an
// entry, or nothing. Names and values are as written; the functions below read them.
struct IniLine {
    enum class Kind { Nothing, Section, Entry };
    Kind kind = Kind::Nothing;
    std::string_view name;    // the header, or the key
    std::string_view value;   // an entry's value, after its "="
    std::size_t valueAt = 0;  // where the value starts in the line
};
IniLine SplitIniLine(std::string_view line);
std::string SectionName(std::string_view header);
std::string KeyName(std::string_view written);
// A value's text; none for Qt's form of no value, which removes the key.
std::optional<std::string> ValueText(std::string_view written);
// Whether a key written as `written` could read as a name of `length` bytes or fewer:
// a byte of a name never takes more than six to write.
inline bool KeyFits(std::string_view written, std::size_t length) { return written.size() <= 6 * length; }
// The file's text begins with the byte order mark, which ParseIni passes over.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The text Qt's settings class would write for these sections: escaped keys and values,
// sections in order, a blank line between sections. ParseIni gives the sections back.
std::string FormatIni(const IniSections& sections);

// What FormatIni writes for a section's header line and for an entry, each with its LF,
// and for the start of an entry, up to its "=", for a value written as it stands.
void AppendSectionHeader(std::string& out, const std::string& name);
void AppendEntry(std::string& out, const std::string& key, std::string_view value);
void AppendKey(std::string& out, const std::string& key);

}  // namespace quorvane
