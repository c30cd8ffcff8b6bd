// Data file lookup.
#include "files/path_resolver.h"

#include <sys/stat.h>

namespace corvid {
namespace {

PathResolver g_resolvers[2];

}  // namespace

std::string PathResolver::Resolve(const std::string& name) const {
    struct stat info {};
    if (!name.empty() && stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return name;
    return {};
}

PathResolver& Resolver(int index) { return g_resolvers[index == 0 ? 0 : 1]; }

void CloseAllFileChannels() {}

}  // namespace corvid
