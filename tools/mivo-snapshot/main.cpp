// mivo-snapshot: renders the editor (and the widget gallery) to PNG files for review,
// without a window or an X display.
#include "tools/mivo-snapshot/EditorSnapshot.h"
#include "tools/mivo-snapshot/SnapshotOptions.h"

#include "managers/storage/StorageManager.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
// A home of the run's own unless --home names one, so a snapshot never touches the user's
// settings, presets or favourites.
class SnapshotHome
{
public:
    explicit SnapshotHome(const std::string& chosen)
    {
        if (chosen.empty())
        {
            temporary = juce::File::createTempFile("mivo-snapshot-home");
            temporary.createDirectory();
            use(temporary);
        }
        else
            use(juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(chosen)));
    }

    ~SnapshotHome()
    {
        if (temporary != juce::File())
            temporary.deleteRecursively();
    }

    SnapshotHome(const SnapshotHome&) = delete;
    SnapshotHome& operator=(const SnapshotHome&) = delete;

private:
    static void use(const juce::File& home)
    {
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        StorageManager::getInstance().resetForTesting();
    }

    juce::File temporary;
};
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = mivo::snapshot::parseSnapshotOptions(arguments);
    if (!parsed.options)
    {
        std::cerr << "mivo-snapshot: " << parsed.error << "\n" << mivo::snapshot::snapshotUsage();
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    SnapshotHome home(parsed.options->homeFolder);
    const auto result = mivo::snapshot::runSnapshot(*parsed.options);
    if (result.failed())
    {
        std::cerr << "mivo-snapshot: " << result.getErrorMessage() << "\n";
        return 1;
    }
    return 0;
}
