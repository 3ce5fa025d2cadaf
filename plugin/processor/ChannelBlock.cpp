// One voice's block: its own clock, both pattern sources, the blend between them, the
// direct or shifted route and the pre gate.
#include "plugin/processor/PluginProcessor.h"

#include "core/modules/events/ProbabilityGates.h"
#include "core/modules/timing/ClockRatioLadder.h"

#include <algorithm>
#include <cmath>

namespace
{
// The velocity of every note that the grid and euclidean sources produce before blending.
constexpr std::uint8_t sourceVelocity = 100;
// Below these distances from the centre shift and from no humanize, nothing is delayed.
constexpr float directRouteTolerance = 0.05f;

// Turns a 1-based channel into a note-on status byte. Channel 10 gives 0x99, anything above 16
// gives 0x9F, and 0 or less gives 0x90.
std::uint8_t noteOnStatus(int midiChannel) noexcept
{
    return static_cast<std::uint8_t>(0x90 | (midiChannel > 0 ? std::min(midiChannel - 1, 15) : 0));
}

// A note-on with velocity 0 counts as a note-off under the MIDI convention, so it is excluded here
// and matched by isNoteOff instead.
bool isNoteOnWithVelocity(const std::uint8_t* data, int size) noexcept
{
    return size >= 3 && (data[0] & 0xF0) == 0x90 && data[2] > 0;
}

bool isNoteOff(const std::uint8_t* data, int size) noexcept
{
    if (size < 3)
        return false;
    const int type = data[0] & 0xF0;
    return type == 0x80 || (type == 0x90 && data[2] == 0);
}
} // namespace

