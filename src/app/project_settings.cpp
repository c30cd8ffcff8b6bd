// The project settings record the compiled program fills in before anything else runs.
#include "corvid/app.h"

namespace corvid {

ProjectSettings& Settings() {
    static ProjectSettings settings;
    return settings;
}

}  // namespace corvid
