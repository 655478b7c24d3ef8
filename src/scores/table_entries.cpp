// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_entries.h"

#include <algorithm>

namespace quorvane {
namespace {

// What a long value ends with where it stands shortened.
constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

}  // namespace

// Every key of every section is added; the values play no part here.
KeyIndex::KeyIndex(const IniSections& sections) {
    for (const auto& [section, keys] : sections)
        for (const auto& [key, value] : keys) Add(section, key);
}

// longest_ lets Match turn away a written key too long to name any wanted key. A key added twice
// stays once in the set.
void KeyIndex::Add(const std::string& section, const std::string& key) {
    keys_[section].insert(key);
    longest_ = std::max(longest_, key.size());
}

const std::set<std::string>* KeyIndex::In(const std::string& section) const {
    const auto found = keys_.find(section);
    return found == keys_.end() ? nullptr : &found->second;
}

// For example, with longest_ at 10, a key written in more than 60 bytes cannot be a wanted one, so
// KeyName is never run on it.
std::optional<std::string> KeyIndex::Match(const std::set<std::string>& keys, std::string_view written) const {
    // Most lines of a large file are passed over here, without being read.
    if (!KeyFits(written, longest_)) return std::nullopt;
    std::string key = KeyName(written);
    if (!keys.contains(key)) return std::nullopt;
    return key;
}

// section_ starts empty, so keys_ begins as the wanted keys of section "", for entries before any
// header.
TableLines::TableLines(int fd, std::size_t longest, const KeyIndex& wanted)
    : lines_(fd, longest), wanted_(wanted), keys_(wanted.In(section_)) {}

std::optional<TableLines::Line> TableLines::Next() {
    std::optional<FileLines::Line> raw = lines_.Next();
    if (!raw) return std::nullopt;
    Line line{*raw, {}, 0, false, std::nullopt};
    std::string_view text = raw->text;
    // The mark is passed over only at the file's very start. splitAt keeps the split's offsets
    // tied to raw.text.
    if (raw->at == 0 && text.starts_with(ByteOrderMark)) line.splitAt = ByteOrderMark.size();
    line.split = SplitIniLine(text.substr(line.splitAt));
    if (line.split.kind == IniLine::Kind::Section) {
        line.header = true;
        section_ = SectionName(line.split.name);
        // keys_ is null for a section with no wanted keys, and its entries then get no key.
        keys_ = wanted_.In(section_);
    } else if (line.split.kind == IniLine::Kind::Entry && keys_ != nullptr) {
        line.key = wanted_.Match(*keys_, line.split.name);
    }
    return line;
}

TableEntries ReadEntries(int fd, const KeyIndex& wanted, std::size_t longest) {
    TableEntries entries;
    TableLines lines(fd, longest, wanted);
    while (const auto line = lines.Next()) {
        if (!line->key) continue;
        std::map<std::string, std::string>& section = entries.values[lines.Section()];
        // A long value is found in longValues by its shortened text, so the span of a replaced
        // value goes with it.
        if (const auto old = section.find(*line->key); old != section.end()) entries.longValues.erase(old->second);
        std::optional<std::string> value = ValueText(line->split.value);
        if (line->raw.Whole()) {
            // A later entry replaces an earlier one, and Qt's form of no value removes it.
            if (value)
                section[*line->key] = std::move(*value);
            else
                section.erase(*line->key);
            continue;
        }
        // A line at byte 1000 with no mark, whose value starts at 5, of length 70000, gives the
        // span at 1005 of length 69995.
        std::string shortened = value.value_or("");
        shortened += Ellipsis;
        const std::uint64_t from = line->splitAt + line->split.valueAt;
        entries.longValues[shortened] = WrittenSpan{line->raw.at + from, line->raw.length - from};
        section[*line->key] = std::move(shortened);
    }
    // Sections emptied by Qt's form of no value are dropped.
    std::erase_if(entries.values, [](const auto& s) { return s.second.empty(); });
    entries.error = lines.Error();
    // On a failed read, every entry is dropped and only the error is kept.
    if (entries.error) entries = TableEntries{{}, {}, entries.error};
    return entries;
}

}  // namespace quorvane