// Called once per voice per block on the audio thread. It writes to the processor's shared scratch
// buffers, blend arrays and counts, so voices have to be processed one after another.
void KorvelZQRMivoProcessor::processChannelBlock(ChannelProcessor& channel, int voice,
                                                 juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                                 int midiChannel) MIVO_NONBLOCKING
{
    const auto v = static_cast<std::size_t>(voice);
    const int numSamples = buffer.getNumSamples();
    const auto& params = voiceParams[v];
    auto& chain = clockChains[v];
    auto& shiftBuffer = *shiftBuffers[v];

    // These buffers and counts are shared by all voices, so they are emptied before this voice's
    // sources write to them.
    gridMidi.clear();
    euclidMidi.clear();
    blendedMidi.clear();
    shiftedMidi.clear();
    gridBlendCount = 0;
    euclidBlendCount = 0;

    // A note change flagged by updateParametersFromUI is released here at sample 0, before any
    // note of this block, so the old pitch does not keep sounding.
    if (channel.pendingRelease.load())
    {
        core::modules::midi::NoteScheduler::NoteSelector oldNote;
        oldNote.kind = 0;
        oldNote.voice = voice;
        oldNote.note = channel.previousNote.load();
        noteScheduler.release(oldNote, 0, noteSink);
        channel.pendingRelease.store(false);
    }

    const core::modules::ClockInfo clock{clockPpq, clockBpm, clockIsPlaying, clockNumSamples};
    if (params.clockRatio.exists())
    {
        const int previousRatio = chain.divider.getRatioIndex();
        chain.divider.setRatioIndex(
            params.clockRatio.wholePartOr(core::modules::timing::ClockRatioLadder::unityIndex));
        // A slower ratio moves the voice back in its pattern, by up to several of its own
        // steps; the walks' hold would keep it silent until it passed the old step again.
        if (chain.divider.getRatioIndex() != previousRatio)
        {
            if (channel.grid != nullptr)
                channel.grid->forgetStepHold();
            if (euclideanState != nullptr)
                euclideanState->voices[v].forgetStepHold();
        }
    }

    // A pending reset takes both pattern walks and the clock chain back to their start, once, and
    // then clears the flag.
    if (voiceResetPending[v])
    {
        if (channel.grid != nullptr)
            channel.grid->resetForTransport();
        if (euclideanState != nullptr)
            euclideanState->voices[v].resetWalk();
        chain.reset();
        voiceResetPending[v] = false;
    }

    if (params.shift.exists())
    {
        // Shift and swing reach the chain before it runs, so this block's timing already uses
        // them.
        const float shift = params.shift.valueOr(core::modules::timing::ClockChain::centreShift);
        shiftBuffer.setShift(shift);
        chain.shift = shift;
    }
    if (params.humanize.exists())
        shiftBuffer.setHumanize(params.humanize.valueOr(0.0f));
    if (params.swing.exists())
        chain.swing.setSwingAmount(params.swing.valueOr(0.0f));

    // The chain returns the voice's own clock. Its first prerollSamples samples come before the
    // pattern sources run, so the sources are asked only for the remaining samples, and
    // fillBlendNotes adds the preroll back to their offsets.
    const auto r = chain.process(clock, currentSampleRate, numSamples);
    shiftBuffer.setBpm(r.clock.bpm);
    const int preroll = r.prerollSamples;
    const int run = numSamples - preroll;

    // Every source note carries the voice's current note masked to 7 bits and the fixed source
    // velocity.
    const std::uint8_t noteOn[3] = {noteOnStatus(midiChannel),
                                    static_cast<std::uint8_t>(channel.currentNote & 0x7F), sourceVelocity};

    if (channel.grid != nullptr)
    {
        // Each source writes at most maxBlendNotes hits into its own array, with offsets counted
        // from the end of the preroll.
        const int hits = channel.grid->processBlock(gridHits.data(), maxBlendNotes, run, r.startPpq,
                                                    r.clock.bpm, r.clock.isPlaying);
        for (int i = 0; i < hits; ++i)
            gridMidi.addEvent(noteOn, 3, gridHits[static_cast<std::size_t>(i)].offset);
    }
    if (euclideanState != nullptr)
    {
        const int hits = euclideanState->processVoice(voice, euclidHits.data(), maxBlendNotes, run,
                                                      r.startPpq, r.clock.bpm, r.clock.isPlaying);
        for (int i = 0; i < hits; ++i)
            euclidMidi.addEvent(noteOn, 3, euclidHits[static_cast<std::size_t>(i)]);
    }

    // The chance of the euclidean source: 0 plays the grid alone, 1 the euclidean rhythm alone.
    const float p = engineProbabilityValues[v].valueOr(0.0f);
    // A MidiBuffer is ordered by sample position, so both lists come out sorted with repeated
    // offsets merged. This lets the loop below walk them together in order.
    gridBlendCount = fillBlendNotes(gridBlendNotes, gridMidi, preroll);
    euclidBlendCount = fillBlendNotes(euclidBlendNotes, euclidMidi, preroll);

    // What the walks left behind describes the last step entered in this block.
    const std::uint8_t hitState = channel.grid != nullptr ? channel.grid->selectedHitState()[v] : 0;
    // startOn is 1-based and lastStep is 0-based, so a start step of 1 matches a lastStep of 0.
    const bool onEuclidStart =
        euclideanState != nullptr &&
        euclideanState->voices[v].lastStep == static_cast<int>(euclideanState->voices[v].startOn) - 1;

    // Merges the two sorted lists. When both sides have a note, only the earlier one is handled in
    // that round and the other waits; equal offsets are handled together.
    int g = 0;
    int e = 0;
    while (g < gridBlendCount || e < euclidBlendCount)
    {
        const auto* gridNote = g < gridBlendCount ? &gridBlendNotes[static_cast<std::size_t>(g)] : nullptr;
        const auto* euclidNote =
            e < euclidBlendCount ? &euclidBlendNotes[static_cast<std::size_t>(e)] : nullptr;
        if (gridNote != nullptr && euclidNote != nullptr)
        {
            if (gridNote->offset < euclidNote->offset)
                euclidNote = nullptr;
            else if (euclidNote->offset < gridNote->offset)
                gridNote = nullptr;
        }

        // One draw per offset decides the blend. With p = 0.3, u = 0.2 at a shared offset keeps
        // the euclidean note and u = 0.5 keeps the grid note. A grid note on its own survives only
        // when u >= 0.3, and a euclidean note on its own only when u < 0.3.
        const float u = core::modules::events::drawBelowUpperEnd(gateRandom, gateDistribution);
        bool gridKept = false;
        bool euclidKept = false;
        if (gridNote != nullptr && euclidNote != nullptr)
            (u < p ? euclidKept : gridKept) = true;
        else if (gridNote != nullptr)
            gridKept = u >= p;
        else
            euclidKept = u < p;

        if (gridKept)
            blendedMidi.addEvent(gridNote->message, gridNote->offset);
        if (euclidKept)
            blendedMidi.addEvent(euclidNote->message, euclidNote->offset);

        // The record is built only while the editor is open, so a closed editor costs the loop
        // nothing beyond this load.
        if (editorOpen.load())
        {
            ActivityEvent event;
            event.kind = ActivityEvent::Blend;
            event.voice = voice;
            event.bpm = clockBpm;
            // A hitState of 1 marks a level hit and 2 a chaos hit; either is reported only when
            // the grid had a note at this offset.
            event.gridLevelHit = gridNote != nullptr && hitState == 1;
            event.gridChaosHit = gridNote != nullptr && hitState == 2;
            event.gridChosen = gridKept;
            event.euclidPresent = euclidNote != nullptr;
            event.euclidChosen = euclidKept;
            event.euclidStartStep = euclidNote != nullptr && onEuclidStart;
            writeActivityEvent(event);
        }

        // Only the side or sides handled in this round advance, which keeps the merge in offset
        // order.
        g += gridNote != nullptr ? 1 : 0;
        e += euclidNote != nullptr ? 1 : 0;
    }

    if (!blendedMidi.isEmpty())
    {
        const float shift = params.shift.valueOr(core::modules::timing::ClockChain::centreShift);
        const float humanize = params.humanize.valueOr(0.0f);
        // A note takes the direct route when the shift is within 0.05 of centre and humanize is
        // below 0.05. A shift of centre + 0.03 with no humanize goes direct, while centre + 0.1
        // goes through the shift buffer.
        const bool direct =
            std::abs(shift - core::modules::timing::ClockChain::centreShift) < directRouteTolerance &&
            humanize < directRouteTolerance;

        for (const auto event : blendedMidi)
        {
            if (!isNoteOnWithVelocity(event.data, event.numBytes))
                continue;
            const std::uint8_t velocity = event.data[2];
            if (direct)
            {
                // A direct note goes straight to the pre gate at its block offset, using the
                // voice's current note.
                applyP1AndCollect(voice, event.samplePosition, channel.currentNote, velocity);
            }
            else
            {
                // A delayed note is handed to the buffer with its velocity capped at 127, and
                // prune is then run against the output buffer.
                shiftBuffer.handOver(noteOnStatus(midiChannel), channel.currentNote & 0x7F,
                                     std::min<int>(velocity, 127), event.samplePosition, midiChannel);
                shiftBuffer.prune(midi);
            }
        }
    }

    // Notes delayed in earlier blocks fall due whatever this block's route.
    shiftBuffer.drain(shiftedMidi, numSamples);
    // Drained note-ons still pass the pre gate here with their own note and velocity. Note-offs
    // skip the gate and go straight to the output.
    for (const auto event : shiftedMidi)
    {
        if (isNoteOnWithVelocity(event.data, event.numBytes))
            applyP1AndCollect(voice, event.samplePosition, event.data[1], event.data[2]);
        else if (isNoteOff(event.data, event.numBytes))
            midi.addEvent(event.data, event.numBytes, event.samplePosition);
    }
}

