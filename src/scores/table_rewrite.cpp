// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_rewrite.h"

#include <set>

namespace quorvane {
namespace {

// Empty lines held back at most; a file of nothing but empty lines is copied as it goes.
constexpr std::size_t MostHeld = 4096;

class Rewriter {
public:
    Rewriter(int source, const IniSections& values, const std::map<std::string, WrittenSpan>& longValues,
             TableSink& out)
        : source_(source), values_(values), longValues_(longValues), out_(out) {}

    void Read(TableLines& lines) {
        while (const auto line = lines.Next()) {
            const bool restOfCrLf = dropped_ == '\r' && line->raw.length == 0 && line->raw.end == '\n';
            dropped_ = 0;
            if (line->header) {
                EndOfPart();
                Copy(*line);
                section_ = lines.Section();
                firstPart_ = seen_.insert(section_).second;
                partHasLines_ = true;
                continue;
            }
            partHasLines_ = true;
            if (line->key) {
                // The section's entries take the place of its first one written; the
                // others go, with the whole of a CR LF that ends them.
                Release();
                WriteSection(section_);
                dropped_ = line->raw.end;
            } else if (restOfCrLf) {
                continue;
            } else if (line->raw.length == 0 && line->raw.end != 0 && held_.size() < MostHeld) {
                held_ += line->raw.end;
            } else {
                Release();
                Copy(*line);
            }
        }
        EndOfPart();
    }

    // The sections not written yet, each at the end, as the settings class lays them out.
    void AddTheRest() {
        for (const auto& [name, keys] : values_) {
            if (written_.contains(name) || keys.empty()) continue;
            if (out_.Size() > 0) {
                StartLine();
                out_.Append("\n");
            }
            std::string header;
            AppendSectionHeader(header, name);
            out_.Append(header);
            WriteSection(name);
        }
    }

private:
    // Entries a section gains come before the empty lines at the end of its part.
    void EndOfPart() {
        if (firstPart_ && partHasLines_) WriteSection(section_);
        Release();
    }

    void Release() {
        out_.Append(held_);
        held_.clear();
    }

    void Copy(const TableLines::Line& line) {
        if (line.raw.Whole())
            out_.Append(line.raw.text);
        else
            out_.CopyFrom(source_, line.raw.at, line.raw.length);
        if (line.raw.end != 0) out_.Append(std::string_view(&line.raw.end, 1));
    }

    // After a last line with no break.
    void StartLine() {
        if (out_.Size() > 0 && out_.Last() != '\n' && out_.Last() != '\r') out_.Append("\n");
    }

    void WriteSection(const std::string& name) {
        const auto found = values_.find(name);
        if (found == values_.end() || !written_.insert(name).second) return;
        StartLine();
        for (const auto& [key, value] : found->second) {
            std::string entry;
            const auto whole = longValues_.find(value);
            if (whole == longValues_.end()) {
                AppendEntry(entry, key, value);
                out_.Append(entry);
                continue;
            }
            AppendKey(entry, key);
            out_.Append(entry);
            out_.CopyFrom(source_, whole->second.at, whole->second.length);
            out_.Append("\n");
        }
    }

    int source_;
    const IniSections& values_;
    const std::map<std::string, WrittenSpan>& longValues_;
    TableSink& out_;
    std::set<std::string> written_;   // sections whose entries are out
    std::set<std::string> seen_{""};  // sections met so far; a file begins in the unnamed one
    std::string section_;
    bool firstPart_ = true;      // the lines now read are their section's first part
    bool partHasLines_ = false;  // the part has a header or a line; else it is not there
    std::string held_;           // the breaks of empty lines held back
    char dropped_ = 0;           // the break of the line just left out, if it was
};

}  // namespace

std::optional<FileProblem> RewriteTable(int source, const IniSections& values,
                                        const std::map<std::string, WrittenSpan>& longValues, std::size_t longest,
                                        TableSink& out) {
    Rewriter rewriter(source, values, longValues, out);
    if (source >= 0) {
        const KeyIndex keys(values);
        TableLines lines(source, longest, keys);
        rewriter.Read(lines);
        if (const auto error = lines.Error()) return FileProblem{FileStep::Read, *error};
    }
    rewriter.AddTheRest();
    return std::nullopt;
}

}  // namespace quorvane
