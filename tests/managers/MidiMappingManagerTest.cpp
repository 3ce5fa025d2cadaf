/*
 * Tests the kit MIDI mapping manager against a temporary home folder and a test parameter host.
 * The areas covered are scanning the user and factory folders, loading mapping XML into the note
 * parameters, the MIDI channel callback and instrument names, writing the current state back out,
 * and tracking the modified flag. The fixture points the manager's channel setter, channel getter
 * and state-change callback at plain fields, so each test can inspect what the manager pushed out.
 * Marks requested through markMappingModifiedFromAnyThread land on the message thread, so tests
 * pump messages before checking the flag or the state-change count.
 */
#include "managers/MidiMappingManager.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "managers/EmbeddedFamilies.h"
#include "managers/StorageManager.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterHost.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Appends its name to a shared log on each notification, then runs onCall if one is set. This lets
// a test remove or add listeners, or cause a nested notification, from inside a callback.
class RecordingListener : public MidiMappingManager::InstrumentNameListener
{
public:
    RecordingListener(std::string n, std::vector<std::string>& l)
        : name(std::move(n))
        , log(l)
    {
    }

    void instrumentNamesChanged() override
    {
        log.push_back(name);
        if (onCall)
            onCall();
    }

    std::string name;
    // Held by reference, so the vector must outlive the listener. Several listeners share one log
    // so their call order can be compared.
    std::vector<std::string>& log;
    // Empty by default; tests set or clear it between notifications to change what happens on the
    // next call.
    std::function<void()> onCall;
};

// Does what the processor's parameter listener does for the note parameters.
class NoteParameterWatcher : public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Registers for every note parameter. A change to any of them reaches parameterChanged on the
    // thread that set the value.
    NoteParameterWatcher(juce::AudioProcessorValueTreeState& s, MidiMappingManager& m)
        : state(s)
        , manager(m)
    {
        for (const auto& id : MidiMappingManager::MIDI_NOTE_PARAMS)
            state.addParameterListener(id, this);
    }
    // Removes the same registrations. The watcher is a local in its test, so it is destroyed
    // before the fixture's host and manager.
    ~NoteParameterWatcher() override
    {
        for (const auto& id : MidiMappingManager::MIDI_NOTE_PARAMS)
            state.removeParameterListener(id, this);
    }
    // Every note change asks for a mark. The test at 280 shows that nothing sticks during a load
    // or once the flag is already up.
    void parameterChanged(const juce::String&, float) override { manager.markMappingModifiedFromAnyThread(); }

private:
    juce::AudioProcessorValueTreeState& state;
    MidiMappingManager& manager;
};

// Wraps child elements in a full mapping document. For example, mappingXml({}) gives a KitMapping
// root with presetVersion 3.0 and no children; tests pass version="1.0" as root attributes to get
// the older normalised note format.
juce::String mappingXml(const juce::String& children,
                        const juce::String& rootAttributes = "presetVersion=\"3.0\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KitMapping " + rootAttributes + ">" + children +
           "</KitMapping>\n";
}

class KitMappings : public testing::Test
{
protected:
    KitMappings()
    {
        // Records every channel the manager pushes out, so a test can tell "set to 5" from "not
        // set at all" by clearing the vector first.
        manager->midiChannelSetter = [this](int channel) { channelsSet.push_back(channel); };
        // createMappingXml reads the channel through this getter, so tests change channelRead
        // before building XML.
        manager->midiChannelGetter = [this] { return channelRead; };
        manager->onMappingStateChanged = [this] { ++stateChanges; };
    }

    // Creates missing parent folders, writes atomically and returns the file so it can go straight
    // into a load. A failed write is reported, but the test carries on.
    juce::File write(const juce::File& file, const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(core::bindings::filesystem::writeTextFileAtomically(file, text))
            << file.getFullPathName();
        return file;
    }

    juce::File user(const juce::String& path) const { return userFolder.getChildFile(path); }
    juce::File factory(const juce::String& path) const { return factoryFolder.getChildFile(path); }

