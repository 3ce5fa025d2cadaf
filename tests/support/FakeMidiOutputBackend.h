#pragma once

#include "core/bindings/midi/MidiOutputBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace mivo::test
{

// MIDI outputs for tests: a list of devices that the test edits, devices that refuse to
// open, an optional virtual port, and a record of every block each device is sent. Safe to
// use from any thread; devices may outlive the backend.
class FakeMidiOutputBackend final : public core::bindings::midi::MidiOutputBackend
{
public:
    using TimedMidiMessage = core::bindings::midi::TimedMidiMessage;

    static constexpr const char* virtualPortIdentifier = "virtual";

    struct Block
    {
        juce::String identifier; // the device's, or virtualPortIdentifier
        std::vector<TimedMidiMessage> messages;
    };

    // --- The test's side ---

    void addDevice(const juce::String& name, const juce::String& identifier)
    {
        std::lock_guard lock(state->mutex);
        state->available.add({name, identifier});
    }

    void removeDevice(const juce::String& identifier)
    {
        std::lock_guard lock(state->mutex);
        state->available.removeIf([&](const auto& device) { return device.identifier == identifier; });
    }

    void refuseToOpen(const juce::String& identifier, bool refuse = true)
    {
        std::lock_guard lock(state->mutex);
        if (refuse)
            state->refusing.insert(identifier);
        else
            state->refusing.erase(identifier);
    }

    void allowVirtualPort(bool allow)
    {
        std::lock_guard lock(state->mutex);
        state->virtualPortAllowed = allow;
    }

    // While held, every device's sendBlock waits (until released or told to exit).
    void holdDelivery(bool hold)
    {
        {
            std::lock_guard lock(state->mutex);
            state->held = hold;
        }
        state->changed.notify_all();
    }

    int openAttempts(const juce::String& identifier) const
    {
        std::lock_guard lock(state->mutex);
        const auto found = state->attempts.find(identifier);
        return found == state->attempts.end() ? 0 : found->second;
    }

    // Devices opened (or virtual ports made) and not yet destroyed.
    int liveDevices() const
    {
        std::lock_guard lock(state->mutex);
        return state->live;
    }

    int liveDevices(const juce::String& identifier) const
    {
        std::lock_guard lock(state->mutex);
        const auto found = state->liveById.find(identifier);
        return found == state->liveById.end() ? 0 : found->second;
    }

    std::vector<Block> blocks() const
    {
        std::lock_guard lock(state->mutex);
        return state->blocks;
    }

    // Every message sent to one device, blocks joined in order.
    std::vector<TimedMidiMessage> messagesSentTo(const juce::String& identifier) const
    {
        std::vector<TimedMidiMessage> messages;
        for (const auto& block : blocks())
            if (block.identifier == identifier)
                messages.insert(messages.end(), block.messages.begin(), block.messages.end());
        return messages;
    }

    // Waits until at least `count` blocks have been recorded in all; false on time-out.
    bool waitForBlocks(std::size_t count, int timeoutMs = 5000) const
    {
        std::unique_lock lock(state->mutex);
        return state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [&] { return state->blocks.size() >= count; });
    }

    // Waits until one device has been sent at least one message; false on time-out. The
    // sending threads deliver in their own time, so a test must not look before.
    bool waitForMessagesTo(const juce::String& identifier, int timeoutMs = 5000) const
    {
        std::unique_lock lock(state->mutex);
        return state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [&]
                                       {
                                           return std::any_of(state->blocks.begin(), state->blocks.end(),
                                                              [&](const Block& block) {
                                                                  return block.identifier == identifier &&
                                                                         !block.messages.empty();
                                                              });
                                       });
    }

    // --- The backend's side ---

    juce::Array<juce::MidiDeviceInfo> getAvailableDevices() override
    {
        std::lock_guard lock(state->mutex);
        return state->available;
    }

    std::unique_ptr<core::bindings::midi::MidiOutputDevice>
    openDevice(const juce::String& identifier) override
    {
        std::lock_guard lock(state->mutex);
        ++state->attempts[identifier];
        const bool listed = std::any_of(state->available.begin(), state->available.end(),
                                        [&](const auto& device) { return device.identifier == identifier; });
        if (!listed || state->refusing.count(identifier) > 0)
            return nullptr;
        return std::make_unique<Device>(state, identifier);
    }

    std::unique_ptr<core::bindings::midi::MidiOutputDevice>
    createVirtualPort(const juce::String& name) override
    {
        std::lock_guard lock(state->mutex);
        state->virtualPortNames.push_back(name);
        if (!state->virtualPortAllowed)
            return nullptr;
        return std::make_unique<Device>(state, virtualPortIdentifier);
    }

    std::vector<juce::String> virtualPortNamesAskedFor() const
    {
        std::lock_guard lock(state->mutex);
        return state->virtualPortNames;
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        std::condition_variable changed;
        juce::Array<juce::MidiDeviceInfo> available;
        std::set<juce::String> refusing;
        bool virtualPortAllowed = true;
        bool held = false;
        std::map<juce::String, int> attempts;
        int live = 0;
        std::map<juce::String, int> liveById;
        std::vector<Block> blocks;
        std::vector<juce::String> virtualPortNames;
    };

    class Device final : public core::bindings::midi::MidiOutputDevice
    {
    public:
        // Called with the state's mutex held.
        Device(std::shared_ptr<State> sharedState, juce::String deviceIdentifier)
            : state(std::move(sharedState))
            , identifier(std::move(deviceIdentifier))
        {
            ++state->live;
            ++state->liveById[identifier];
        }

        ~Device() override
        {
            std::lock_guard lock(state->mutex);
            --state->live;
            --state->liveById[identifier];
        }

        void sendBlock(std::span<const TimedMidiMessage> messages) override
        {
            std::unique_lock lock(state->mutex);
            while (state->held && !juce::Thread::currentThreadShouldExit())
                state->changed.wait_for(lock, std::chrono::milliseconds(1));
            state->blocks.push_back({identifier, {messages.begin(), messages.end()}});
            lock.unlock();
            state->changed.notify_all();
        }

    private:
        std::shared_ptr<State> state;
        juce::String identifier;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

// Makes every processor built while it lives use the given backend.
class ScopedMidiOutputBackend
{
public:
    explicit ScopedMidiOutputBackend(std::shared_ptr<core::bindings::midi::MidiOutputBackend> backend)
    {
        core::bindings::midi::setMidiOutputBackend(std::move(backend));
    }
    ~ScopedMidiOutputBackend() { core::bindings::midi::setMidiOutputBackend(nullptr); }

    ScopedMidiOutputBackend(const ScopedMidiOutputBackend&) = delete;
    ScopedMidiOutputBackend& operator=(const ScopedMidiOutputBackend&) = delete;
};

} // namespace mivo::test
