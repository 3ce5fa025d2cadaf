/*
 * Keeps the kit-mapping state for the voices' MIDI notes. It scans the factory and user mapping
 * folders into a sorted list, loads a mapping file into the note parameters, the channel hook and
 * the voice names, and builds the document for saving from that same live state. The current
 * mapping is tracked by file and name, together with the flags modified, loading and
 * currentFileFromSavedName. Changes that can come from any thread reach onMappingStateChanged
 * through postStateChangedCall, which runs on the message thread and first checks that the manager
 * still exists. While loading is set, such changes never mark the mapping modified.
 */
#include "managers/kits/MidiMappingManager.h"

#include "core/bindings/filesystem/SafePaths.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/XmlFileNames.h"
#include "managers/kits/KitMappingFile.h"
#include "managers/storage/EmbeddedFamilies.h"
#include "managers/storage/FactoryContentInstaller.h"
#include "managers/storage/StorageManager.h"

#include <algorithm>

// Index v holds the parameter ID of voice v's note, built once; createMappingXml and
// loadMappingFromFile look parameters up through it.
const juce::StringArray MidiMappingManager::MIDI_NOTE_PARAMS = []
{
    namespace params = core::bindings::parameters;
    juce::StringArray ids;
    for (int v = 0; v < NUM_VOICES; ++v)
        ids.add(params::idOf(params::row::note.of(v)));
    return ids;
}();

namespace
{
void addMappingsIn(const juce::File& folder, const juce::String& category,
                   std::vector<MidiMappingManager::MappingInfo>& list)
{
    // Every file is listed and then filtered by hasXmlExtension, so that check decides which files
    // count; subfolders are not entered here.
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
        if (core::bindings::filesystem::hasXmlExtension(file.getFileName()))
            list.push_back({file.getFileNameWithoutExtension(), file, category});
}

// Mappings directly in root, in its folders and in their folders; nothing deeper.
void scanMappingFolder(const juce::File& root, std::vector<MidiMappingManager::MappingInfo>& list)
{
    if (!root.isDirectory())
        return;

    // Example: root/A.xml gets category "", root/Rock/B.xml gets "Rock" and root/Rock/Live/C.xml
    // gets "Rock/Live"; a file one folder deeper is not listed.
    addMappingsIn(root, {}, list);
    for (const auto& outer : root.findChildFiles(juce::File::findDirectories, false))
    {
        addMappingsIn(outer, outer.getFileName(), list);
        for (const auto& inner : outer.findChildFiles(juce::File::findDirectories, false))
            addMappingsIn(inner, outer.getFileName() + "/" + inner.getFileName(), list);
    }
}

// The folder path of parent below root ("" for root itself), or nothing when parent lies
// elsewhere. Paths are compared exactly: Linux file names are case-sensitive.
std::optional<juce::String> categoryBelow(const juce::File& parent, const juce::File& root)
{
    // Example: root /m with parent /m/Rock/Live gives "Rock/Live"; backslashes become slashes so
    // categories match the scan's form.
    if (parent == root)
        return juce::String();
    if (parent.isAChildOf(root))
        return parent.getRelativePathFrom(root).replaceCharacter('\\', '/');
    return std::nullopt;
}
} // namespace

MidiMappingManager::MidiMappingManager(juce::AudioProcessorValueTreeState& state)
    : parameters(state)
    , instrumentNames{KitMappingFile::defaultVoiceNames[0], KitMappingFile::defaultVoiceNames[1],
                      KitMappingFile::defaultVoiceNames[2]}
{
    auto& storage = StorageManager::getInstance();
    // Directories are set up before any folder is asked for, and factory content is installed
    // before the first scan so that the scan can list it.
    storage.initializeDirectories();

    const auto config = storage.getDataDirectory().getChildFile("Config");
    FactoryContentInstaller::installIfNeeded(
        factoryMidiMappingFamily(), storage.getMidiMappingsFactoryDirectory(),
        config.getChildFile(FactoryContentInstaller::midiMappingsVersionFileName),
        config.getChildFile(FactoryContentInstaller::midiMappingsManifestFileName));

    scanUserMappings();
}

MidiMappingManager::~MidiMappingManager() = default;

