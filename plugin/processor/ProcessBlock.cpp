// The audio thread's routine: every block turns queued auditions, the parameters and the
// clock into the block's MIDI.
#include "plugin/processor/PluginProcessor.h"

#include "core/modules/events/ProbabilityGates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace
{
using core::modules::midi::NoteScheduler;

// Tempo for note lengths whenever the clock's tempo is zero or negative.
constexpr double fallbackTempo = 120.0;
// A host position further than this from where the previous block leads counts as a jump.
constexpr double jumpToleranceQuarters = 0.03125;

// Note lengths of the "note_duration" choices "4n", "8n", "16n", "32n" and "64n", in quarter
// notes; anything else plays sixteenths.
constexpr std::array<double, 5> noteDurationQuarters{1.0, 0.5, 0.25, 0.125, 0.0625};
constexpr double fallbackNoteDurationQuarters = 0.25;
// Far beyond any note, and far from overflowing the scheduler's sample arithmetic, however
// slow a host's tempo.
constexpr double longestNoteSamples = 4611686018427387904.0; // 2^62

// Guards every index into the per-voice arrays; queued auditions and pending notes are checked
// with it before their voice number is used.
bool isVoice(int voice) noexcept
{
    return voice >= 0 && voice < NUM_VOICES;
}

// Only these three scheduler results count as taken. Any other result makes scheduleNote return
// false, so no Note activity is reported for it.
bool accepted(int scheduleResult) noexcept
{
    return scheduleResult == NoteScheduler::startedNow || scheduleResult == NoteScheduler::storedPending ||
           scheduleResult == NoteScheduler::mergedIntoSounding;
}

// Equal when the difference is at most one double epsilon of the larger magnitude, or no
// more than the smallest normal double.
bool sameTempo(double a, double b) noexcept
{
    // A NaN never compares equal, so a NaN tempo always counts as changed. Two infinities are
    // equal only when they have the same sign.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    const double difference = std::abs(a - b);
    // At 120 BPM the relative bound is about 2.7e-14, so 120 and 120 plus one rounding step count
    // as equal. The second test covers tempos near zero, where the relative bound shrinks to
    // nothing.
    return difference <= std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b)) ||
           difference <= std::numeric_limits<double>::min();
}

// Keeps the processor's pointer to the block's MIDI buffer valid exactly for the block.
class BlockMidiScope
{
public:
    // The slot points at this block's buffer from construction until destruction. No pointer to a
    // buffer the host reuses survives renderBlock.
    BlockMidiScope(juce::MidiBuffer*& slot, juce::MidiBuffer& midi) noexcept
        : target(slot)
    {
        target = &midi;
    }
    ~BlockMidiScope() { target = nullptr; }

    // Not copyable, so no second object can null the slot while the first is still in scope.
    BlockMidiScope(const BlockMidiScope&) = delete;
    BlockMidiScope& operator=(const BlockMidiScope&) = delete;

private:
    juce::MidiBuffer*& target;
};
} // namespace

void KorvelZQRMivoProcessor::prepareToPlay(double sampleRate, int)
{
    // The first prepare (rate still 0) needs no flush. A later change of rate makes the scheduled
    // sample positions meaningless, so the next block flushes them.
    if (currentSampleRate > 0.0 && currentSampleRate != sampleRate)
        flushRequested.store(true);
    currentSampleRate = sampleRate;

    {
        // The editor may be queueing a note right now.
        const juce::SpinLock::ScopedLockType lock(manualNoteLock);
        // The block swaps the two vectors, so either one may become the queue next. Both get the
        // capacity, and pushing up to reservedManualNotes in one block then needs no growth.
        if (manualNoteQueue.capacity() < reservedManualNotes)
            manualNoteQueue.reserve(reservedManualNotes);
    }
    if (manualNotesToPlay.capacity() < reservedManualNotes)
        manualNotesToPlay.reserve(reservedManualNotes);

    // Room is made here, outside the audio thread, so filling the scratch buffers in a block need
    // not grow them.
    for (auto* scratch : {&gridMidi, &euclidMidi, &blendedMidi, &shiftedMidi})
        scratch->ensureSize(static_cast<std::size_t>(reservedScratchMidiBytes));

    // The grid engine and its classic mode keep separate rates, and both must follow.
    for (auto& channel : channels)
        if (channel.grid != nullptr)
            channel.grid->classic.sampleRate = channel.grid->sampleRate = sampleRate;
    for (auto& shiftBuffer : shiftBuffers)
        shiftBuffer->setSampleRate(sampleRate);
    if (internalClock != nullptr)
    {
        internalClock->setSampleRate(sampleRate);
        internalClock->setBPM(internalClockBpm.load());
    }

    // Same rule as in setStateInformation: the standalone has no host clock, so it always runs on
    // the internal one.
    if (isStandalone())
    {
        internalClockSync.store(0.0f);
        useInternalClock.store(true);
    }

    if (linearDrumming != nullptr)
        linearDrumming->prepare(sampleRate);
    if (euclideanState != nullptr)
        euclideanState->sampleRate = sampleRate;

    // Applied here, so the first block starts with current parameter values even if
    // parametersDirty was never raised.
    updateParametersFromUI();
}

