// The INI document: reading it line by line, looking values up, changing it, and writing it
// back. Files are bytes; no encoding is converted.
//
// Line rules of the reader:
// - Lines end at LF (a CR before it goes too); a line is read up to the line length, and
//   the rest of a longer line is skipped rather than read as a line of its own, so the end
//   of a long value never turns into a key. A zero byte ends the line's text.
// - Leading blanks (space, tab, CR, LF) are skipped; ";" starts a comment.
// - "[" starts a header: blanks skipped, the name runs to the first blank, "=" or the end,
//   a "]" right before that point dropped ("[Main Menu]" names Main). An empty name keeps
//   the name of the section before it.
// - Anything else is key, optional blanks, "=", optional blanks, value. The value loses its
//   trailing control bytes (below 32); a line without "=" or with an empty value is skipped.
// - A section is kept only when at least one pair was read for it.
#include "files/ini_file.h"

#include <algorithm>

#include "files/case_folding.h"
#include "files/engine_file.h"
#include "files/path_resolver.h"
#include "files/replacement_file.h"

namespace corvid {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsName(char c) { return IsBlank(c) || c == '='; }

// Control bytes at the end of a value. Bytes from 128 up are text (accented letters, UTF-8)
// and stay, so a value ending in "é" reads back as it was written.
bool IsTrailingControl(char c) { return static_cast<unsigned char>(c) < 32; }

class IniReader {
public:
    explicit IniReader(IniFile& ini) : ini_(ini) {}

    void ReadLine(std::string_view line);
    void Finish() { CloseSection(); }

private:
    void CloseSection();

    IniFile& ini_;
    VarString sectionName_;
    std::vector<IniPair> pairs_;
};

void IniReader::CloseSection() {
    if (pairs_.empty()) return;
    ini_.sections.push_back(IniSection{sectionName_, std::move(pairs_)});
    pairs_.clear();
}

void IniReader::ReadLine(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == ';') return;

    if (line[at] == '[') {
        ++at;
        while (at < line.size() && IsBlank(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !EndsName(line[at])) ++at;
        size_t end = at;
        if (end > start && line[end - 1] == ']') --end;
        CloseSection();
        if (end > start) sectionName_ = VarString(line.substr(start, end - start));
        return;
    }

    const size_t keyStart = at;
    while (at < line.size() && !EndsName(line[at])) ++at;
    const std::string_view key = line.substr(keyStart, at - keyStart);
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] != '=') return;
    ++at;
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::string_view value = line.substr(at);
    while (!value.empty() && IsTrailingControl(value.back())) value.remove_suffix(1);
    if (value.empty()) return;
    pairs_.push_back(IniPair{VarString(key), VarString(value)});
}

// The line's text as the reader takes it: up to a zero byte, at most the line length.
std::string_view LineText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, std::min(line.find('\0'), line.size()));
    return line.substr(0, std::min(line.size(), kIniLineLength));
}

// The whole content of an open file or memory file; false when a read fails.
bool ReadAll(EngineFile& file, std::string& content) {
    if (file.HasImage()) {
        content.assign(reinterpret_cast<const char*>(file.ImageBytes()), static_cast<size_t>(file.Size()));
        return true;
    }
    char buffer[4096];
    for (;;) {
        const int64_t got = file.ReadAvailable(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        content.append(buffer, static_cast<size_t>(got));
    }
}

IniSection* FindSection(IniFile& ini, std::string_view name) {
    for (IniSection& section : ini.sections) {
        if (EqualsIgnoringCase(section.name.view(), name)) return &section;
    }
    return nullptr;
}

// Removes element `index`, moving the last element into its place.
template <typename T>
void RemoveByMovingLast(std::vector<T>& items, size_t index) {
    if (index + 1 != items.size()) items[index] = std::move(items.back());
    items.pop_back();
}

}  // namespace

void IniParseText(IniFile& ini, std::string_view text) {
    ini.sections.clear();
    IniReader reader(ini);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        reader.ReadLine(LineText(text.substr(start, end - start)));
        start = end + 1;
    }
    reader.Finish();
}

std::string IniWrittenForm(const IniFile& ini) {
    std::string text;
    for (const IniSection& section : ini.sections) {
        text += '[';
        text += section.name.view();
        text += "]\r\n";
        for (const IniPair& pair : section.pairs) {
            text += pair.key.view();
            text += '=';
            text += pair.value.view();
            text += "\r\n";
        }
    }
    return text;
}

void IniLoad(IniFile& ini, const VarString& name) {
    ini.modified = false;
    ini.sections.clear();
    std::string resolved;
    ini.fileName = Resolver(0).ResolvePath(name.view(), resolved, true) != 0 ? VarString(resolved) : name;
    EngineFile file;
    std::string content;
    if (!file.OpenRead(ini.fileName.view()) || !ReadAll(file, content)) return;
    IniParseText(ini, content);
}

VarString IniLookup(const IniFile& ini, const VarString& section, const VarString& key, const VarString& defaultValue) {
    for (const IniSection& candidate : ini.sections) {
        if (!EqualsIgnoringCase(candidate.name.view(), section.view())) continue;
        // Only the first section of that name is searched.
        for (const IniPair& pair : candidate.pairs) {
            if (EqualsIgnoringCase(pair.key.view(), key.view())) return pair.value;
        }
        return defaultValue;
    }
    return defaultValue;
}

void IniStoreValue(IniFile& ini, const VarString& section, const VarString& key, const VarString& value) {
    if (key.empty()) {
        for (size_t index = 0; index < ini.sections.size(); ++index) {
            if (EqualsIgnoringCase(ini.sections[index].name.view(), section.view())) {
                RemoveByMovingLast(ini.sections, index);
                ini.modified = true;
                return;
            }
        }
        return;
    }
    IniSection* target = FindSection(ini, section.view());
    if (target == nullptr) {
        ini.sections.push_back(IniSection{section, {}});
        target = &ini.sections.back();
    }
    std::vector<IniPair>& pairs = target->pairs;
    for (size_t index = 0; index < pairs.size(); ++index) {
        if (!EqualsIgnoringCase(pairs[index].key.view(), key.view())) continue;
        if (value.empty()) {
            RemoveByMovingLast(pairs, index);
        } else {
            pairs[index].value = value;
        }
        ini.modified = true;
        return;
    }
    if (!value.empty()) {
        pairs.push_back(IniPair{key, value});
        ini.modified = true;
    }
}

void IniSave(const IniFile& ini) {
    if (ini.fileName.empty() || IsMemoryFileName(ini.fileName.view())) return;
    const std::string text = IniWrittenForm(ini);
    ReplacementFile file(SystemPath(ini.fileName.view()));
    if (!file.Create() || !file.File().Write(text.data(), text.size())) return;  // the old file stays whole
    file.Commit();
}

void IniClear(IniFile& ini) {
    ini.sections.clear();
    ini.fileName = VarString();
    ini.modified = false;
}

}  // namespace corvid