    // Voice order is bd, sn, hh, matching index 0 to 2 of names() and of MIDI_NOTE_PARAMS.
    std::array<float, NUM_VOICES> notes() const
    {
        return {host.valueOf("bd_note"), host.valueOf("sn_note"), host.valueOf("hh_note")};
    }

    std::array<juce::String, NUM_VOICES> names() const
    {
        return {manager->getInstrumentName(0), manager->getInstrumentName(1), manager->getInstrumentName(2)};
    }

    // Members are built in declaration order. The temporary home exists before the manager
    // installs its factory mappings under it, and host exists before the manager takes its apvts.
    mivo::test::TemporaryHome home;
    mivo::test::ParameterHost host;
    // Held by unique_ptr so a test can destroy the manager while posted calls are still pending.
    std::unique_ptr<MidiMappingManager> manager = std::make_unique<MidiMappingManager>(host.apvts);
    juce::File userFolder = StorageManager::getInstance().getMidiMappingsUserDirectory();
    juce::File factoryFolder = StorageManager::getInstance().getMidiMappingsFactoryDirectory();

    std::vector<int> channelsSet;
    int channelRead = 10;
    // Counts onMappingStateChanged calls. These come from posted marks, session restores and moves
    // of the current file.
    int stateChanges = 0;
};

using Names = std::array<juce::String, NUM_VOICES>;
} // namespace

// Each voice's note parameter ID is its channel name plus "_note", and each ID must exist in the
// host's parameter tree.
TEST(KitMappingNames, NoteParametersAreTheVoicesNoteIds)
{
    mivo::test::ParameterHost host;
    ASSERT_EQ(MidiMappingManager::MIDI_NOTE_PARAMS.size(), NUM_VOICES);
    for (int v = 0; v < NUM_VOICES; ++v)
    {
        EXPECT_EQ(MidiMappingManager::MIDI_NOTE_PARAMS[v],
                  juce::String(CHANNEL_NAMES[static_cast<std::size_t>(v)]) + "_note");
        EXPECT_NE(host.apvts.getParameter(MidiMappingManager::MIDI_NOTE_PARAMS[v]), nullptr);
    }
}

// A fresh manager has the default names, no current file, both flags down and no category. Its
// constructor has created both folders and written a factory version marker of "1.0" plus a
// manifest under Config. Its list holds exactly the embedded factory family.
TEST_F(KitMappings, StartsWithNoMappingAndTheFactoryMappingsInstalled)
{
    EXPECT_EQ(names(), (Names{"BD", "SN", "HH"}));
    EXPECT_EQ(manager->currentMappingFile, juce::File());
    EXPECT_EQ(manager->currentMappingName, "");
    EXPECT_EQ(manager->currentAuthor, "");
    EXPECT_EQ(manager->currentDescription, "");
    EXPECT_FALSE(manager->modified.load());
    EXPECT_FALSE(manager->loading.load());
    EXPECT_EQ(manager->getCurrentMappingCategory(), "");

    EXPECT_TRUE(userFolder.isDirectory());
    EXPECT_TRUE(factoryFolder.isDirectory());
    const auto config = home.dataFolder().getChildFile("Config");
    EXPECT_EQ(config.getChildFile(".factory_midi_mappings_version").loadFileAsString(), "1.0");
    EXPECT_TRUE(config.getChildFile(".factory_midi_mappings_manifest").existsAsFile());
    EXPECT_EQ(static_cast<int>(manager->mappings.size()), factoryMidiMappingFamily().count);
}

