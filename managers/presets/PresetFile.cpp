/*
 * Reads and writes the preset XML document and provides the parsing helpers it needs.
 * createPresetXml writes the tempo, author and description, then walks the processor's parameter
 * list and adds one PARAM row per written parameter, ending with the chaos row. loadPresetFromFile
 * reads the rows back: it maps each stored name to a parameter id, skips rows owned elsewhere, and
 * sets each parameter as a clock-ratio index, a labelled choice or a clamped number. Priority rows
 * from full-product files are first re-ranked from all three rows together. After the rows it sets
 * chaos, tempo, author, description and tutorial layout, then clears the modified flag and makes
 * the file current.
 */
#include "managers/presets/PresetFile.h"

#include "managers/presets/PresetManager.h"
#include "managers/presets/PresetNameTable.h"

#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/modules/timing/ClockRatioLadder.h"

#include <algorithm>
#include <cfloat>
#include <iomanip>
#include <locale>
#include <sstream>

namespace files = core::bindings::filesystem;

namespace presetfile
{

std::optional<double> readLeadingNumber(const juce::String& text)
{
    // The number's characters are found first and copied once: text appended a character
    // at a time grows by a few bytes per step, which made a long digit string take time
    // with the square of its length.
    const auto first = text.getCharPointer().findEndOfWhitespace();
    // p walks ahead while first stays put, so that the characters from first to p are exactly the
    // number's text.
    auto p = first;

    // Advances p past ASCII digits and returns how many it passed; the count lets a lone sign or
    // "." be rejected.
    const auto skipDigits = [&p]
    {
        int count = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            ++count;
        return count;
    };

    if (*p == '+' || *p == '-')
        ++p;

    auto mantissaDigits = skipDigits();
    if (*p == '.')
    {
        ++p;
        mantissaDigits += skipDigits();
    }
    // "+", "-." or "." have no digits and give nothing, while ".5" and "5." each count one digit
    // and are accepted.
    if (mantissaDigits == 0)
        return std::nullopt;

    // An exponent counts only when digits follow it, as "1.5e" reads 1.5.
    if (*p == 'e' || *p == 'E')
    {
        // q probes ahead so that p only moves when the exponent has digits: "2e+" stops at "2",
        // while "2e+3" takes all four characters.
        auto q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (*q >= '0' && *q <= '9')
        {
            p = q;
            skipDigits();
        }
    }

    // The characters found are copied once and parsed, e.g. "  -3.25e2 ms" gives "-3.25e2", which
    // is -325.
    return files::parseFiniteDouble(juce::String(first, p));
}

double tempoFromAttribute(const juce::XmlElement& root)
{
    if (!root.hasAttribute("bpm"))
        return defaultTempo;

    // A leading whole number as atoi reads it, but saturating instead of overflowing.
    auto text = root.getStringAttribute("bpm").trimStart();
    // A leading '+' is dropped so that the integer parser starts at the digits, and "+90" gives
    // 90.
    if (text.startsWithChar('+'))
        text = text.substring(1);
    const auto whole = static_cast<double>(files::parseIntSaturating(text));
    // e.g. "300.7" reads 300 and is capped to 240, and "12" is raised to 40.
    return whole < minimumTempo ? minimumTempo : std::min(whole, maximumTempo);
}

std::optional<std::array<int, NUM_VOICES>> rankLegacyPriorities(const std::array<int, NUM_VOICES>& stored)
{
    if (std::any_of(stored.begin(), stored.end(), [](int s) { return s < 0; }))
        return std::nullopt;

    std::array<int, NUM_VOICES> ranks{};
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto own = stored[static_cast<std::size_t>(v)];
        const auto a = stored[static_cast<std::size_t>((v + 1) % NUM_VOICES)];
        const auto b = stored[static_cast<std::size_t>((v + 2) % NUM_VOICES)];
        // Each voice is compared with the two others; a tie counts once, so the ranks are dense.
        // For example {4,1,3} gives {2,0,1}, and {5,2,2} gives {1,0,0}.
        ranks[static_cast<std::size_t>(v)] = (a < own ? 1 : 0) + (b < own && b != a ? 1 : 0);
    }
    return ranks;
}

