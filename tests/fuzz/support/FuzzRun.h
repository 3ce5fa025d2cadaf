#pragma once

// What every fuzz target of the program shares: a home folder of the run's own (so the data
// folder and every settings file are the run's), the framework started once per process,
// the message loop drained between inputs, and the checks that turn a wrong result into a
// finding.
#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>

class KorvelZQRMivoProcessor;

namespace mivo::fuzz
{

// Points HOME at a fresh temporary folder and starts the framework. Call once, first
// thing in LLVMFuzzerInitialize, before anything reads HOME.
void startRun();

// Call last in LLVMFuzzerInitialize: at exit, releaseTargets frees what the target built,
// then the framework ends and the home folder goes. Registered after everything the start
// built, so that it runs before the statics built on the way are destroyed.
void endRunAtExit(std::function<void()> releaseTargets = {});

const juce::File& runHome();

// Runs every call posted so far (and the calls those post before it), without waiting for
// the loop's idle timeout.
void runPostedCalls();

// A finding when the condition does not hold: aborts, so libFuzzer keeps the input.
void require(bool holds, const char* what);

// Replaces file's content by the bytes; a finding when that fails, as nothing else could
// make the target read them.
void writeInput(const juce::File& file, const void* data, std::size_t size);
void writeInput(const juce::File& file, const juce::String& text);

// Every value the audio thread reads from a restore or a load: parameters within their
// ranges and finite, the internal clock's tempo within its range, output channels 0..15.
void checkWhatTheAudioThreadReads(KorvelZQRMivoProcessor& processor);

} // namespace mivo::fuzz
