/*
 * Finds the standalone wrapper's settings file from the options its application class builds, and
 * sends that file to the Trash when the safe XML reader refuses it.
 */
#include "plugin/StandaloneWrapperSettings.h"

#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"

#include <juce_data_structures/juce_data_structures.h>

juce::File getWrapperSettingsFile()
{
    // As the wrapper's application class sets them up on Linux.
    juce::PropertiesFile::Options options;
    options.applicationName = juce::CharPointer_UTF8(JucePlugin_Name);
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    return options.getDefaultFile();
}

bool setAsideUnreadableWrapperSettings(const juce::File& file)
{
    namespace files = core::bindings::filesystem;
    // Any status other than unreadable leaves the file in place and counts as success.
    if (files::readXmlFile(file).status != files::ReadStatus::unreadable)
        return true;
    return files::moveToTrash(file).wasOk();
}