juce::String formatTwoDecimals(float value)
{
    std::ostringstream stream;
    // The classic locale keeps the decimal separator a '.' even when the program's global locale
    // uses a comma.
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(2) << value;
    return juce::String(stream.str());
}

} // namespace presetfile

namespace
{

// Note rows and these two ids are not written; the kit mapping and the saved state carry them.
bool isWrittenParameter(const juce::String& id)
{
    return !(id.endsWith("_note") || id == "beat_monitor" || id == "master_limit_tick");
}

// Rows of the full product that this edition has no parameter for, and rows that the
// kit mapping or the saved state own.
bool isSkippedRow(const juce::String& id)
{
    return id.endsWith("_note") || id == "beat_monitor" || id == "master_limit_tick" ||
           id == "master_sliders_toggle" || id.startsWith("master_") || id == "chaos" || id == "chaos_mode";
}

// Maps an APVTS id to its name in the file, and keeps the id itself when the table has no entry.
juce::String storedNameOf(const juce::String& id)
{
    const auto found = kApvtsToPresetName.find(id.toStdString());
    if (found == kApvtsToPresetName.end())
        return id;
    return juce::String::fromUTF8(found->second.c_str());
}

// An index outside the label table is written as its number instead of a label.
template <std::size_t N>
juce::String labelOrNumber(const std::array<const char*, N>& labels, int index)
{
    if (index >= 0 && index < static_cast<int>(N))
        return labels[static_cast<std::size_t>(index)];
    return juce::String(index);
}

juce::String choiceText(const juce::String& id, int index)
{
    // Every id ending in "clock_ratio" uses the ratio ladder's stored label, not the index.
    if (id.endsWith("clock_ratio"))
        return core::modules::timing::storageLabel(index);
    namespace params = core::bindings::parameters;
    if (id == params::idOf(params::row::noteDuration))
        return labelOrNumber(kNoteDurationLegacyLabels, index);
    if (id == params::idOf(params::row::linearGrid))
        return labelOrNumber(kLinearGridLiveLabels, index);
    if (isLinearPriorityParam(id))
        return labelOrNumber(kLinearPriorityLegacyLabels, index);
    return juce::String(index);
}

// The value text of a parameter by its kind, tested in the order int, bool, choice, float;
// nothing for a parameter of another kind.
std::optional<juce::String> valueText(const juce::RangedAudioParameter& parameter)
{
    // The cast order decides the text: an int parameter gives its integer, a bool gives "1" or
    // "0", and a float gives two decimals.
    if (const auto* p = dynamic_cast<const juce::AudioParameterInt*>(&parameter))
        return juce::String(p->get());
    if (const auto* p = dynamic_cast<const juce::AudioParameterBool*>(&parameter))
        return juce::String(p->get() ? "1" : "0");
    if (const auto* p = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
        return choiceText(parameter.getParameterID(), p->getIndex());
    if (const auto* p = dynamic_cast<const juce::AudioParameterFloat*>(&parameter))
        return presetfile::formatTwoDecimals(p->get());
    return std::nullopt;
}

void setIndex(juce::RangedAudioParameter& parameter, int index)
{
    // The index is mapped into the parameter's 0..1 range, and the host is told of the change.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(static_cast<float>(index)));
}

// Clamped into the parameter's range while still a double, so that a huge finite number
// never meets a float conversion it does not fit.
void setNumber(juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    // For example, 500 on a range of 0..100 sets 100, and -1e300 sets the range's start.
    const auto clamped =
        juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value);
    parameter.setValueNotifyingHost(parameter.convertTo0to1(static_cast<float>(clamped)));
}

int voiceOfPriority(const juce::String& id)
{
    // Returns -1 when the id is none of the priority parameters.
    for (int v = 0; v < NUM_VOICES; ++v)
        if (id == kLinearPriorityApvtsIds[static_cast<std::size_t>(v)])
            return v;
    return -1;
}

bool isParamRow(const juce::XmlElement& element)
{
    // Exact: juce::XmlElement::hasTagName ignores case.
    return element.getTagName() == "PARAM";
}

std::optional<std::array<int, NUM_VOICES>> legacyRanks(const juce::XmlElement& root)
{
    // Only files whose root tag matches the full product's, in any letter case, are re-ranked;
    // other files keep their stored indices.
    if (!root.getTagName().equalsIgnoreCase(presetfile::fullProductRootTag))
        return std::nullopt;

    // -1 marks a voice without a row, so that a file missing any priority gets no ranks.
    std::array<int, NUM_VOICES> stored{-1, -1, -1};
    for (const auto* row : root.getChildIterator())
    {
        if (!isParamRow(*row))
            continue;
        const auto id = presetNameToApvtsId(row->getStringAttribute("id"));
        // When a voice has several rows, the later row overwrites the earlier one.
        if (const auto voice = voiceOfPriority(id); voice >= 0)
            stored[static_cast<std::size_t>(voice)] =
                resolveStoredChoiceIndexFor(id, row->getStringAttribute("value"));
    }
    return presetfile::rankLegacyPriorities(stored);
}

float toFloat(double value)
{
    // Clamping to ±FLT_MAX keeps a huge finite double from overflowing the float cast.
    return static_cast<float>(
        juce::jlimit(-static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX), value));
}

} // namespace

