/*
 * Two lookups serve the preset reader and writer. One is the map between parameter IDs and the
 * names stored in files, with its inverse built lazily from it. The other turns stored clock-ratio
 * and choice texts into parameter indices. Each resolver tries a label first, then a bare digit
 * string read as an index.
 */
#include "managers/presets/PresetNameTable.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/modules/timing/ClockRatioLadder.h"

namespace
{

namespace params = core::bindings::parameters;

const char* noteDurationId()
{
    return params::idOf(params::row::noteDuration);
}

const char* linearGridId()
{
    return params::idOf(params::row::linearGrid);
}

// Empty text fails here, so "" is never read as the number 0.
bool isDigitsOnly(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

// The first label matching without regard to case wins.
int indexIgnoringCase(const juce::String& text, const char* const* labels, int count)
{
    for (int i = 0; i < count; ++i)
        if (text.equalsIgnoreCase(labels[i]))
            return i;
    return -1;
}

// Rows of the full product's files for parameters this edition does not have: the voices'
// mutes and solos before and after linear drumming, and the bender's instrument choices.
const std::pair<const char*, const char*> kFullProductOnlyNames[] = {
    {"bd_mute_pre", "bd_pre_mute"},
    {"sn_mute_pre", "sn_pre_mute"},
    {"hh_mute_pre", "hh_pre_mute"},
    {"bd_solo_pre", "bd_pre_solo"},
    {"sn_solo_pre", "sn_pre_solo"},
    {"hh_solo_pre", "hh_pre_solo"},
    {"bd_solo_post", "bd_post_solo"},
    {"sn_solo_post", "sn_post_solo"},
    {"hh_solo_post", "hh_post_solo"},
    {"bd_mute_post", "bd_post_mute"},
    {"sn_mute_post", "sn_post_mute"},
    {"hh_mute_post", "hh_post_mute"},
    {"accent_bender_instrument_bd", "bd_bender"},
    {"accent_bender_instrument_sn", "sn_bender"},
    {"accent_bender_instrument_hh", "hh_bender"},
};

} // namespace

// Built during static initialisation. emplace keeps the first entry for an ID, so an ID the
// parameter table already names keeps that name over a full-product row. IDs whose storedName is
// null are left out, so they are stored under the ID itself.
const std::unordered_map<std::string, std::string> kApvtsToPresetName = []
{
    std::unordered_map<std::string, std::string> table;
    for (const auto& parameter : core::bindings::parameters::parameterTable)
        if (parameter.storedName != nullptr)
            table.emplace(parameter.id, parameter.storedName);
    for (const auto& [id, storedName] : kFullProductOnlyNames)
        table.emplace(id, storedName);
    return table;
}();

const std::unordered_map<std::string, std::string>& getPresetNameToApvts()
{
    // A function-local static, built once on the first call from the forward map's contents.
    static const auto reverse = []
    {
        std::unordered_map<std::string, std::string> table;
        for (const auto& [id, storedName] : kApvtsToPresetName)
            table[storedName] = id;
        return table;
    }();
    return reverse;
}

juce::String presetNameToApvtsId(const juce::String& name)
{
    const auto& reverse = getPresetNameToApvts();
    // The match is exact and case-sensitive on the UTF-8 text; an unknown name passes through as
    // if it were already an ID.
    const auto found = reverse.find(name.toStdString());
    if (found == reverse.end())
        return name;
    return juce::String::fromUTF8(found->second.c_str());
}

// For example, "7" gives 7. "-3" is not digits only and gives -1. "99999999999" saturates, fails
// the size check and gives -1.
int resolveStoredClockIndex(const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return -1;

    const auto index = core::modules::timing::indexFromStorageLabel(t.toRawUTF8());
    if (index >= 0)
        return index;

    // Saturating: a long digit string is simply too large, never a wrapped-around index.
    if (isDigitsOnly(t))
        if (const auto k = core::bindings::filesystem::parseIntSaturating(t);
            k < core::modules::timing::ClockRatioLadder::size)
            return k;
    return -1;
}

bool isLinearPriorityParam(const juce::String& id)
{
    // This is a prefix match, so every ID beginning "linear_priority" counts as a priority.
    return id.startsWith("linear_priority");
}

bool isLabelledChoiceParam(const juce::String& id)
{
    return id == noteDurationId() || id == linearGridId() || isLinearPriorityParam(id);
}

// A bare number k names a position in the legacy table, and that label is then looked up in the
// searched table. For example, with the linear grid, "2" gives legacy[2] "16N", which is live
// index 2. "min" matches live index 5 directly. A k at or above legacyCount gives -1.
int resolveStoredChoiceIndex(const juce::String& text, const char* const* legacy, int legacyCount,
                             const char* const* live, int liveCount, bool legacyOnly)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return -1;

    // When legacyOnly is set, liveCount is ignored and all legacyCount labels are searched.
    const auto* searched = legacyOnly ? legacy : live;
    const auto searchedCount = legacyOnly ? legacyCount : liveCount;

    if (const auto index = indexIgnoringCase(t, searched, searchedCount); index >= 0)
        return index;

    if (isDigitsOnly(t))
        if (const auto k = core::bindings::filesystem::parseIntSaturating(t); k < legacyCount)
            return indexIgnoringCase(legacy[k], searched, searchedCount);
    return -1;
}

// Any ID that is neither note duration nor linear grid is treated as a priority. Callers check
// isLabelledChoiceParam first. For example, "priority 5" gives 4, and "3" gives legacy[3]
// "PRIORITY 4", which is 3.
int resolveStoredChoiceIndexFor(const juce::String& id, const juce::String& text)
{
    if (id == noteDurationId())
        return resolveStoredChoiceIndex(
            text, kNoteDurationLegacyLabels.data(), static_cast<int>(kNoteDurationLegacyLabels.size()),
            kNoteDurationLegacyLabels.data(), static_cast<int>(kNoteDurationLegacyLabels.size()), false);
    if (id == linearGridId())
        return resolveStoredChoiceIndex(
            text, kLinearGridLegacyLabels.data(), static_cast<int>(kLinearGridLegacyLabels.size()),
            kLinearGridLiveLabels.data(), static_cast<int>(kLinearGridLiveLabels.size()), false);

    // Only the legacy table is searched; the live count, one priority per voice, is the
    // parameters' own.
    return resolveStoredChoiceIndex(text, kLinearPriorityLegacyLabels.data(),
                                    static_cast<int>(kLinearPriorityLegacyLabels.size()),
                                    kLinearPriorityLegacyLabels.data(), NUM_VOICES, true);
}
