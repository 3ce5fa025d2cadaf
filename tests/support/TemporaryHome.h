/*
 * Gives a test its own empty home folder. The constructor saves HOME, XDG_DATA_HOME and
 * XDG_CONFIG_HOME, points HOME at a new temporary folder, clears the other two and resets the
 * StorageManager singleton. The destructor puts each variable back as it was, resets the singleton
 * again and deletes the folder with everything written into it.
 */
#pragma once

#include "managers/storage/StorageManager.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mivo::test
{

// Points HOME (and with it the data folder and every settings file) at a fresh temporary
// folder for the lifetime of the object, then restores the environment and deletes it.
class TemporaryHome
{
public:
    TemporaryHome()
        : root(juce::File::createTempFile("mivo-home"))
        , savedHome(get("HOME"))
        , savedDataHome(get("XDG_DATA_HOME"))
        , savedConfigHome(get("XDG_CONFIG_HOME"))
    {
        // createTempFile only picks an unused name, so the folder itself is made here.
        root.createDirectory();
        ::setenv("HOME", root.getFullPathName().toRawUTF8(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        StorageManager::getInstance().resetForTesting();
    }

    ~TemporaryHome()
    {
        restore("HOME", savedHome);
        restore("XDG_DATA_HOME", savedDataHome);
        restore("XDG_CONFIG_HOME", savedConfigHome);
        StorageManager::getInstance().resetForTesting();
        root.deleteRecursively();
    }

    const juce::File& path() const { return root; }
    juce::File dataFolder() const { return root.getChildFile(".local/share/KorvelZQRMivo"); }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    // The optional keeps an unset variable apart from one set to an empty string, so restore can
    // unset it again instead of leaving it empty.
    static std::optional<std::string> get(const char* name)
    {
        if (const char* value = std::getenv(name))
            return std::string(value);
        return std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    juce::File root;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedDataHome;
    std::optional<std::string> savedConfigHome;
};

} // namespace mivo::test
