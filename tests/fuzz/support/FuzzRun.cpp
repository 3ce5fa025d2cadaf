#include "support/FuzzRun.h"

#include "plugin/processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace mivo::fuzz
{
namespace
{

struct Run
{
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::function<void()> releaseTargets;
};

Run* run = nullptr;

// A finding of our own checks ends the process without running the exit handlers. Ends that
// libFuzzer takes (a sanitizer's finding, a crash, running out of memory or time, an
// interrupt) run no code of ours: libFuzzer sets the sanitizers' one death callback for
// itself after LLVMFuzzerInitialize. scripts/fuzz-briefly.sh removes the home after those.
void removeHome()
{
    if (run != nullptr)
        run->home.deleteRecursively();
}

void endRun()
{
    if (run == nullptr)
        return;
    if (run->releaseTargets)
        run->releaseTargets();
    run->juce.reset();
    run->home.deleteRecursively();
    delete run;
    run = nullptr;
}

} // namespace

void startRun()
{
    if (run != nullptr)
        return;
    run = new Run;
    // In memory where there is such a folder: the program syncs every file it writes to the
    // disk, which would take most of an input's time.
    const juce::File memory("/dev/shm");
    // Named after the process in either place, so that scripts/fuzz-briefly.sh finds the
    // home of a target it ran.
    const auto parent = memory.isDirectory() && memory.hasWriteAccess()
                            ? memory
                            : juce::File::getSpecialLocation(juce::File::tempDirectory);
    run->home = parent.getChildFile("mivo-fuzz-home-" + juce::String(::getpid()));
    // A folder of this name is left by an earlier process of the same id that ended on a
    // finding; nothing of it may carry over.
    run->home.deleteRecursively();
    run->home.createDirectory();
    ::setenv("HOME", run->home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    run->juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void endRunAtExit(std::function<void()> releaseTargets)
{
    run->releaseTargets = std::move(releaseTargets);
    std::atexit(endRun);
}

const juce::File& runHome()
{
    return run->home;
}

void runPostedCalls()
{
    // A zero-length run dispatches what is pending once; the marker posted last says when
    // the queue has been worked through. A longer run would wait out its whole time.
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    while (!*reached)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::fflush(stderr);
    removeHome();
    std::abort();
}

void writeInput(const juce::File& file, const void* data, std::size_t size)
{
    // Without the framework's streams, whose flush syncs the file to the disk each time.
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0, "cannot open the input file");
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const auto written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        require(written > 0, "cannot write the input file");
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    require(::close(fd) == 0, "cannot write the input file");
}

void writeInput(const juce::File& file, const juce::String& text)
{
    writeInput(file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void checkWhatTheAudioThreadReads(KorvelZQRMivoProcessor& processor)
{
    for (auto* each : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(each);
        require(parameter != nullptr, "a parameter of unknown kind");
        const auto& range = parameter->getNormalisableRange();
        const float value = processor.apvts.getRawParameterValue(parameter->getParameterID())->load();
        require(std::isfinite(value) && value >= range.start && value <= range.end,
                "a parameter outside its range");
    }

    using Clock = core::modules::timing::InternalClockController;
    const float bpm = processor.internalClockBpm.load();
    require(std::isfinite(bpm) && bpm >= Clock::minBpm && bpm <= Clock::maxBpm, "tempo outside its range");
    require(processor.internalClock->getBPM() >= Clock::minBpm &&
                processor.internalClock->getBPM() <= Clock::maxBpm,
            "internal clock tempo outside its range");
    require(std::isfinite(processor.internalClockSync.load()), "clock sync not finite");
    for (const auto& voice : processor.channels)
        require(voice.midiChannelIndex.load() >= 0 && voice.midiChannelIndex.load() <= 15,
                "output channel outside 1..16");
}

} // namespace mivo::fuzz
