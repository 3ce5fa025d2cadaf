// The standalone's own settings file: where it lies, what the constructor reads from it,
// and what the beat-monitor, XY-animation and theme switches write into it.
#include "plugin/processor/PluginProcessor.h"

#include "core/bindings/filesystem/Trash.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using mivo::offline::ClockSource;

namespace
{

// Fixture for the standalone settings file. gtest builds a new fixture for each test, so each test
// gets its own `home`, and the settings path below comes from that home's data folder.
class StandaloneSettings : public testing::Test
{
protected:
    // This is the exact path the processor is expected to use: "KorvelZQRMivo.settings" directly
    // inside the data folder. The first test compares the processor's own file with it.
    juce::File settingsFile() const { return home.dataFolder().getChildFile("KorvelZQRMivo.settings"); }

    // The file as the framework reads it.
    juce::StringPairArray savedKeys() const
    {
        // The file is read with the same XML storage format the processor is checked to use, so
        // keys come back just as it wrote them. A missing key reads as an empty string through the
        // StringPairArray's operator[].
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile(settingsFile(), options).getAllProperties();
    }

    // A settings file as an earlier run would have left it; no file at all for no keys.
    void writeSettings(const juce::StringPairArray& keys) const
    {
        // The file is deleted first, so an empty key set leaves no file at all rather than an
        // empty one. This is how the cases reach the first-start path.
        settingsFile().deleteFile();
        if (keys.size() == 0)
            return;
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // A fresh home may not have the data folder yet, and saving into a missing folder would
        // fail.
        settingsFile().getParentDirectory().createDirectory();
        juce::PropertiesFile file(settingsFile(), options);
        for (const auto& key : keys.getAllKeys())
            file.setValue(key, keys[key]);
        // A fatal assertion inside this void helper only returns from the helper. The calling test
        // goes on, so a failed save shows up as this failure plus whatever the test checks next.
        ASSERT_TRUE(file.save());
    }

    mivo::test::TemporaryHome home;
};

// Builds a StringPairArray from literal pairs. Because set replaces an existing key, a repeated
// key keeps its last value.
juce::StringPairArray keys(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    juce::StringPairArray result;
    for (const auto& [key, value] : pairs)
        result.set(key, value);
    return result;
}

} // namespace