std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml() const
{
    auto root = std::make_unique<juce::XmlElement>(presetfile::rootTag);
    root->setAttribute("version", presetfile::formatVersion);
    root->setAttribute("presetVersion", presetfile::presetVersion);

    // A non-finite internal tempo is written as 120.
    const auto bpm =
        files::finiteOr(processor.getInternalTempo(), static_cast<float>(presetfile::defaultTempo));
    // The tempo is truncated, e.g. 119.9 writes 119, which matches the whole number that
    // tempoFromAttribute reads back.
    root->setAttribute("bpm", static_cast<int>(std::trunc(bpm)));

    if (currentAuthor.isNotEmpty())
        root->setAttribute("author", currentAuthor);

    if (currentDescription.isNotEmpty())
        root->createNewChildElement("Description")
            ->addTextElement(currentDescription.substring(0, maxDescriptionLength));

    for (auto* each : processor.getParameterList())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(each);
        if (parameter == nullptr || !isWrittenParameter(parameter->getParameterID()))
            continue;

        auto* row = root->createNewChildElement("PARAM");
        row->setAttribute("id", storedNameOf(parameter->getParameterID()));
        // A parameter of none of the four kinds still gets a row, but the row has no value
        // attribute.
        if (const auto text = valueText(*parameter))
            row->setAttribute("value", *text);
    }

    // The chaos row comes last; mode 1 writes the hardware text, and any other mode writes the
    // product's own text.
    auto* chaos = root->createNewChildElement("PARAM");
    chaos->setAttribute("id", presetfile::chaosRowName);
    chaos->setAttribute("value", processor.getChaosMode() == 1 ? presetfile::hardwareChaosText
                                                               : presetfile::ownChaosText);
    return root;
}