// Collects one source's note-ons with offsetAdd added to each offset, and returns how many were
// kept. Notes at 10, 10 and 40 with offsetAdd 64 give two entries, at 74 and 104. Collection stops
// once maxBlendNotes distinct offsets are stored.
int KorvelZQRMivoProcessor::fillBlendNotes(std::array<BlendNote, maxBlendNotes>& notes,
                                           const juce::MidiBuffer& source, int offsetAdd) MIVO_NONBLOCKING
{
    int count = 0;
    for (const auto event : source)
    {
        if (!isNoteOnWithVelocity(event.data, event.numBytes))
            continue;
        const int offset = event.samplePosition + offsetAdd;
        if (count >= 1)
        {
            // Several notes at one offset count once.
            if (offset == notes[static_cast<std::size_t>(count - 1)].offset)
                continue;
            // The capacity check comes after the duplicate check, so a note at the last kept
            // offset is skipped rather than ending the loop.
            if (count == maxBlendNotes)
                break;
        }
        notes[static_cast<std::size_t>(count)] = {offset, event.getMessage()};
        ++count;
    }
    return count;
}

// Runs the pre gate for one note and appends the note to pendingNotes only when the gate returns
// preGatePass.
void KorvelZQRMivoProcessor::applyP1AndCollect(int voice, int sampleOffset, int note,
                                               std::uint8_t velocity) MIVO_NONBLOCKING
{
    using namespace core::modules::events;

    ChannelGates gates;
    // A missing pre-probability handle counts as 100.
    gates.probabilityPre = probabilityPreValues[static_cast<std::size_t>(voice)].valueOr(100.0f);
    const auto result = passPreGates(gates, gateRandom, gateDistribution);

    if (editorOpen.load())
    {
        ActivityEvent event;
        event.kind = ActivityEvent::PreGate;
        event.voice = voice;
        event.bpm = clockBpm;
        // passed reports only whether the probability test failed; any result other than
        // preGatePass still stops the note below.
        event.passed = result != preGateProbabilityFailed;
        writeActivityEvent(event);
    }
    if (result != preGatePass)
        return;

    pendingNotes.push_back({voice, sampleOffset, note, velocity, false});
}