TEST_F(KitMappings, ScanListsTwoFolderLevelsByCategoryThenName)
{
    // Without the installed factory mappings; they are installed once only.
    factoryFolder.deleteRecursively();
    // Mixed cases, a hidden file, three folder depths and non-XML files, all in the user folder.
    for (const char* path :
         {"Top.xml", "alpha.xml", ".hidden.xml", "Acoustic/Kit B.xml", "Acoustic/kit a.xml", "acoustic/Z.xml",
          "Acoustic/Sub/Deep.xml", "Acoustic/Sub/Deeper/TooDeep.xml", "notes.txt", "Acoustic/readme.md"})
        write(user(path), mappingXml({}));
    // Factory files include one directly in the root, which shares the empty category with
    // top-level user files.
    for (const char* path : {"[Factory] General MIDI/GM.xml", "[Factory] Software/Vendor/V.xml", "Loose.xml"})
        write(factory(path), mappingXml({}));

    manager->scanUserMappings();

    juce::StringArray listed;
    for (const auto& item : manager->getAllMappingsWithCategories())
        listed.add(item.category + "|" + item.name);
    // Categories compare by character code, so Acoustic sorts before Acoustic/Sub, then [Factory],
    // then lower-case acoustic. Names inside a category ignore case, so kit a sorts before Kit B.
    // Only .xml files down to two folder levels count: TooDeep, notes.txt and readme.md are
    // absent, while .hidden is kept.
    EXPECT_EQ(listed.joinIntoString(", "), ("|.hidden, |alpha, |Loose, |Top, Acoustic|kit a, Acoustic|Kit B, "
                                            "Acoustic/Sub|Deep, [Factory] General MIDI|GM, "
                                            "[Factory] Software/Vendor|V, acoustic|Z"));

    // The mappings vector follows the listed order and keeps each file, wherever it came from:
    // index 3 is the user Top.xml, and index 8 is the factory V.xml.
    ASSERT_EQ(manager->mappings.size(), 10u);
    EXPECT_EQ(manager->mappings[3].file, user("Top.xml"));
    EXPECT_EQ(manager->mappings[8].file, factory("[Factory] Software/Vendor/V.xml"));

    // A rescan starts afresh.
    user("Top.xml").deleteFile();
    // A rescan replaces the list instead of adding to it, so ten less the deleted file gives nine.
    manager->scanUserMappings();
    EXPECT_EQ(manager->mappings.size(), 9u);
}

TEST_F(KitMappings, LoadingAppliesNotesChannelNamesAndText)
{
    // Makes First current, so the listener can show whether the name switches before or after it
    // is told.
    const auto first = write(user("First.xml"), mappingXml({}));
    ASSERT_TRUE(manager->loadMappingFromFile(first));

    const auto file = write(user("Drums/My Kit.xml"),
                            mappingXml("<Description>Hand made</Description>"
                                       "<kit1_bd_name value=\"KICK DRUM\"/><kit1_hh_name value=\"Ride\"/>"
                                       "<MIDI_Channel value=\"5\"/>"
                                       "<kit1_bd_note value=\"B0\"/><kit1_sn_note value=\"D#1\"/>",
                                       "presetVersion=\"3.0\" author=\"Me\""));
    // Raised so the test can show that a successful load lowers it.
    manager->modified.store(true);
    channelsSet.clear();

    std::vector<std::string> log;
    RecordingListener listener("names", log);
    juce::String currentWhenTold;
    Names namesWhenTold;
    // Snapshots the manager's state at the moment the name listener runs.
    listener.onCall = [&]
    {
        currentWhenTold = manager->currentMappingName;
        namesWhenTold = names();
    };
    manager->addInstrumentNameListener(&listener);

    ASSERT_TRUE(manager->loadMappingFromFile(file));

    // Note names count C-2 as 0, so B0 is 12*2+11 = 35 and D#1 is 12*3+3 = 39. HH is absent from
    // the file, so it keeps its default of 42. KICK DRUM is cut to six characters.
    EXPECT_EQ(notes(), (std::array<float, NUM_VOICES>{35.0f, 39.0f, 42.0f}));
    EXPECT_EQ(channelsSet, std::vector<int>{5});
    EXPECT_EQ(names(), (Names{"KICK D", "SN", "Ride"}));
    EXPECT_EQ(manager->currentAuthor, "Me");
    EXPECT_EQ(manager->currentDescription, "Hand made");
    EXPECT_FALSE(manager->modified.load());
    EXPECT_FALSE(manager->loading.load());

    EXPECT_EQ(log, std::vector<std::string>{"names"});
    // The listener ran after the new names were applied but before the current mapping switched
    // from First to My Kit.
    EXPECT_EQ(currentWhenTold, "First");
    EXPECT_EQ(namesWhenTold, names());
    EXPECT_EQ(manager->currentMappingFile, file);
    EXPECT_EQ(manager->currentMappingName, "My Kit");
    EXPECT_EQ(manager->getCurrentMappingCategory(), "Drums");

    mivo::test::pumpMessages();
    // Even after pumping, a load causes no state-change callback.
    EXPECT_EQ(stateChanges, 0);
    manager->removeInstrumentNameListener(&listener);
}