TEST_F(StandaloneSettings, TheFileLiesInTheDataFolderInTheFrameworksXmlForm)
{
    // ClockSource::internal gives the standalone form. Nothing is saved explicitly before the file
    // is parsed below, so constructing the processor alone must create the file.
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    const auto options = processor->appProperties.getStorageParameters();
    EXPECT_EQ(options.applicationName, "KorvelZQRMivo");
    EXPECT_EQ(options.filenameSuffix, ".settings");
    EXPECT_FALSE(options.commonToAllUsers);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    EXPECT_FALSE(options.doNotSave);
    // The 3000 ms delay covers the framework's deferred saves. The switch tests further down read
    // the file straight after each change, so those changes must not wait for it.
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ(options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ(options.processLock, nullptr);

    ASSERT_NE(processor->appProperties.getUserSettings(), nullptr);
    EXPECT_EQ(processor->appProperties.getUserSettings()->getFile(), settingsFile());
    const auto xml = juce::parseXML(settingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PROPERTIES");
    // last_preset_name is already present right after start, because construction loads and
    // records the init preset (see the preset test).
    EXPECT_NE(xml->getChildByAttribute("name", "last_preset_name"), nullptr);
    // The file must be inside the data folder, not in a folder named after the program directly
    // under home.
    EXPECT_FALSE(home.path().getChildFile("KorvelZQRMivo").exists()) << "not under the home folder";
}

TEST_F(StandaloneSettings, StoredChoicesAreReadAtStart)
{
    struct Case
    {
        juce::StringPairArray stored;
        float beatMonitor;
        bool animation;
        const char* theme;
    };
    // The cases are: no file gives beat monitor 1, animation on and Dark. All "0" with "Light"
    // gives everything off and Light. "yes" reads as 0 for the beat monitor, while "4294967296"
    // for animation still reads true. An empty theme_name is kept as "" and not replaced by Dark.
    const Case cases[] = {
        {{}, 1.0f, true, "Dark"},
        {keys({{"beat_monitor", "0"}, {"xy_map_animation", "0"}, {"theme_name", "Light"}}), 0.0f, false,
         "Light"},
        {keys({{"beat_monitor", "yes"}, {"xy_map_animation", "4294967296"}}), 0.0f, true, "Dark"},
        {keys({{"beat_monitor", "1"}, {"theme_name", ""}}), 1.0f, true, ""},
    };
    for (const auto& c : cases)
    {
        // Failures are labelled with the stored keys, because all cases share one loop.
        SCOPED_TRACE(c.stored.getDescription());
        writeSettings(c.stored);

        // Each case builds a new processor, so it reads the file just written for that case during
        // construction.
        auto processor = mivo::offline::createProcessor(ClockSource::internal);
        EXPECT_EQ(processor->beatMonitor.load(), c.beatMonitor);
        EXPECT_EQ(processor->xyMapAnimation.load(), c.animation);
        EXPECT_EQ(processor->currentThemeName, c.theme);
        // Only the exact name "Light" expects the light colours. Every other name, including the
        // empty one, expects the dark scheme.
        EXPECT_EQ(processor->colorScheme,
                  juce::String(c.theme) == "Light" ? ColorScheme::light() : ColorScheme::dark());
    }
}

TEST_F(StandaloneSettings, TheLastPresetIsLoadedOrElseTheInitPreset)
{
    struct Case
    {
        juce::StringPairArray stored;
        const char* current;
    };
    // The cases are: nothing stored, or an empty name, falls back to "[Factory] Init". A name with
    // a matching category loads it. A missing preset, or a known name under the wrong category,
    // leaves the current name empty.
    const Case cases[] = {
        {{}, "[Factory] Init"},
        {keys({{"last_preset_name", "A Boom"}, {"last_preset_category", "[Factory] Complex"}}), "A Boom"},
        {keys({{"last_preset_name", ""}}), "[Factory] Init"},
        // A preset that is gone loads nothing, and nothing is tried in its place.
        {keys({{"last_preset_name", "Gone"}}), ""},
        {keys({{"last_preset_name", "A Boom"}, {"last_preset_category", "Elsewhere"}}), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.getDescription());
        writeSettings(c.stored);

        auto processor = mivo::offline::createProcessor(ClockSource::internal);
        EXPECT_EQ(processor->presetManager->currentPresetName, c.current);
        // An empty current name means the load failed. Every parameter must then still sit at its
        // default, so a failed load may leave no partial change behind.
        if (juce::String(c.current).isEmpty())
        {
            for (auto* parameter : processor->getParameters())
                EXPECT_EQ(parameter->getValue(), parameter->getDefaultValue()) << parameter->getName(40);
        }
        else
        {
            // A successful load writes its name back to the file, including the fallback init
            // preset.
            EXPECT_EQ(savedKeys()["last_preset_name"], c.current);
        }
    }
    // This runs after the loop, so it checks the last case's file. The failed load rewrote
    // nothing, so the stored category "Elsewhere" is still there.
    EXPECT_EQ(savedKeys()["last_preset_category"], "Elsewhere") << "a failed load records nothing";
}

TEST_F(StandaloneSettings, ThePluginHasNoSettingsFileAndLoadsNoPreset)
{
    // The file holds non-default values, so the checks below can tell that the plugin ignored it.
    writeSettings(keys({{"beat_monitor", "0"}, {"theme_name", "Light"}, {"last_preset_name", "A Boom"}}));
    // This byte-for-byte snapshot is compared at the end to prove that nothing was written.
    const auto before = settingsFile().loadFileAsString();

    // ClockSource::host gives the plugin form, which gets no settings file: an empty
    // applicationName shows that no storage was set up.
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    EXPECT_TRUE(plugin->appProperties.getStorageParameters().applicationName.isEmpty());
    EXPECT_EQ(plugin->beatMonitor.load(), 1.0f);
    EXPECT_EQ(plugin->currentThemeName, "Dark");
    EXPECT_EQ(plugin->presetManager->currentPresetName, "");

    std::vector<bool> told;
    plugin->onBeatMonitorChanged = [&told](bool on) { told.push_back(on); };
    // In the plugin the switch still changes the value in memory and still notifies; it only skips
    // the file.
    plugin->setBeatMonitorEnabled(false);
    EXPECT_EQ(plugin->beatMonitor.load(), 0.0f);
    // The callback is posted, not called directly, so it is seen only after the posted calls have
    // run.
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(settingsFile().loadFileAsString(), before);
}

TEST_F(StandaloneSettings, TheBeatMonitorSwitchSavesAtOnceAndTellsTheEditorLater)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    std::vector<bool> told;
    processor->onBeatMonitorChanged = [&told](bool on) { told.push_back(on); };

    processor->setBeatMonitorEnabled(false);
    EXPECT_EQ(processor->beatMonitor.load(), 0.0f);
    // The file already holds the new value with no wait, so the save bypasses the 3000 ms
    // deferral.
    EXPECT_EQ(savedKeys()["beat_monitor"], "0");
    processor->setBeatMonitorEnabled(true);
    EXPECT_EQ(savedKeys()["beat_monitor"], "1");
    EXPECT_TRUE(told.empty()) << "posted, never called at once";

    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    // Both posted calls arrive, in the order the switch was flipped.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

// Regression: the posted beat-monitor call held a copy of the editor's callback, which could
// outlive the editor.
TEST_F(StandaloneSettings, TheBeatMonitorCallReachesTheCallbackOfTheMomentItRuns)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    std::vector<int> told;
    processor->onBeatMonitorChanged = [&told](bool) { told.push_back(1); };
    processor->setBeatMonitorEnabled(false);
    // The callback is swapped before the posted call runs. Only 2 is recorded, so the call looks
    // up the callback at the moment it runs.
    processor->onBeatMonitorChanged = [&told](bool) { told.push_back(2); };
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(told, std::vector<int>{2});

    processor->setBeatMonitorEnabled(true);
    // A null callback at run time means the posted call does nothing.
    processor->onBeatMonitorChanged = nullptr;
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(told, std::vector<int>{2});

    // Nothing posted reaches a processor that has gone.
    processor->onBeatMonitorChanged = [&told](bool) { told.push_back(3); };
    processor->setBeatMonitorEnabled(false);
    // The processor is destroyed with a call still queued. Running the queue afterwards must not
    // reach the callback it held.
    processor.reset();
    ASSERT_TRUE(mivo::test::runCallsPostedSoFar());
    EXPECT_EQ(told, std::vector<int>{2});
}

TEST_F(StandaloneSettings, AStateOverridesTheFileWithoutWritingIt)
{
    writeSettings(keys({{"theme_name", "Dark"}, {"beat_monitor", "1"}}));
    // The standalone processor starts from the file, which holds Dark with the beat monitor on.
    auto processor = mivo::offline::createProcessor(ClockSource::internal);

    // A plugin-form processor is used as the state source, so the state it writes carries values
    // that no file holds.
    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    plugin->currentThemeName = "Light";
    plugin->beatMonitor.store(0.0f);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    // Loading the state changes the values in memory but must leave the file's Dark and "1"
    // untouched.
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(processor->beatMonitor.load(), 0.0f);
    EXPECT_EQ(savedKeys()["theme_name"], "Dark");
    EXPECT_EQ(savedKeys()["beat_monitor"], "1");
}

// Regression: the framework's own reader recursed through a deeply nested settings file and
// crashed the program at every start.
TEST_F(StandaloneSettings, AnUnreadableFileGoesToTheTrashAndTheStartGoesOn)
{
    // There are two unreadable files: 200000 nested levels, and one cut off in the middle of an
    // element.
    const auto deep = "<?xml version=\"1.0\"?><PROPERTIES>" + juce::String::repeatedString("<a>", 200000) +
                      juce::String::repeatedString("</a>", 200000) + "</PROPERTIES>";
    const juce::String cutShort = "<PROPERTIES><VALUE name=\"beat_monitor\" val=\"0\"/><VALUE name=";
    // The moved file is expected under "files" in the trash directory, keeping its name.
    const auto trashed =
        core::bindings::filesystem::getTrashDirectory().getChildFile("files/KorvelZQRMivo.settings");

    for (const auto& text : {deep, cutShort})
    {
        SCOPED_TRACE(text.substring(0, 60));
        // The trash is emptied each round, so the check at the end sees this round's file and not
        // the one left by the previous round.
        core::bindings::filesystem::getTrashDirectory().deleteRecursively();
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE(settingsFile().replaceWithText(text));

        // Construction must get through the bad file and carry on with defaults and the init
        // preset.
        auto processor = mivo::offline::createProcessor(ClockSource::internal);
        EXPECT_EQ(processor->beatMonitor.load(), 1.0f);
        EXPECT_EQ(processor->currentThemeName, "Dark");
        EXPECT_EQ(processor->presetManager->currentPresetName, "[Factory] Init");
        EXPECT_EQ(savedKeys()["last_preset_name"], "[Factory] Init") << "a fresh file in its place";
        EXPECT_EQ(trashed.loadFileAsString(), text) << "the old file kept whole in the Trash";
    }
}

TEST_F(StandaloneSettings, AnUnreadableFileThatCannotBeMovedLeavesTheRunWithoutSettings)
{
    // A plain file where the Trash folder should be: nothing can be moved there.
    const auto trash = core::bindings::filesystem::getTrashDirectory();
    // A plain file takes the trash folder's path, so moving the settings file into it cannot
    // succeed.
    ASSERT_TRUE(trash.getParentDirectory().createDirectory());
    ASSERT_TRUE(trash.replaceWithText("not a folder"));
    // The 100 unclosed <a> tags make this malformed, and it is shallow, so the read fails on
    // structure rather than on depth.
    const auto text = "<PROPERTIES>" + juce::String::repeatedString("<a>", 100) + "</PROPERTIES>";
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(settingsFile().replaceWithText(text));

    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    // When the bad file cannot be moved aside, the run behaves like the plugin: no storage is set
    // up, defaults are used and no preset loads at start.
    EXPECT_TRUE(processor->appProperties.getStorageParameters().applicationName.isEmpty());
    EXPECT_EQ(processor->beatMonitor.load(), 1.0f);
    EXPECT_EQ(processor->presetManager->currentPresetName, "") << "no settings file: no start-up preset";

    processor->setBeatMonitorEnabled(false);
    // Flipping a switch and destroying the processor must still leave the unreadable file exactly
    // as it was.
    processor.reset();
    EXPECT_EQ(settingsFile().loadFileAsString(), text) << "left as it was";
}

TEST_F(StandaloneSettings, TheXyAnimationSwitchSavesAtOnce)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    processor->setXyMapAnimation(false);
    EXPECT_FALSE(processor->xyMapAnimation.load());
    // The boolean is stored as "0" or "1" and written at once.
    EXPECT_EQ(savedKeys()["xy_map_animation"], "0");
    processor->setXyMapAnimation(true);
    EXPECT_TRUE(processor->xyMapAnimation.load());
    EXPECT_EQ(savedKeys()["xy_map_animation"], "1");
}

