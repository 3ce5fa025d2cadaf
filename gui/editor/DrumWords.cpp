/*
 * Returns a random sound-word for a voice. Voice 1 draws from the snare list, voice 2 from the
 * hi-hat list, and any other value, negative ones included, draws from the kick list. Each list is
 * a static constexpr array of string literals, and one draw picks a uniformly chosen entry and
 * turns it into a juce::String.
 */
#include "gui/editor/KorvelZQRMivoEditor.h"

juce::String KorvelZQRMivoEditor::getRandomDrumWord(int voice)
{
    static constexpr const char* kickWords[] = {
        "PF",    "PUH",   "BUH",    "DOOM",  "GOOM", "DOM",   "BUM",  "BOOM", "BWOOM", "BMMM",
        "THUMP", "UMPH",  "DUM",    "BAP",   "GUH",  "DUG",   "TUM",  "THUD", "DHOM",  "GLOOMP",
        "BUNK",  "WHUMP", "DHOMPF", "BDOOM", "GOMP", "THWUM", "PLUM", "PUK"};
    static constexpr const char* snareWords[] = {
        "PFTS",  "KAH",   "PSH",    "TSH",   "KUH",   "KA",     "TAK",   "PSHH",   "CLAP",   "TCHAK", "TCH",
        "CHIK",  "KSH",   "KLAK",   "PAKK",  "TAKK",  "BRAP",   "DRAP",  "TCHACK", "PRAT",   "KRAT",  "TWAP",
        "CHRAP", "DATT",  "TSSSHT", "TZZT",  "TZINK", "TCHSSS", "SHTIK", "TZIFF",  "KSSSHT", "TZANG", "TZING",
        "SSSK",  "TUK",   "KLIP",   "KLIK",  "TCHK",  "KTIK",   "PTIK",  "KTAP",   "TLICK",  "CLANG", "CLONK",
        "TINGK", "TLONG", "KLANG",  "PLING", "TLONK", "CHLONG", "KLING", "TZONG"};
    static constexpr const char* hihatWords[] = {
        "TS",  "TSS",  "TCH",  "KTS",  "TCHHH", "TCHK",  "TAP",    "SSS",   "TSSSHT", "FSHH",
        "HFF", "PFFF", "SHFF", "KFFF", "FSSHT", "HUSHK", "FROOSH", "KHRSH", "TSA"};
    // Adding or removing a word breaks the build until the matching count here is updated, so the
    // sizes cannot drift silently.
    static_assert(std::size(kickWords) == 28 && std::size(snareWords) == 52 && std::size(hihatWords) == 19);

    // A generic lambda is used so that std::size can deduce the length of whichever array is
    // passed in.
    auto draw = [](const auto& words)
    {
        // The framework's integer draw: the next 32-bit value, unsigned, times the size, over 2^32.
        return juce::String(words[juce::Random::getSystemRandom().nextInt(int(std::size(words)))]);
    };
    // For example, voice 0 and voice 3 both fall through to the kick words, since only 1 and 2 are
    // tested.
    if (voice == 1)
        return draw(snareWords);
    if (voice == 2)
        return draw(hihatWords);
    return draw(kickWords);
}