TEST_F(KitMappings, ALoadResetsNamesAuthorAndDescriptionButKeepsWhatTheFileLeavesOut)
{
    ASSERT_TRUE(manager->loadMappingFromFile(
        write(user("Full.xml"), mappingXml("<Description>d</Description><kit1_sn_name value=\"Clap\"/>"
                                           "<MIDI_Channel value=\"3\"/><kit1_bd_note value=\"C2\"/>",
                                           "presetVersion=\"3.0\" author=\"a\""))));
    // Changed after the first load, to show that a later file without this note leaves it alone.
    host.set("sn_note", 50.0f);
    channelsSet.clear();

    // Has no children and uses a version attribute instead of presetVersion. Notes and channel
    // absent from it keep their values (C2 = 48, 50, default 42), while names, author and
    // description go back to defaults.
    ASSERT_TRUE(manager->loadMappingFromFile(write(user("Bare.xml"), mappingXml({}, "version=\"4.0\""))));
    EXPECT_EQ(notes(), (std::array<float, NUM_VOICES>{48.0f, 50.0f, 42.0f}));
    EXPECT_TRUE(channelsSet.empty());
    EXPECT_EQ(names(), (Names{"BD", "SN", "HH"}));
    EXPECT_EQ(manager->currentAuthor, "");
    EXPECT_EQ(manager->currentDescription, "");
}

TEST_F(KitMappings, ALoadThatFailsChangesNothing)
{
    const auto current = write(user("Current.xml"), mappingXml("<kit1_bd_name value=\"Kick\"/>",
                                                               "presetVersion=\"1\" author=\"a\""));
    ASSERT_TRUE(manager->loadMappingFromFile(current));
    manager->modified.store(true);
    host.set("bd_note", 60.0f);
    channelsSet.clear();

    // Two hundred thousand nested elements inside an otherwise valid mapping.
    juce::String deep = "<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"1\"/>";
    deep << juce::String::repeatedString("<a>", 200000) << juce::String::repeatedString("</a>", 200000)
         << "</KitMapping>";
    // A description of five mebibytes, followed by an otherwise valid channel element.
    juce::String huge = mappingXml("<Description>" + juce::String::repeatedString("x", 5 * 1024 * 1024) +
                                   "</Description><MIDI_Channel value=\"1\"/>");

    // Each entry must fail: a missing path, a folder, an unclosed root, a different root element,
    // an empty file, the deep and huge texts, and a default File.
    const juce::File failing[] = {
        user("Missing.xml"),
        user("Folder.xml"),
        write(user("Malformed.xml"), "<KitMapping presetVersion=\"3.0\"><MIDI_Channel value=\"1\"/>"),
        write(user("Foreign.xml"), "<KorvelZQRMivo><MIDI_Channel value=\"1\"/></KorvelZQRMivo>"),
        write(user("Empty.xml"), ""),
        write(user("Deep.xml"), deep),
        write(user("Huge.xml"), huge),
        juce::File(),
    };
    // Created after the array is built, so the load meets a directory at a path ending in .xml.
    user("Folder.xml").createDirectory();

    for (const auto& file : failing)
    {
        // After every failure, notes, channel, names, author, the modified flag and the current
        // file are exactly as the first load and the later edits left them.
        EXPECT_FALSE(manager->loadMappingFromFile(file)) << file.getFullPathName();
        EXPECT_EQ(host.valueOf("bd_note"), 60.0f);
        EXPECT_TRUE(channelsSet.empty());
        EXPECT_EQ(names()[0], "Kick");
        EXPECT_EQ(manager->currentAuthor, "a");
        EXPECT_TRUE(manager->modified.load());
        EXPECT_EQ(manager->currentMappingFile, current);
    }
}

