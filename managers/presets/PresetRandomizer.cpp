#include "managers/presets/PresetRandomizer.h"

#include "core/bindings/filesystem/SafeReaders.h"
#include "managers/presets/PresetFile.h"
#include "managers/presets/PresetManager.h"
#include "managers/presets/PresetNameTable.h"

#include <memory>
#include <optional>
#include <vector>

namespace files = core::bindings::filesystem;

namespace
{
// The donor's first PARAM row (tag compared exactly) stored under the parameter's ID.
const juce::XmlElement* findRow(const juce::XmlElement& donor, const juce::String& id)
{
    for (const auto* row : donor.getChildIterator())
        if (row->getTagName() == "PARAM" && presetNameToApvtsId(row->getStringAttribute("id")) == id)
            return row;
    return nullptr;
}

// The real value a stored text gives, converted as the preset reader converts it, except
// that priorities are taken one by one; nothing when a choice label resolves to no index.
std::optional<double> storedValue(const juce::String& id, const juce::String& text)
{
    int index = -1;
    if (id.endsWith("clock_ratio"))
        index = resolveStoredClockIndex(text);
    else if (isLabelledChoiceParam(id))
        index = resolveStoredChoiceIndexFor(id, text);
    else
        return presetfile::readLeadingNumber(text).value_or(0.0);

    if (index < 0)
        return std::nullopt;
    return static_cast<double>(index);
}

// Clamped while still a double, so that a huge finite number never meets a float
// conversion it does not fit; the parameter snaps the value to its steps.
void setRealValue(juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    const auto clamped =
        juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value);
    parameter.setValueNotifyingHost(parameter.convertTo0to1(static_cast<float>(clamped)));
}
} // namespace

namespace PresetRandomizer
{

void randomize(PresetManager& manager, juce::int64 seed)
{
    const auto& presets = manager.getPresets();
    if (presets.empty())
        return;

    juce::Random random(seed);
    const auto count = static_cast<int>(presets.size());

    std::vector<std::unique_ptr<juce::XmlElement>> pool;
    for (int draw = 0; draw < std::min(count, maxPoolDraws); ++draw)
    {
        const auto& file = presets[static_cast<std::size_t>(random.nextInt(count))].file;
        if (auto read = files::readXmlFile(file); read.status == files::ReadStatus::ok)
            pool.push_back(std::move(read.xml));
    }
    if (pool.empty())
        return;

    for (auto* each : manager.getProcessor().getParameterList())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
        if (parameter == nullptr)
            continue;

        // The MIDI notes belong to the kit mapping, and consume no draw.
        const auto id = parameter->getParameterID();
        if (id.endsWith("_note"))
            continue;

        const auto& donor = *pool[static_cast<std::size_t>(random.nextInt(static_cast<int>(pool.size())))];
        if (const auto* row = findRow(donor, id))
            if (const auto value = storedValue(id, row->getStringAttribute("value")))
                setRealValue(*parameter, *value);
    }

    manager.currentPresetFile = juce::File();
    manager.currentPresetName = {};
    manager.currentPresetCategory = {};
    manager.modified.store(true);
}

} // namespace PresetRandomizer