bool PresetManager::loadPresetFromFile(const juce::File& file)
{
    // Any read status other than ok returns false before anything is changed.
    const auto read = files::readXmlFile(file);
    if (read.status != files::ReadStatus::ok)
        return false;
    const auto& root = *read.xml;

    // The ranks are computed before the row loop, because each priority's rank depends on all
    // three rows.
    const auto ranks = legacyRanks(root);
    bool chaosRowSeen = false;

    for (const auto* row : root.getChildIterator())
    {
        if (!isParamRow(*row))
            continue;

        const auto id = presetNameToApvtsId(row->getStringAttribute("id"));
        if (isSkippedRow(id))
            continue;

        const auto text = row->getStringAttribute("value");
        // After mapping from the stored name, this id is the chaos row's own name, which no
        // parameter has.
        if (id == presetfile::chaosRowName)
        {
            // Exact: "hardware" in other letters selects the own mode.
            processor.setChaosMode(text == presetfile::hardwareChaosText ? 1 : 0);
            chaosRowSeen = true;
            continue;
        }

        // A row whose id names no parameter of this edition is skipped without notice.
        auto* parameter = parameters.getParameter(id);
        if (parameter == nullptr)
            continue;

        if (id.endsWith("clock_ratio"))
        {
            // A negative index means the label could not be resolved, and the parameter keeps its
            // value.
            if (const auto index = resolveStoredClockIndex(text); index >= 0)
                setIndex(*parameter, index);
            continue;
        }

        if (isLabelledChoiceParam(id))
        {
            auto index = resolveStoredChoiceIndexFor(id, text);
            if (isLinearPriorityParam(id))
            {
                // Ranks from a full-product file replace the stored index; otherwise the index is
                // capped at the last voice, e.g. a stored 5 sets 2.
                if (const auto voice = voiceOfPriority(id); ranks && voice >= 0)
                    index = (*ranks)[static_cast<std::size_t>(voice)];
                else
                    index = std::min(index, NUM_VOICES - 1);
            }
            // An unresolved label gives a negative index and leaves the parameter unchanged.
            if (index >= 0)
                setIndex(*parameter, index);
            continue;
        }

        // Non-numeric text, "nan" and out-of-range values all set 0, which is then clamped into
        // the parameter's range.
        setNumber(*parameter, presetfile::readLeadingNumber(text).value_or(0.0));
    }

    // A file with no chaos row resets chaos to mode 0 instead of keeping the current mode.
    if (!chaosRowSeen)
        processor.setChaosMode(0);
    processor.requestFlush();

    // Inside a plug-in host the host owns the tempo.
    if (processor.isStandalone())
    {
        processor.setInternalTempo(static_cast<float>(presetfile::tempoFromAttribute(root)));
    }

    // A missing author attribute clears the previous author.
    currentAuthor = root.getStringAttribute("author");

    currentDescription = {};
    // Only the first Description child, matched in any letter case, is read, and it is cut to the
    // maximum length like on save.
    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase("Description"))
        {
            currentDescription = child->getAllSubText().substring(0, maxDescriptionLength);
            break;
        }

    applyTutorialLayout(root);

    // The flag is cleared and the file made current before the callback runs, so listeners see an
    // unmodified, current preset.
    modified.store(false);
    setCurrentPreset(file);
    currentFileFromSavedName = false;
    processor.saveLastPresetToStandaloneProperties();
    if (onPresetStateChanged)
        onPresetStateChanged();
    return true;
}

void PresetManager::applyTutorialLayout(const juce::XmlElement& root)
{
    // A preset without a card layout leaves the last one in place for the editor.
    hasTutorialLayout = root.hasAttribute("tutorialX");
    if (!hasTutorialLayout)
        return;

    // A missing attribute keeps its default; an attribute that is present but non-numeric sets 0.
    const auto fraction = [&root](const char* name, float fallback)
    {
        if (!root.hasAttribute(name))
            return fallback;
        return toFloat(presetfile::readLeadingNumber(root.getStringAttribute(name)).value_or(0.0));
    };

    tutorialX = fraction("tutorialX", defaultTutorialX);
    tutorialY = fraction("tutorialY", defaultTutorialY);
    tutorialW = fraction("tutorialW", defaultTutorialW);
    tutorialH = fraction("tutorialH", defaultTutorialH);
    tutorialTipY = fraction("tutorialTipY", defaultTutorialTipY);
    // The tip side is taken as text with no check, and falls back to the default when absent.
    tutorialTipSide = root.getStringAttribute("tutorialTipSide", defaultTutorialTipSide);
}