TEST_F(KitMappings, NoteChangesMarkTheMappingOnlyOutsideALoad)
{
    NoteParameterWatcher watcher(host.apvts, *manager);
    const auto file =
        write(user("Kit.xml"), mappingXml("<kit1_bd_note value=\"E1\"/><kit1_sn_note value=\"F1\"/>"));

    // The load sets the bd and sn notes, firing the watcher, yet the flag stays down and nothing
    // is reported even after pumping.
    ASSERT_TRUE(manager->loadMappingFromFile(file));
    mivo::test::pumpMessages();
    EXPECT_FALSE(manager->modified.load());
    EXPECT_EQ(stateChanges, 0);

    // A note change outside a load only posts a mark, which takes effect when messages are pumped.
    host.set("hh_note", 44.0f);
    EXPECT_FALSE(manager->modified.load()) << "marked on the message thread, later";
    mivo::test::pumpMessages();
    EXPECT_TRUE(manager->modified.load());
    EXPECT_EQ(stateChanges, 1);

    // Already modified: nothing more is posted.
    host.set("hh_note", 45.0f);
    mivo::test::pumpMessages();
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(KitMappings, MarkingFromAnotherThreadGoesThroughTheMessageThread)
{
    // Each thread runs to completion before pumping, so both marks are queued while the flag is
    // still down.
    std::thread([this] { manager->markMappingModifiedFromAnyThread(); }).join();
    std::thread([this] { manager->markMappingModifiedFromAnyThread(); }).join();
    EXPECT_FALSE(manager->modified.load());
    mivo::test::pumpMessages();
    EXPECT_TRUE(manager->modified.load());
    // Both changes came before the first posted call ran: each posted a call.
    EXPECT_EQ(stateChanges, 2);

    // A load or restore that starts before the posted call runs keeps the flag down.
    manager->modified.store(false);
    manager->markMappingModifiedFromAnyThread();
    // Raised after posting but before the posted call runs. The call still reports a state change,
    // yet it leaves the flag down.
    manager->loading.store(true);
    mivo::test::pumpMessages();
    EXPECT_FALSE(manager->modified.load());
    EXPECT_EQ(stateChanges, 3);

    // While loading nothing is posted at all.
    manager->markMappingModifiedFromAnyThread();
    mivo::test::pumpMessages();
    EXPECT_EQ(stateChanges, 3);
}

TEST_F(KitMappings, PostedCallsNeverReachADestroyedManager)
{
    bool called = false;
    manager->onMappingStateChanged = [&called] { called = true; };
    // Two calls are now pending: the posted mark and the state change that restoreSessionState
    // posts, as seen at 560.
    manager->markMappingModifiedFromAnyThread();
    manager->restoreSessionState("Kit", true);
    // Destroying the manager before pumping must keep both pending callbacks from running.
    manager.reset();
    mivo::test::pumpMessages();
    EXPECT_FALSE(called);
}

TEST_F(KitMappings, SavedMappingsReadBackTheSame)
{
    host.set("bd_note", 35.0f);
    // The range ends, 0 and 127, check both limits of the note-name conversion.
    host.set("sn_note", 0.0f);
    host.set("hh_note", 127.0f);
    manager->setInstrumentName(0, "Kick");
    manager->currentAuthor = "Me";
    // Longer than what a load keeps; see the check at 370.
    manager->currentDescription = juce::String::repeatedString("d", 1500);
    channelRead = 7;

    const auto xml = manager->createMappingXml();
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByName("MIDI_Channel")->getStringAttribute("value"), "7");
    EXPECT_EQ(xml->getChildByName("kit1_bd_note")->getStringAttribute("value"), "B0");
    // 0 writes as C-2 and 127 as G8, the same scale that reads B0 as 35.
    EXPECT_EQ(xml->getChildByName("kit1_sn_note")->getStringAttribute("value"), "C-2");
    EXPECT_EQ(xml->getChildByName("kit1_hh_note")->getStringAttribute("value"), "G8");
    // The SN name was never changed from its default, so no name element is written for it.
    EXPECT_EQ(xml->getChildByName("kit1_sn_name"), nullptr);
    const auto file = write(user("Saved.xml"), xml->toString());

    // Every value is scrambled, so the asserts after the load can only pass if they came from the
    // file.
    host.set("bd_note", 1.0f);
    host.set("sn_note", 1.0f);
    host.set("hh_note", 1.0f);
    manager->setInstrumentName(0, "Other");
    manager->currentAuthor = {};
    manager->currentDescription = {};
    channelsSet.clear();

    ASSERT_TRUE(manager->loadMappingFromFile(file));
    EXPECT_EQ(notes(), (std::array<float, NUM_VOICES>{35.0f, 0.0f, 127.0f}));
    EXPECT_EQ(channelsSet, std::vector<int>{7});
    EXPECT_EQ(names(), (Names{"Kick", "SN", "HH"}));
    EXPECT_EQ(manager->currentAuthor, "Me");
    // 1500 characters were set, but only 1000 come back after the round trip.
    EXPECT_EQ(manager->currentDescription.length(), 1000);
}

