// The battery charge in percent, read from the kernel's power-supply folder. A desktop
// without a battery reads as fully charged, as does a battery whose charge is unknown.
#include <dirent.h>

#include <fstream>
#include <string>

#include "system/platform_facts.h"

namespace corvid {
namespace {

constexpr int kFullCharge = 100;

std::string FirstWord(const std::string& path) {
    std::ifstream file(path);
    std::string word;
    file >> word;
    return word;
}

}  // namespace

int BatteryPercent(const std::string& powerSupplyFolder) {
    DIR* folder = opendir(powerSupplyFolder.c_str());
    if (folder == nullptr) return kFullCharge;
    // Several batteries report their mean charge, as one combined pack would.
    long total = 0;
    int batteries = 0;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string supply = powerSupplyFolder + "/" + name;
        if (FirstWord(supply + "/type") != "Battery") continue;
        const std::string present = FirstWord(supply + "/present");
        if (present == "0") continue;
        const std::string capacity = FirstWord(supply + "/capacity");
        if (capacity.empty() || capacity.find_first_not_of("0123456789") != std::string::npos || capacity.size() > 3) {
            continue;
        }
        total += std::stol(capacity);
        ++batteries;
    }
    closedir(folder);
    if (batteries == 0) return kFullCharge;
    const long percent = total / batteries;
    return percent > kFullCharge ? kFullCharge : static_cast<int>(percent);
}

}  // namespace corvid
