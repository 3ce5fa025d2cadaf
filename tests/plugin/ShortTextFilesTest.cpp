// Every reader of outside text given files of almost nothing: empty, a byte-order mark alone,
// a mark and one byte, a mark and bytes that are not UTF-8. Regression: the decoder every
// reader shares read past the end of such data.
#include "plugin/PluginProcessor.h"

#include "core/bindings/filesystem/Trash.h"
#include "core/bindings/update/ManifestFiles.h"
#include "managers/FavoritesStore.h"
#include "managers/ThemeManager.h"
#include "tests/managers/PresetTestSupport.h"
#include "tests/support/TemporaryHome.h"
#include "tools/offline/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using mivo::offline::ClockSource;

namespace
{
// One test input: a label for SCOPED_TRACE and the exact bytes to write.
struct ShortText
{
    const char* what;
    std::vector<unsigned char> bytes;
};

const std::vector<ShortText>& shortTexts()
{
    // Five inputs, each empty, cut short or malformed after the three-byte byte-order mark.
    static const std::vector<ShortText> texts{
        {"empty", {}},
        {"BOM only", {0xef, 0xbb, 0xbf}},
        {"BOM and one byte", {0xef, 0xbb, 0xbf, '<'}},
        {"BOM and a cut sequence", {0xef, 0xbb, 0xbf, 0xe2, 0x82}},
        {"BOM and invalid UTF-8", {0xef, 0xbb, 0xbf, '<', 'a', 0xff, '/', '>'}},
    };
    return texts;
}

void writeBytes(const juce::File& file, const std::vector<unsigned char>& bytes)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // Delete first so no bytes from the previous case remain; the empty case then uses create() to
    // make a zero-length file, since there is nothing to write.
    file.deleteFile();
    if (bytes.empty())
        ASSERT_TRUE(file.create().wasOk());
    else
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
}

class ShortTextFiles : public testing::Test
{
protected:
    juce::File config() const { return home.dataFolder().getChildFile("Config"); }

    mivo::test::TemporaryHome home;
};
} // namespace

TEST_F(ShortTextFiles, PresetsAndKitMappingsAreRefusedAndChangeNothing)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    // A snapshot of every parameter's raw value; failed loads must leave it, and the preset name,
    // unchanged.
    const auto before = mivo::test::allRawValues(*processor);
    const auto presetName = processor->presetManager->currentPresetName;
    const auto preset = StorageManager::getInstance().getPresetsUserDirectory().getChildFile("Short.xml");
    const auto mapping =
        StorageManager::getInstance().getMidiMappingsUserDirectory().getChildFile("Short.xml");

    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        writeBytes(preset, text.bytes);
        writeBytes(mapping, text.bytes);

        // Both loaders must report failure for every input rather than load an empty document.
        EXPECT_FALSE(processor->presetManager->loadPresetFromFile(preset));
        EXPECT_FALSE(processor->midiMappingManager->loadMappingFromFile(mapping));
        EXPECT_EQ(mivo::test::allRawValues(*processor), before);
        EXPECT_EQ(processor->presetManager->currentPresetName, presetName);
    }
}

TEST_F(ShortTextFiles, ThemesAreNotListed)
{
    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        writeBytes(ThemeManager::getUserThemesDirectory().getChildFile("Short.xml"), text.bytes);
        // A new ThemeManager for each case rescans the user themes folder, so the file of that
        // case is the one tested.
        const ThemeManager themes;
        for (const auto& theme : themes.getThemes())
            EXPECT_NE(theme.name, "Short");
    }
}

TEST_F(ShortTextFiles, FavouritesLoadNothing)
{
    const auto file = config().getChildFile("favorites_presets.json");
    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        writeBytes(file, text.bytes);
        // A fresh store for each case, so nothing from the previous load carries over.
        FavoritesStore store(file);
        store.load();
        EXPECT_TRUE(store.getSortedFavorites().empty());
    }
}

TEST_F(ShortTextFiles, UpdateCheckFilesCountAsMissing)
{
    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        writeBytes(config().getChildFile(core::bindings::update::cacheFileName), text.bytes);
        writeBytes(config().getChildFile(core::bindings::update::markerFileName), text.bytes);
        // Both readers return an empty optional, the same as for a missing file.
        EXPECT_FALSE(core::bindings::update::loadCacheFile(config()).has_value());
        EXPECT_FALSE(core::bindings::update::readMarkerFile(config()).has_value());
    }
}

TEST_F(ShortTextFiles, TheSettingsFileGoesToTheTrashAndTheStartGoesOn)
{
    const auto settings = home.dataFolder().getChildFile("KorvelZQRMivo.settings");
    const auto trashed =
        core::bindings::filesystem::getTrashDirectory().getChildFile("files/KorvelZQRMivo.settings");
    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        // Emptying the trash for each case makes the existence and size checks below refer to this
        // case's file.
        core::bindings::filesystem::getTrashDirectory().deleteRecursively();
        writeBytes(settings, text.bytes);

        auto processor = mivo::offline::createProcessor(ClockSource::internal);
        // Construction falls back to the factory Init preset instead of failing.
        EXPECT_EQ(processor->presetManager->currentPresetName, "[Factory] Init");
        EXPECT_TRUE(trashed.existsAsFile());
        // A size equal to the input shows the settings file was moved unchanged.
        EXPECT_EQ(trashed.getSize(), static_cast<juce::int64>(text.bytes.size()));
    }
}

TEST_F(ShortTextFiles, AStateOfSuchTextChangesNothing)
{
    auto processor = mivo::offline::createProcessor(ClockSource::internal);
    const auto before = mivo::test::allRawValues(*processor);
    for (const auto& text : shortTexts())
    {
        SCOPED_TRACE(text.what);
        // JUCE's binary XML form: a magic number and the text's length, then the text.
        juce::MemoryOutputStream block;
        block.writeInt(0x21324356);
        block.writeInt(static_cast<int>(text.bytes.size()));
        block.write(text.bytes.data(), text.bytes.size());
        processor->setStateInformation(block.getData(), static_cast<int>(block.getDataSize()));
        // Runs calls posted during setStateInformation, so any change they made would show before
        // the comparison.
        mivo::test::runPostedCalls();
        EXPECT_EQ(mivo::test::allRawValues(*processor), before);
    }
}