TEST_F(KitMappings, WrittenChannelIsClampedOrTen)
{
    // Channels read from the getter are clamped to 1..16: 0 and -5 become 1, 17 becomes 16, and 16
    // stays 16.
    for (const auto& [read, written] : std::vector<std::pair<int, int>>{{0, 1}, {17, 16}, {-5, 1}, {16, 16}})
    {
        channelRead = read;
        EXPECT_EQ(manager->createMappingXml()->getChildByName("MIDI_Channel")->getIntAttribute("value"),
                  written);
    }
    // With no getter, the written channel falls back to 10.
    manager->midiChannelGetter = nullptr;
    EXPECT_EQ(manager->createMappingXml()->getChildByName("MIDI_Channel")->getIntAttribute("value"), 10);
}

TEST_F(KitMappings, VersionOneNotesRoundLikeTheParameter)
{
    const auto file =
        write(user("Old.xml"), mappingXml("<kit1_bd_note value=\"1\"/><kit1_sn_note value=\"0\"/>"
                                          "<kit1_hh_note/>",
                                          "version=\"1.0\""));
    host.set("hh_note", 50.0f);
    ASSERT_TRUE(manager->loadMappingFromFile(file));
    // Version 1 values are fractions of the note range: 1 gives 127 and 0 gives 0. The element
    // without a value also gives 0 and does not keep the earlier 50.
    EXPECT_EQ(notes(), (std::array<float, NUM_VOICES>{127.0f, 0.0f, 0.0f}));
}

// Regression: a value with text after its number read as note 0; it reads as a preset's
// values do, from its leading number.
TEST_F(KitMappings, AVersionOneValueWithTrailingTextReadsItsLeadingNumber)
{
    const auto file =
        write(user("Trailing.xml"), mappingXml("<kit1_bd_note value=\"0.5abc\"/><kit1_sn_note value=\"1e\"/>"
                                               "<kit1_hh_note value=\" 0.25 cm\"/>",
                                               "version=\"1.0\""));
    ASSERT_TRUE(manager->loadMappingFromFile(file));
    // Each value uses its leading number scaled by 127 and rounded: 0.5 gives 63.5, which rounds
    // to 64; 1e reads as 1, giving 127; and " 0.25 cm" gives 31.75, which rounds to 32.
    EXPECT_EQ(notes(), (std::array<float, NUM_VOICES>{64.0f, 127.0f, 32.0f}));
}

