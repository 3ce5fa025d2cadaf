#include "managers/PresetNameTable.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/modules/timing/ClockRatioLadder.h"

namespace
{

bool isDigitsOnly(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

int indexIgnoringCase(const juce::String& text, const char* const* labels, int count)
{
    for (int i = 0; i < count; ++i)
        if (text.equalsIgnoreCase(labels[i]))
            return i;
    return -1;
}

} // namespace

const std::unordered_map<std::string, std::string> kApvtsToPresetName{
    {"topographic_x", "map_x"},
    {"topographic_y", "map_y"},
    {"density_bd", "bd_density"},
    {"density_sd", "sn_density"},
    {"density_hh", "hh_density"},
    {"bd_engine_probability", "bd_blend"},
    {"sn_engine_probability", "sn_blend"},
    {"hh_engine_probability", "hh_blend"},
    {"bd_euclidean_steps", "bd_steps"},
    {"sn_euclidean_steps", "sn_steps"},
    {"hh_euclidean_steps", "hh_steps"},
    {"bd_euclidean_pulses", "bd_pulses"},
    {"sn_euclidean_pulses", "sn_pulses"},
    {"hh_euclidean_pulses", "hh_pulses"},
    {"bd_euclidean_start", "bd_start"},
    {"sn_euclidean_start", "sn_start"},
    {"hh_euclidean_start", "hh_start"},
    {"bd_clock_ratio", "bd_clock"},
    {"sn_clock_ratio", "sn_clock"},
    {"hh_clock_ratio", "hh_clock"},
    {"bd_probability_pre", "bd_pre_prob"},
    {"sn_probability_pre", "sn_pre_prob"},
    {"hh_probability_pre", "hh_pre_prob"},
    {"bd_mute_pre", "bd_pre_mute"},
    {"sn_mute_pre", "sn_pre_mute"},
    {"hh_mute_pre", "hh_pre_mute"},
    {"bd_solo_pre", "bd_pre_solo"},
    {"sn_solo_pre", "sn_pre_solo"},
    {"hh_solo_pre", "hh_pre_solo"},
    {"linear_priority_bd", "bd_priority"},
    {"linear_priority_sn", "sn_priority"},
    {"linear_priority_hh", "hh_priority"},
    {"bd_probability_post", "bd_post_prob"},
    {"sn_probability_post", "sn_post_prob"},
    {"hh_probability_post", "hh_post_prob"},
    {"bd_solo_post", "bd_post_solo"},
    {"sn_solo_post", "sn_post_solo"},
    {"hh_solo_post", "hh_post_solo"},
    {"bd_mute_post", "bd_post_mute"},
    {"sn_mute_post", "sn_post_mute"},
    {"hh_mute_post", "hh_post_mute"},
    {"bd_vel_value", "bd_level"},
    {"sn_vel_value", "sn_level"},
    {"hh_vel_value", "hh_level"},
    {"bd_vel_randomize", "bd_level_rand"},
    {"sn_vel_randomize", "sn_level_rand"},
    {"hh_vel_randomize", "hh_level_rand"},
    {"accent_bender_instrument_bd", "bd_bender"},
    {"accent_bender_instrument_sn", "sn_bender"},
    {"accent_bender_instrument_hh", "hh_bender"},
    {"accent_bender_slider_1n", "bender_1n"},
    {"accent_bender_slider_2n", "bender_2n"},
    {"accent_bender_slider_4n", "bender_4n"},
    {"accent_bender_slider_4nt", "bender_4nt"},
    {"accent_bender_slider_8n", "bender_8n"},
};

const std::unordered_map<std::string, std::string>& getPresetNameToApvts()
{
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
    const auto found = reverse.find(name.toStdString());
    if (found == reverse.end())
        return name;
    return juce::String::fromUTF8(found->second.c_str());
}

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
    return id.startsWith("linear_priority");
}

bool isLabelledChoiceParam(const juce::String& id)
{
    return id == "note_duration" || id == "linear_grid" || isLinearPriorityParam(id);
}

int resolveStoredChoiceIndex(const juce::String& text, const char* const* legacy, int legacyCount,
                             const char* const* live, int liveCount, bool legacyOnly)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return -1;

    const auto* searched = legacyOnly ? legacy : live;
    const auto searchedCount = legacyOnly ? legacyCount : liveCount;

    if (const auto index = indexIgnoringCase(t, searched, searchedCount); index >= 0)
        return index;

    if (isDigitsOnly(t))
        if (const auto k = core::bindings::filesystem::parseIntSaturating(t); k < legacyCount)
            return indexIgnoringCase(legacy[k], searched, searchedCount);
    return -1;
}

int resolveStoredChoiceIndexFor(const juce::String& id, const juce::String& text)
{
    if (id == "note_duration")
        return resolveStoredChoiceIndex(
            text, kNoteDurationLegacyLabels.data(), static_cast<int>(kNoteDurationLegacyLabels.size()),
            kNoteDurationLegacyLabels.data(), static_cast<int>(kNoteDurationLegacyLabels.size()), false);
    if (id == "linear_grid")
        return resolveStoredChoiceIndex(
            text, kLinearGridLegacyLabels.data(), static_cast<int>(kLinearGridLegacyLabels.size()),
            kLinearGridLiveLabels.data(), static_cast<int>(kLinearGridLiveLabels.size()), false);

    // Only the legacy table is searched; the live count, one priority per voice, is the
    // parameters' own.
    return resolveStoredChoiceIndex(text, kLinearPriorityLegacyLabels.data(),
                                    static_cast<int>(kLinearPriorityLegacyLabels.size()),
                                    kLinearPriorityLegacyLabels.data(), NUM_VOICES, true);
}