void KorvelZQRMivoProcessor::releaseResources() {}

void KorvelZQRMivoProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    renderBlock(buffer, midi);
    sendBlockToMidiOutput(midi);
}

void KorvelZQRMivoProcessor::renderBlock(juce::AudioBuffer<float>& buffer,
                                         juce::MidiBuffer& midi) MIVO_NONBLOCKING
{
    const BlockMidiScope blockMidi(currentBlockMidi, midi);
    // Only MIDI is produced. Clearing the incoming MIDI drops host events instead of passing them
    // through.
    buffer.clear();
    midi.clear();
    const int numSamples = buffer.getNumSamples();

    // A kit mapping may change the channel at any moment; the whole block keeps one.
    std::array<int, NUM_VOICES> voiceChannels{};
    for (std::size_t v = 0; v < voiceChannels.size(); ++v)
        voiceChannels[v] = channels[v].midiChannelIndex.load() + 1;

    // A flush requested by prepareToPlay or a state restore ends old notes before this block's
    // auditions start new ones.
    if (flushRequested.exchange(false))
        flushAllPendingNoteOffs(midi);

    playAuditionedNotes(voiceChannels);

    if (parametersDirty.exchange(false))
        updateParametersFromUI();

    // transportStopped is raised only by followTransport during updateClock, so it describes this
    // block alone.
    clockNumSamples = numSamples;
    transportStopped = false;
    updateClock(numSamples);

    if (velocityBender != nullptr)
        velocityBender->updatePosition(clockPpq, clockBpm, getSampleRate());

    // A stop, a start or a position jump (voiceResetPending) ends every note, and also resets
    // blockStartSample to 0.
    if (transportStopped)
        flushAllPendingNoteOffs(midi);
    if (std::find(voiceResetPending.begin(), voiceResetPending.end(), true) != voiceResetPending.end())
        flushAllPendingNoteOffs(midi);

    for (std::size_t v = 0; v < channels.size(); ++v)
        if (channels[v].enabled)
            processChannelBlock(channels[v], static_cast<int>(v), buffer, midi, voiceChannels[v]);

    // Linear drumming sees the block's pending notes before any plays, so it can mark some
    // suppressed; playPendingNotes skips those.
    if (!pendingNotes.empty())
    {
        runLinearDrumming();
        if (editorOpen.load())
            reportLinearDrumming();
        playPendingNotes(voiceChannels);
    }
    pendingNotes.clear();
    // Samples since the last flush. This is the start of the next block, which linear drumming is
    // given.
    blockStartSample += numSamples;

    // Nothing started during a stopping block keeps sounding.
    if (transportStopped)
        flushAllPendingNoteOffs(midi);

    // Time advances only after every note of the block has been handed to the scheduler.
    noteScheduler.advance(numSamples, noteSink);
}

void KorvelZQRMivoProcessor::flushAllPendingNoteOffs(juce::MidiBuffer& midi) MIVO_NONBLOCKING
{
    // A release at sample 0 with this selector, then the block counter, the linear drumming
    // windows and the shift buffers are reset. The shift buffers write into midi directly.
    NoteScheduler::NoteSelector everyNote;
    everyNote.kind = 0;
    noteScheduler.release(everyNote, 0, noteSink);

    blockStartSample = 0;
    if (linearDrumming != nullptr)
        linearDrumming->clearWindows();
    for (auto& shiftBuffer : shiftBuffers)
        shiftBuffer->flush(midi);
}

void KorvelZQRMivoProcessor::triggerNoteFromUI(int voice, std::uint8_t velocity, int note)
{
    // A negative note is allowed: it means the voice's current note. Velocity is not checked.
    if (!isVoice(voice) || note > 127)
        return;
    const juce::SpinLock::ScopedLockType lock(manualNoteLock);
    manualNoteQueue.push_back({voice, velocity, note});
}

