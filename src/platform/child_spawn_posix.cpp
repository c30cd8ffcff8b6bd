// The common ground of starting programs on POSIX.
#include "platform/child_spawn.h"

#include <signal.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace corvid::platform {
namespace {

constexpr int kFirstPrivateDescriptor = 3;

std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const std::string& override : overrides) replaced = replaced || VariableName(override) == VariableName(text);
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

SpawnSettings::SpawnSettings(int outputDescriptor) {
    if (posix_spawnattr_init(&attributes_) != 0) return;
    attributesReady_ = true;
    if (posix_spawn_file_actions_init(&actions_) != 0) return;
    actionsReady_ = true;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Only standard input, output and error go to the child: sockets, the run log and any
    // other file this process holds open stay private to it. A fresh start: no blocked
    // signals and none left ignored (the runtime may ignore SIGPIPE for its sockets).
    ready_ = (outputDescriptor < 0 ||
              posix_spawn_file_actions_adddup2(&actions_, outputDescriptor, STDOUT_FILENO) == 0) &&
             posix_spawn_file_actions_addclosefrom_np(&actions_, kFirstPrivateDescriptor) == 0 &&
             posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
             posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
             posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

SpawnSettings::~SpawnSettings() {
    if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
    if (attributesReady_) posix_spawnattr_destroy(&attributes_);
}

}  // namespace corvid::platform