TEST_F(KitMappings, InstrumentNamesKeepSixCharacters)
{
    std::vector<std::string> log;
    RecordingListener listener("l", log);
    manager->addInstrumentNameListener(&listener);

    manager->setInstrumentName(1, "SNARE DRUM");
    // Names are cut to six characters, and the trailing space of "SNARE " is kept.
    EXPECT_EQ(manager->getInstrumentName(1), "SNARE ");
    EXPECT_TRUE(manager->modified.load());
    EXPECT_EQ(log.size(), 1u);

    manager->setInstrumentName(2, "X");
    EXPECT_EQ(manager->getInstrumentName(2), "X");
    EXPECT_EQ(log.size(), 2u);

    manager->modified.store(false);
    // An empty name and the out-of-range indices 3 and -1 are ignored: nothing changes, nothing is
    // marked and no listener is called.
    manager->setInstrumentName(0, "");
    manager->setInstrumentName(3, "Tom");
    manager->setInstrumentName(-1, "Tom");
    EXPECT_EQ(names(), (Names{"BD", "SNARE ", "X"}));
    EXPECT_FALSE(manager->modified.load());
    EXPECT_EQ(log.size(), 2u);
    // Reading an index out of range gives an empty string.
    EXPECT_EQ(manager->getInstrumentName(3), "");

    // During a restore the names change and listeners hear of it, but nothing is marked.
    manager->loading.store(true);
    manager->setInstrumentName(0, "Kick");
    EXPECT_EQ(manager->getInstrumentName(0), "Kick");
    EXPECT_FALSE(manager->modified.load());
    EXPECT_EQ(log.size(), 3u);

    manager->removeInstrumentNameListener(&listener);
}

TEST_F(KitMappings, ListenersAreCalledInRegistrationOrder)
{
    std::vector<std::string> log;
    RecordingListener a("a", log), b("b", log), c("c", log), d("d", log);
    manager->addInstrumentNameListener(&a);
    manager->addInstrumentNameListener(&b);
    manager->addInstrumentNameListener(&c);
    // Adding a listener twice keeps one entry, and removing one that was never added does nothing;
    // a is still called once.
    manager->addInstrumentNameListener(&a);
    manager->removeInstrumentNameListener(&d);

    manager->setInstrumentName(0, "K");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    // A listener removing itself does not stop the next; one removed before its turn is
    // skipped; one added during the call waits for the next notification.
    log.clear();
    a.onCall = [&] { manager->removeInstrumentNameListener(&a); };
    b.onCall = [&]
    {
        manager->removeInstrumentNameListener(&c);
        manager->addInstrumentNameListener(&d);
    };
    manager->setInstrumentName(0, "K");
    // c was removed by b before its turn, so it is skipped. d was added by b during the same
    // notification, so it waits for the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    log.clear();
    a.onCall = b.onCall = nullptr;
    manager->setInstrumentName(0, "K");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d"}));

    // Removing one that was already called leaves the rest to be called once each.
    log.clear();
    manager->addInstrumentNameListener(&a);
    d.onCall = [&] { manager->removeInstrumentNameListener(&b); };
    manager->setInstrumentName(0, "K");
    // b removed itself from the list after it had already run, so d and a each still run exactly
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a"}));

    // A notification caused from inside a notification is complete on its own.
    log.clear();
    d.onCall = nullptr;
    bool nestOnce = true;
    a.onCall = [&]
    {
        if (!std::exchange(nestOnce, false))
            return;
        manager->removeInstrumentNameListener(&d);
        manager->setInstrumentName(1, "S");
    };
    manager->addInstrumentNameListener(&c);
    // The list is d, a, c. a removes d and sets name 1, which notifies a and c in full before the
    // outer notification resumes with c; d is not called again.
    manager->setInstrumentName(0, "K");
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "a", "c", "c"}));

    // Removing listeners that are already gone is allowed, and it clears the manager of these
    // locals before they go out of scope.
    for (auto* listener : {&a, &b, &c, &d})
        manager->removeInstrumentNameListener(listener);
}

TEST_F(KitMappings, CurrentCategoryIsTheFolderBelowEitherRoot)
{
    // The category is the folder path under whichever root holds the file. Files directly in a
    // root, outside both roots, in a path that differs only in letter case, or a default File give
    // an empty category.
    const struct
    {
        juce::File file;
        const char* category;
    } cases[] = {
        {user("Top.xml"), ""},
        {user("Drums/Kit.xml"), "Drums"},
        {user("Drums/Rock/Kit.xml"), "Drums/Rock"},
        {factory("GM.xml"), ""},
        {factory("[Factory] Software/Vendor/Kit.xml"), "[Factory] Software/Vendor"},
        {home.path().getChildFile("Elsewhere/Kit.xml"), ""},
        // Paths are compared exactly: another case is another folder.
        {home.dataFolder().getChildFile("KIT Mappings/user/Drums/Kit.xml"), ""},
        {juce::File(), ""},
    };
    for (const auto& c : cases)
    {
        manager->currentMappingFile = c.file;
        EXPECT_EQ(manager->getCurrentMappingCategory(), c.category) << c.file.getFullPathName();
    }
}

