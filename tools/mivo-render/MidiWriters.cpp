/*
 * Turns rendered messages into text lines or a standard MIDI file. writeCsv prints each message's
 * sample position and first three bytes. writeMidiFile converts sample positions to ticks at the
 * given tempo and writes through a temporary file, so the target is replaced only after writing
 * succeeds.
 */
#include "tools/mivo-render/MidiWriters.h"

#include <cstdio>

namespace mivo::render
{

void writeCsv(std::ostream& out, const std::vector<offline::RenderedMessage>& messages)
{
    for (const auto& rendered : messages)
    {
        const auto* raw = rendered.message.getRawData();
        const int size = rendered.message.getRawDataSize();
        char status[3];
        // Bytes past the end of the message print as 0; the three-byte buffer holds two hex digits
        // and the terminator.
        std::snprintf(status, sizeof(status), "%02X", size > 0 ? raw[0] : 0);
        out << rendered.sample << ',' << status << ',' << (size > 1 ? int(raw[1]) : 0) << ','
            << (size > 2 ? int(raw[2]) : 0) << '\n';
    }
}

bool writeMidiFile(const juce::File& file, const std::vector<offline::RenderedMessage>& messages,
                   double sampleRate, double bpm)
{
    constexpr int ticksPerQuarter = 960;
    // For example, 120 BPM at 48000 Hz gives 120 / 60 / 48000 * 960 = 0.04 ticks per sample, so
    // sample 24000 lands on tick 960.
    const double ticksPerSample = bpm / 60.0 / sampleRate * ticksPerQuarter;

    juce::MidiMessageSequence track;
    // The value is in microseconds per quarter note, e.g. 500000 at 120 BPM.
    auto tempo = juce::MidiMessage::tempoMetaEvent(juce::roundToInt(60'000'000.0 / bpm));
    tempo.setTimeStamp(0.0);
    track.addEvent(tempo);
    for (const auto& rendered : messages)
    {
        auto message = rendered.message;
        message.setTimeStamp(std::round(static_cast<double>(rendered.sample) * ticksPerSample));
        track.addEvent(message);
    }
    track.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote(ticksPerQuarter);
    midiFile.addTrack(track);

    juce::TemporaryFile temporary(file);
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || !midiFile.writeTo(*stream))
            return false;
        stream->flush();
        if (stream->getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace mivo::render
