// IniFile: an INI document held in memory (sections of key=value pairs in file order), its
// reader and its written form. The runtime keeps one current instance for the program's INI
// commands; other subsystems keep private instances to read their own list files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvid/core.h"

namespace corvid {

// The longest line the reader takes; the rest of a longer line is skipped.
constexpr size_t kIniLineLength = 1023;

struct IniPair {
    VarString key;
    VarString value;
};

struct IniSection {
    VarString name;  // may be empty: the keys before the first header
    std::vector<IniPair> pairs;  // in insertion order
};

struct IniFile {
    std::vector<IniSection> sections;  // in file order; new sections are appended
    VarString fileName;                // the resolved name of the open file; empty when none
    bool modified = false;             // set by every change, cleared by a load or a close
};

// Replaces the instance's content with the sections the text describes (see ini_file.cpp for
// the line rules). The file name and modified flag are left alone.
void IniParseText(IniFile& ini, std::string_view text);

// The document as it is written: "[name]" then "key=value" per pair, every line ending in
// CR LF.
std::string IniWrittenForm(const IniFile& ini);

// Empties the instance and reads the named file into it, found like every data file (a file
// in the program's pack reads from memory). A file that cannot be read leaves the instance
// empty but named, so a later save creates it.
void IniLoad(IniFile& ini, const VarString& name);

// The value of the first key matching `key` in the first section matching `section`, both
// ignoring case; the default when there is none.
VarString IniLookup(const IniFile& ini, const VarString& section, const VarString& key, const VarString& defaultValue);

// Changes the document: an empty key removes the first matching section; an empty value
// removes the first matching key; anything else sets or adds the key, adding the section when
// it is missing. A removed section or pair is replaced by the last one.
void IniStoreValue(IniFile& ini, const VarString& section, const VarString& key, const VarString& value);

// Writes the document to its file name, replacing the file in one step. Nothing happens for
// an empty name or a memory file name; a file that cannot be written is left as it was.
void IniSave(const IniFile& ini);

// Empties the instance: no sections, no file name, not modified.
void IniClear(IniFile& ini);

}  // namespace corvid