void KorvelZQRMivoProcessor::playAuditionedNotes(const std::array<int, NUM_VOICES>& voiceChannels)
    MIVO_NONBLOCKING
{
    {
        const juce::SpinLock::ScopedLockType lock(manualNoteLock);
        // The lock is held only for the swap. The editor keeps pushing into the emptied vector
        // while the block plays the swapped one.
        std::swap(manualNoteQueue, manualNotesToPlay);
    }

    for (const auto& manual : manualNotesToPlay)
    {
        if (!isVoice(manual.voice))
            continue;
        const auto v = static_cast<std::size_t>(manual.voice);
        const int note = manual.note < 0 ? channels[v].currentNote : manual.note;
        // Auditions play at the block's first sample and are reported only when the scheduler
        // takes them.
        if (scheduleNote(manual.voice, note, manual.velocity, 0, voiceChannels[v]))
            reportNote(manual.voice, note, manual.velocity);
    }
    manualNotesToPlay.clear();
}

void KorvelZQRMivoProcessor::updateClock(int numSamples) MIVO_NONBLOCKING
{
    // With the internal clock the host play head is never read.
    if (useInternalClock.load() && internalClock != nullptr)
    {
        internalClock->updateClock(numSamples);
        const auto info = internalClock->getClockInfo();
        followTransport(info.isPlaying);
        clockBpm = info.bpm;
        clockPpq = info.ppqPosition;
        return;
    }

    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
    {
        // Without a play head the block counts as playing, tempo and position stay as they were,
        // and no reset is triggered.
        clockIsPlaying = true;
        return;
    }
    const auto position = hostPlayHead->getPosition();
    // No position this block: play state, tempo and position all stay unchanged.
    if (!position.hasValue())
        return;

    // A host's tempo or position that is not a usable number leaves the last good one.
    if (const auto bpm = position->getBpm())
        if (std::isfinite(*bpm) && *bpm > 0.0 && !sameTempo(*bpm, clockBpm))
            clockBpm = *bpm;

    followTransport(position->getIsPlaying());

    const auto ppq = position->getPpqPosition();
    if (!ppq || !std::isfinite(*ppq))
        return;
    // Compares the host's position with the previous one advanced by this block. At 48000 Hz and
    // 120 BPM, 512 samples advance 0.0213 quarters, and a gap over 0.03125 marks every voice for
    // reset. A previous position of exactly 0 skips the check.
    if (clockIsPlaying && clockPpq != 0.0 && numSamples > 0)
    {
        const double expected = clockPpq + numSamples * clockBpm / (currentSampleRate * 60.0);
        if (std::abs(*ppq - expected) > jumpToleranceQuarters)
            voiceResetPending.fill(true);
    }
    clockPpq = *ppq;
}

// Both edges of the transport mark every voice for reset. Only the stop edge also makes
// renderBlock flush before and after the channels.
void KorvelZQRMivoProcessor::followTransport(bool playing) MIVO_NONBLOCKING
{
    if (playing && !lastBlockPlaying)
        voiceResetPending.fill(true);
    if (!playing && lastBlockPlaying)
    {
        transportStopped = true;
        voiceResetPending.fill(true);
    }
    clockIsPlaying = playing;
    lastBlockPlaying = playing;
}

void KorvelZQRMivoProcessor::runLinearDrumming() MIVO_NONBLOCKING
{
    if (linearDrumming == nullptr)
        return;
    // Grid and priorities are pushed only after a change was flagged; absent values fall back to
    // the default grid and priority 0.
    if (linearDirty.exchange(false))
    {
        linearDrumming->setGrid(
            linearGridValue.valueOr(static_cast<float>(LinearDrumming::defaultGridIndex)));
        for (std::size_t v = 0; v < linearPriorityValues.size(); ++v)
            linearDrumming->setPriority(static_cast<int>(v), linearPriorityValues[v].valueOr(0.0f));
    }
    linearDrumming->process(std::span<PendingNote>(pendingNotes), blockStartSample, clockBpm);
}

void KorvelZQRMivoProcessor::reportLinearDrumming() MIVO_NONBLOCKING
{
    for (const auto& note : pendingNotes)
    {
        if (!isVoice(note.voice))
            continue;
        ActivityEvent event;
        event.kind = ActivityEvent::LinearDrumming;
        event.voice = note.voice;
        event.bpm = clockBpm;
        if (!note.suppressed)
        {
            event.passed = true;
            event.blockingVoice = -1;
        }
        else
        {
            // A suppressed note is reported only while its voice has an active window naming a
            // blocker; otherwise no event is written.
            const auto window = linearDrumming != nullptr ? linearDrumming->getVoiceBlock(note.voice)
                                                          : LinearDrumming::VoiceBlock{};
            if (!window.active || window.blockerVoice < 0)
                continue;
            event.blockingVoice = window.blockerVoice;
        }
        writeActivityEvent(event);
    }
}

