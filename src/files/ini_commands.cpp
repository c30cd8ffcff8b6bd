// The program's INI commands over the one current INI file. Changes stay in memory and are
// written back when the program selects another file or the empty name, and at the end of
// the process: the current file is a static object whose destructor writes it back, and
// every ending road leaves through exit, which runs it.
#include "corvid/files.h"
#include "files/ini_file.h"

namespace corvid {
namespace {

class CurrentIniFile {
public:
    ~CurrentIniFile() { WriteBack(); }

    void WriteBack() const {
        if (ini.modified && !ini.fileName.empty()) IniSave(ini);
    }

    IniFile ini;
};

CurrentIniFile g_currentIni;

}  // namespace

void IniSelectFile(const VarString& name) {
    g_currentIni.WriteBack();
    if (name.empty()) {
        IniClear(g_currentIni.ini);
    } else {
        IniLoad(g_currentIni.ini, name);  // the same name again reloads it from disk
    }
}

VarString IniReadValue(const VarString& section, const VarString& key, const VarString& defaultValue) {
    return IniLookup(g_currentIni.ini, section, key, defaultValue);
}

void IniWriteValue(const VarString& section, const VarString& key, const VarString& value) {
    IniStoreValue(g_currentIni.ini, section, key, value);
}

}  // namespace corvid
