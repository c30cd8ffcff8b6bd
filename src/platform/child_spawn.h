// What every program this runtime starts has in common: an argument vector instead of a
// shell, this process's environment with chosen entries replaced, only standard input,
// output and error passed on, and a fresh signal state.
#pragma once

#include <spawn.h>

#include <string>
#include <vector>

namespace corvid::platform {

// This process's environment with each "NAME=value" of `overrides` replacing any entry of
// the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides);

// The texts as the null-ended pointer list exec expects; valid while `texts` lives.
std::vector<char*> PointerList(std::vector<std::string>& texts);

// Owns the spawn attributes and file actions so every return path destroys them.
class SpawnSettings {
public:
    // With an output descriptor, the child's standard output goes there.
    explicit SpawnSettings(int outputDescriptor = -1);
    ~SpawnSettings();
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    bool ready() const { return ready_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributesReady_ = false;
    bool actionsReady_ = false;
    bool ready_ = false;
};

}  // namespace corvid::platform