void MidiMappingManager::scanUserMappings()
{
    mappings.clear();
    const auto& storage = StorageManager::getInstance();
    // Factory mappings are added before user ones. The sort then orders by category, compared with
    // case, and then by name ignoring case, so "" comes before "Drums" and "kick" comes before
    // "Snare".
    scanMappingFolder(storage.getMidiMappingsFactoryDirectory(), mappings);
    scanMappingFolder(storage.getMidiMappingsUserDirectory(), mappings);

    std::sort(mappings.begin(), mappings.end(),
              [](const MappingInfo& a, const MappingInfo& b)
              {
                  if (const auto byCategory = a.category.compare(b.category); byCategory != 0)
                      return byCategory < 0;
                  return a.name.compareIgnoreCase(b.name) < 0;
              });
}

std::vector<MidiMappingManager::MappingItem> MidiMappingManager::getAllMappingsWithCategories() const
{
    std::vector<MappingItem> items;
    items.reserve(mappings.size());
    for (const auto& mapping : mappings)
        items.push_back({mapping.name, mapping.category});
    return items;
}

juce::String MidiMappingManager::getCurrentMappingCategory() const
{
    if (currentMappingFile == juce::File())
        return {};

    const auto& storage = StorageManager::getInstance();
    const auto parent = currentMappingFile.getParentDirectory();
    // The user folder is checked before the factory folder; a file under neither gives the top
    // level "".
    if (auto category = categoryBelow(parent, storage.getMidiMappingsUserDirectory()))
        return *category;
    if (auto category = categoryBelow(parent, storage.getMidiMappingsFactoryDirectory()))
        return *category;
    return {};
}

std::unique_ptr<juce::XmlElement> MidiMappingManager::createMappingXml() const
{
    KitMappingFile::Contents contents;
    contents.author = currentAuthor;
    contents.description = currentDescription;
    contents.voiceNames = instrumentNames;
    // Without a channel getter, the default channel is written.
    contents.channel = midiChannelGetter ? midiChannelGetter() : KitMappingFile::defaultChannel;

    for (int v = 0; v < NUM_VOICES; ++v)
        if (auto* parameter = parameters.getParameter(MIDI_NOTE_PARAMS[v]))
            contents.notes[static_cast<std::size_t>(v)] =
                static_cast<float>(juce::roundToInt(parameter->getValue() * 127.0f));

    return KitMappingFile::write(contents, juce::Time::getCurrentTime());
}

bool MidiMappingManager::loadMappingFromFile(const juce::File& file)
{
    const auto document = core::bindings::filesystem::readXmlFile(file);
    // A file that cannot be read, or whose root is not a kit mapping, changes nothing and returns
    // false.
    if (document.status != core::bindings::filesystem::ReadStatus::ok)
        return false;
    const auto contents = KitMappingFile::read(*document.xml);
    if (!contents)
        return false;

    // A file naming no channel leaves the current channel unchanged.
    if (contents->channel && midiChannelSetter)
        midiChannelSetter(*contents->channel);

    // loading stays set while the notes are pushed, so markMappingModifiedFromAnyThread posts
    // nothing meanwhile. The previous value is put back rather than false, so a load during a
    // restore keeps loading set.
    const bool wasLoading = loading.exchange(true);
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        const auto& note = contents->notes[static_cast<std::size_t>(v)];
        if (!note)
            continue;
        if (auto* parameter = parameters.getParameter(MIDI_NOTE_PARAMS[v]))
            parameter->setValueNotifyingHost(parameter->convertTo0to1(*note));
    }
    loading.store(wasLoading);

    instrumentNames = contents->voiceNames;
    currentAuthor = contents->author;
    currentDescription = contents->description;
    modified.store(false);

    // Listeners still see the previous mapping as current.
    notifyInstrumentNameListeners();

    currentMappingFile = file;
    currentMappingName = file.getFileNameWithoutExtension();
    // The file is now exact, not one guessed from a saved name.
    currentFileFromSavedName = false;
    return true;
}

