#include "core/bindings/filesystem/UserDataHome.h"

namespace core::bindings::filesystem
{

juce::File getUserDataHome()
{
    // Only a path starting at "/" counts: JUCE would also take "~..." as absolute, but the
    // variable is never expanded by a shell, so such a value is invalid and ignored.
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    if (xdgDataHome.startsWithChar('/'))
        return juce::File(xdgDataHome);

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
}

} // namespace core::bindings::filesystem