TEST_F(StandaloneSettings, AThemeChoiceSavesAtOnceLoadsItsColoursAndTellsTheEditor)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    std::vector<juce::String> told;
    processor->onThemeChanged = [&told](const juce::String& name) { told.push_back(name); };

    ColorScheme expected;
    ASSERT_NE(processor->themeManager, nullptr);
    // Light is loaded into a separate scheme, so the processor's colours can be compared with it
    // after selection.
    processor->themeManager->loadTheme("Light", expected);
    // Light's background must differ from the current one. Otherwise the colour check after
    // selecting it would pass even if nothing were loaded.
    ASSERT_NE(expected.background, processor->colorScheme.background);

    processor->selectTheme("Light");
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(savedKeys()["theme_name"], "Light");
    EXPECT_EQ(processor->colorScheme.background, expected.background);
    // Unlike the beat monitor, the theme callback has already run when selectTheme returns, with
    // no posted calls run.
    EXPECT_EQ(told, std::vector<juce::String>{"Light"});

    // No theme has an empty name: nothing changes.
    processor->selectTheme({});
    EXPECT_EQ(processor->currentThemeName, "Light");
    EXPECT_EQ(savedKeys()["theme_name"], "Light");
    // The empty name changed nothing: there is no second callback and no new value in the file.
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(StandaloneSettings, ThePluginsSwitchesChangeNoFile)
{
    // The file is seeded with values that the switches below would change, so any write would
    // alter the snapshot.
    writeSettings(keys({{"xy_map_animation", "1"}, {"theme_name", "Dark"}}));
    const auto before = settingsFile().loadFileAsString();

    auto plugin = mivo::offline::createProcessor(ClockSource::host);
    plugin->setXyMapAnimation(false);
    plugin->selectTheme("Light");
    EXPECT_FALSE(plugin->xyMapAnimation.load());
    EXPECT_EQ(plugin->currentThemeName, "Light");
    // Both switches changed the values in memory, yet the file is byte-for-byte the same.
    EXPECT_EQ(settingsFile().loadFileAsString(), before);
}