TEST_F(KitMappings, MovesCarryTheCurrentMappingAlong)
{
    manager->currentMappingFile = user("Drums/Kit.xml");
    manager->currentMappingName = "Kit";
    manager->modified.store(true);

    // None of these moves contains the current file. Renaming another file changes nothing. Drum
    // is only a prefix of the folder name, not the folder, and drums differs in letter case.
    manager->notifyItemMoved(user("Drums/Other.xml"), user("Drums/Renamed.xml"));
    manager->notifyItemMoved(user("Drum"), user("Percussion"));
    manager->notifyItemMoved(user("drums"), user("Percussion"));
    EXPECT_EQ(manager->currentMappingFile, user("Drums/Kit.xml"));
    EXPECT_EQ(stateChanges, 0);

    // Moving the folder that holds the current file re-parents it and reports a state change at
    // once, without pumping.
    manager->notifyItemMoved(user("Drums"), user("Percussion"));
    EXPECT_EQ(manager->currentMappingFile, user("Percussion/Kit.xml"));
    EXPECT_EQ(manager->currentMappingName, "Kit");
    EXPECT_EQ(stateChanges, 1);

    // Renaming the current file itself takes the new name from the file name. The modified flag
    // stays as it was.
    manager->notifyItemMoved(user("Percussion/Kit.xml"), user("Percussion/New Name.xml"));
    EXPECT_EQ(manager->currentMappingFile, user("Percussion/New Name.xml"));
    EXPECT_EQ(manager->currentMappingName, "New Name");
    EXPECT_TRUE(manager->modified.load());
    EXPECT_EQ(stateChanges, 2);
}

TEST_F(KitMappings, RestoringTheSessionMakesAMappingCurrentWithoutReadingIt)
{
    write(user("Rock/Kit.xml"), mappingXml("<MIDI_Channel value=\"2\"/>"));
    write(user("Kit.xml"), mappingXml("<MIDI_Channel value=\"3\"/>"));
    manager->scanUserMappings();

    // The first of the two in list order: the top-level one.
    manager->restoreSessionState("Kit", true);
    EXPECT_EQ(manager->currentMappingFile, user("Kit.xml"));
    EXPECT_EQ(manager->currentMappingName, "Kit");
    EXPECT_TRUE(manager->modified.load());
    EXPECT_TRUE(manager->loading.load());
    EXPECT_TRUE(channelsSet.empty());
    EXPECT_EQ(stateChanges, 0);
    mivo::test::pumpMessages();
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(manager->loading.load()) << "the state restore lowers it";

    // A name not in the list still becomes current, as a file of that name directly in the user
    // folder.
    manager->restoreSessionState("Gone", false);
    EXPECT_EQ(manager->currentMappingFile, user("Gone.xml"));
    EXPECT_EQ(manager->currentMappingName, "Gone");
    EXPECT_FALSE(manager->modified.load());

    // An empty name clears the current file. The flag follows the argument.
    manager->restoreSessionState("", true);
    EXPECT_EQ(manager->currentMappingFile, juce::File());
    EXPECT_EQ(manager->currentMappingName, "");
    EXPECT_TRUE(manager->modified.load());

    // A saved name never points outside the user folder.
    for (const char* name : {"../../outside", "/etc/passwd", "a/b", "~"})
    {
        // Names holding path parts either clear the current file or resolve to a file directly in
        // the user folder, never anywhere else.
        manager->restoreSessionState(name, false);
        EXPECT_TRUE(manager->currentMappingFile == juce::File() ||
                    manager->currentMappingFile.isAChildOf(userFolder))
            << name;
        if (manager->currentMappingFile != juce::File())
        {
            EXPECT_EQ(manager->currentMappingFile.getParentDirectory(), userFolder) << name;
        }
    }
}
