// The keyed platform query: one text key names a fact about the machine or the process,
// and the answer is always text. Keys are matched without regard to case; a key nobody
// knows gives "NO_DATA". Each fact comes from the Linux source that stands for it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "corvid/system.h"
#include "system/platform_facts.h"

namespace corvid {
namespace {

constexpr const char* kNoData = "NO_DATA";
constexpr std::string_view kGLEntryPointPrefix = "GLEXT:";
constexpr const char* kPowerSupplyFolder = "/sys/class/power_supply";
// Fixed when the runtime is built; programs use it to tell builds of their host apart.
constexpr const char* kHostIdentifier = "C0A17D3E";

std::string UpperCaseCopy(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return DateTimeText(local);
}

std::string TemporaryFolderText() {
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "/tmp";
}

std::string DocumentsText() {
    std::string folder = DocumentsFolder();
    if (folder.empty()) return kNoData;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

}  // namespace

std::string DateTimeText(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

VarString QueryPlatform(const VarString& key) {
    const std::string upper = UpperCaseCopy(key.view());
    std::string answer;
    if (upper.empty()) {
        answer = "LINUX";
    } else if (upper.starts_with(kGLEntryPointPrefix)) {
        // The entry point's name keeps the case it was given in: GL names are case-sensitive.
        answer = GLEntryPointAvailable(key.view().substr(kGLEntryPointPrefix.size())) ? "1" : "0";
    } else if (upper == "ID") {
        answer = MachineIdentifierText();
    } else if (upper == "DEVICE") {
        answer = "DESKTOP";
    } else if (upper == "TIME") {
        answer = LocalTimeText();
    } else if (upper == "BATTERY") {
        answer = std::to_string(BatteryPercent(kPowerSupplyFolder));
    } else if (upper == "COMPILED") {
        answer = __DATE__ "-" __TIME__;
    } else if (upper == "HOSTID") {
        answer = kHostIdentifier;
    } else if (upper == "LOCALE") {
        answer = LanguageCodeForIdentifier(LanguageIdentifierForLocale(UserLocaleName()));
    } else if (upper == "DOCUMENTS") {
        answer = DocumentsText();
    } else if (upper == "TEMP") {
        answer = TemporaryFolderText();
    } else {
        answer = kNoData;
    }
    return VarString(std::string_view(answer));
}

}  // namespace corvid