void MidiMappingManager::notifyItemMoved(const juce::File& from, const juce::File& to)
{
    if (currentMappingFile == juce::File())
        return;

    // Two cases are handled: the current file itself moved, or a folder holding it moved. Anything
    // else leaves it untouched.
    if (currentMappingFile == from)
    {
        currentMappingFile = to;
    }
    else if (currentMappingFile.isAChildOf(from))
    {
        // Joined literally: getChildFile would read a mapping named "~x" as a home folder.
        const auto inside =
            core::bindings::filesystem::resolveInside(to, currentMappingFile.getRelativePathFrom(from));
        // When the relative path cannot be placed inside the new folder, the current file stays as
        // it was and no callback runs.
        if (!inside)
            return;
        currentMappingFile = *inside;
    }
    else
    {
        return;
    }

    // The name follows the new file, so moving Rock/Kit.xml to Rock/Live.xml makes the name Live.
    currentMappingName = currentMappingFile.getFileNameWithoutExtension();
    if (onMappingStateChanged)
        onMappingStateChanged();
}

void MidiMappingManager::setInstrumentName(int voice, const juce::String& name)
{
    // Out-of-range voices and empty names are ignored.
    if (voice < 0 || voice >= NUM_VOICES || name.isEmpty())
        return;

    // Names are cut to maxVoiceNameLength, so "Cowbell1" is stored as "Cowbel".
    instrumentNames[static_cast<std::size_t>(voice)] = name.substring(0, KitMappingFile::maxVoiceNameLength);
    // Edits during a load do not count as modifications; listeners are told either way.
    if (!loading.load())
        modified.store(true);
    notifyInstrumentNameListeners();
}

juce::String MidiMappingManager::getInstrumentName(int voice) const
{
    if (voice < 0 || voice >= NUM_VOICES)
        return {};
    return instrumentNames[static_cast<std::size_t>(voice)];
}

void MidiMappingManager::addInstrumentNameListener(InstrumentNameListener* listener)
{
    instrumentNameListeners.add(listener);
}

void MidiMappingManager::removeInstrumentNameListener(InstrumentNameListener* listener)
{
    instrumentNameListeners.remove(listener);
}

void MidiMappingManager::notifyInstrumentNameListeners()
{
    instrumentNameListeners.call([](InstrumentNameListener& listener) { listener.instrumentNamesChanged(); });
}

void MidiMappingManager::markMappingModifiedFromAnyThread()
{
    // Nothing is posted during a load or once the mapping is already modified; the flag itself is
    // set later on the message thread.
    if (loading.load() || modified.load())
        return;
    postStateChangedCall(true);
}

void MidiMappingManager::restoreSessionState(const juce::String& name, bool wasModified)
{
    // The current file is cleared first, so an empty or unknown name leaves no current mapping.
    currentMappingFile = juce::File();
    currentMappingName = {};

    if (name.isNotEmpty())
    {
        const auto scanned = std::find_if(mappings.begin(), mappings.end(),
                                          [&](const MappingInfo& mapping) { return mapping.name == name; });
        // A scanned mapping with the exact name is taken first; when several share that name, the
        // first in the sorted list wins.
        if (scanned != mappings.end())
        {
            currentMappingFile = scanned->file;
        }
        else
        {
            // The name comes from a saved state: it must not point outside the user folder.
            const auto fileName = name + ".xml";
            // Only a name that is safe and resolves inside the user folder is tried, and
            // existingXmlFileFor gives the file actually used.
            if (core::bindings::filesystem::isSafeName(fileName))
                if (auto file = core::bindings::filesystem::resolveInside(
                        StorageManager::getInstance().getMidiMappingsUserDirectory(), fileName))
                    currentMappingFile = core::bindings::filesystem::existingXmlFileFor(*file);
        }
        if (currentMappingFile != juce::File())
            currentMappingName = currentMappingFile.getFileNameWithoutExtension();
    }
    // Set whenever a file was found, since that file came from a name alone.
    currentFileFromSavedName = currentMappingFile != juce::File();

    modified.store(wasModified);
    // loading is set so that changes arriving meanwhile do not mark the mapping modified; the
    // posted call leaves the restored modified flag as it is.
    loading.store(true);
    postStateChangedCall(false);
}

void MidiMappingManager::postStateChangedCall(bool markModified)
{
    // The call runs later on the message thread. alive goes with the manager, so a call posted
    // before destruction does nothing.
    juce::MessageManager::callAsync(
        [weak = std::weak_ptr<MidiMappingManager*>(alive), markModified]
        {
            const auto owner = weak.lock();
            if (owner == nullptr)
                return;
            auto& manager = **owner;
            // loading is checked again on arrival, since a load may have begun after the post.
            if (markModified && !manager.loading.load())
                manager.modified.store(true);
            if (manager.onMappingStateChanged)
                manager.onMappingStateChanged();
        });
}