void KorvelZQRMivoProcessor::playPendingNotes(const std::array<int, NUM_VOICES>& voiceChannels)
    MIVO_NONBLOCKING
{
    using namespace core::modules::events;

    for (const auto& note : pendingNotes)
    {
        if (!isVoice(note.voice) || note.suppressed)
            continue;
        const auto v = static_cast<std::size_t>(note.voice);

        ChannelGates gates;
        // Only the post probability is set on the gates; it defaults to 100.
        gates.probabilityPost = probabilityPostValues[v].valueOr(100.0f);
        const auto result = passPostGates(gates, false, channels[v].velocity, velocityBender.get(),
                                          note.sampleOffset, gateRandom, gateDistribution);
        const auto code = postGateCode(result);

        ActivityEvent event;
        event.voice = note.voice;
        event.bpm = clockBpm;
        event.kind = ActivityEvent::PostProbability;
        // One event is reused. The probability event is always written, and the velocity event
        // only after that gate passes. A zero from the bender drops the note, yet its velocity
        // event reads passed.
        event.passed = code != postGateProbabilityFailed;
        writeActivityEvent(event);
        if (code == postGateProbabilityFailed)
            continue;

        event.kind = ActivityEvent::Velocity;
        event.passed = code != postGateVelocityZero;
        writeActivityEvent(event);
        if (code == postGateVelocityZero || code == postGateBenderZero)
            continue;

        // The scheduler gets the velocity the gates produced.
        if (scheduleNote(note.voice, note.note, postGateVelocity(result), note.sampleOffset,
                         voiceChannels[v]))
            reportNote(note.voice, note.note, note.velocity);
    }
}

bool KorvelZQRMivoProcessor::scheduleNote(int voice, int note, std::uint8_t velocity, int sampleOffset,
                                          int midiChannel) MIVO_NONBLOCKING
{
    NoteScheduler::NoteRequest request;
    request.kind = 0;
    request.voice = voice;
    request.note = static_cast<std::int8_t>(note);
    request.velocity = velocity;
    request.sampleOffset = sampleOffset;
    request.delaySamples = 0;
    request.lengthSamples = noteLengthSamples();
    request.source = voice;
    request.tag = 0;
    request.channel = midiChannel;
    return accepted(noteScheduler.noteOn(request, noteSink));
}

void KorvelZQRMivoProcessor::reportNote(int voice, int note, std::uint8_t velocity) MIVO_NONBLOCKING
{
    ActivityEvent event;
    event.kind = ActivityEvent::Note;
    event.voice = voice;
    event.bpm = clockBpm;
    event.note = note;
    event.velocity = velocity;
    event.step = gridStepOf(voice);
    event.ppqPosition = clockPpq;
    writeActivityEvent(event);
}

std::int64_t KorvelZQRMivoProcessor::noteLengthSamples() const MIVO_NONBLOCKING
{
    const double tempo = clockBpm > 0.0 ? clockBpm : fallbackTempo;
    // For example, 48000 Hz at 120 BPM gives 24000 samples per quarter, and choice "8n" (index 1)
    // gives 12000 samples.
    const double samplesPerQuarter = currentSampleRate * 60.0 / tempo;

    double quarters = fallbackNoteDurationQuarters;
    // A missing or out-of-range choice keeps sixteenths.
    const int index = noteDurationValue.wholePartOr(-1);
    if (index >= 0 && index < static_cast<int>(noteDurationQuarters.size()))
        quarters = noteDurationQuarters[static_cast<std::size_t>(index)];
    const double length = samplesPerQuarter * quarters;
    // A zero sample rate gives 0, and so does a NaN length, which fails every comparison.
    if (!(length > 0.0))
        return 0;
    return static_cast<std::int64_t>(std::min(length, longestNoteSamples));
}

int KorvelZQRMivoProcessor::gridStepOf(int voice) const MIVO_NONBLOCKING
{
    // The voice is not checked here; reportNote is its only caller, and both of reportNote's
    // callers pass voices already checked with isVoice.
    const auto* grid = channels[static_cast<std::size_t>(voice)].grid.get();
    if (grid == nullptr)
        return 0;
    // In classic mode the step comes from the classic engine's state, otherwise from the grid's
    // own.
    return grid->mode == core::modules::sequencers::KorvelGridsEngine::classicMode ? grid->classic.lastStep
                                                                                   : grid->lastStep;
}
