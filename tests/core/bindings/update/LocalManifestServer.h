/*
 * A listener thread accepts connections and starts one thread per connection. Each connection
 * thread reads up to the blank line that ends the request head and records the head under the
 * mutex. It then waits while answers are held, copies the current response under the mutex, and
 * writes it with Connection: close. Tests stay on the message thread: they set the response,
 * trigger the code under test, then wait with waitForRequests or pumpUntil, which keep the JUCE
 * message loop running so posted callbacks are delivered meanwhile. The destructor sets the stop
 * flag and joins every thread.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mivo::test
{

// A small HTTP server on 127.0.0.1 in the test process, so the update check's real network
// code runs without the internet. It records the head of every request and answers each
// with the response set at that moment; while answers are held, a request waits unanswered.
class LocalManifestServer
{
public:
    struct Response
    {
        // Goes into the status line; the reason text is always Answer, whatever the code.
        int status = 200;
        // Sent as its UTF-8 bytes, with Content-Length set to their count.
        juce::String body;
        // Close the connection without sending anything.
        bool hangUp = false;
    };

    // Port 0 lets the system choose a free port, which address() reads back with getBoundPort.
    // Binding failure throws, so no test runs without a server.
    LocalManifestServer()
    {
        // A proxy set in the environment must not take the test's requests elsewhere.
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        if (!listener.createListener(0, "127.0.0.1"))
            throw std::runtime_error("cannot listen on 127.0.0.1");
        // Started last, once the listener exists, because acceptConnections uses it straight away.
        acceptor = std::thread([this] { acceptConnections(); });
    }

    ~LocalManifestServer()
    {
        // Set before joining: every loop in the server's threads polls this flag with short
        // timeouts and ends once it is set.
        stopping = true;
        acceptor.join();
        // Joined only after the acceptor, which is the only thread that appends to connections, so
        // the vector no longer changes here.
        for (auto& connection : connections)
            connection.join();
    }

    // The default path is the one the fetch tests expect to see in request lines.
    juce::String address(const juce::String& path = "/downloads/zqr-mivo.json") const
    {
        return "http://127.0.0.1:" + juce::String(listener.getBoundPort()) + path;
    }

    // Takes effect for any connection that has not yet left its hold, since serve copies the
    // response only after waiting.
    void respondWith(Response response)
    {
        const std::lock_guard lock(mutex);
        current = std::move(response);
    }

    void respondWithJson(const juce::String& body) { respondWith({200, body, false}); }

    // While true, every connection whose head has been recorded waits before answering; clearing
    // it releases them all.
    void holdAnswers(bool shouldHold) { holding = shouldHold; }

    // Returns a copy made under the mutex, so callers can read it while connection threads keep
    // appending.
    std::vector<juce::String> requests() const
    {
        const std::lock_guard lock(mutex);
        return heads;
    }

    // The first line of the n-th request ("GET /path?query HTTP/1.1").
    juce::String requestLine(size_t index) const
    {
        const auto all = requests();
        // An index past the end gives an empty string instead of failing.
        return index < all.size() ? all[index].upToFirstOccurrenceOf("\r\n", false, false) : juce::String();
    }

    // Waits on the calling (message) thread, running its queue meanwhile.
    bool waitForRequests(size_t count, int timeoutMs = 5000) const
    {
        // Counts recorded heads, not answers, so a request counts as soon as its head has arrived,
        // even while answers are held.
        return pumpUntil([&] { return requests().size() >= count; }, timeoutMs);
    }

    int answered() const { return numAnswered.load(); }

    static bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        // The condition is tested before the first pump, so one that is already true returns at
        // once without dispatching anything.
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            // Each pass runs the message loop for at most 5 ms, then tests the condition again.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

private:
    void acceptConnections()
    {
        while (!stopping)
        {
            // The 10 ms wait keeps stopping checked regularly; any result other than 1 (ready)
            // just loops.
            if (listener.waitUntilReady(true, 10) != 1)
                continue;
            // Shared because the connection thread's lambda keeps its own copy, so the socket
            // lives as long as that thread needs it.
            std::shared_ptr<juce::StreamingSocket> socket(listener.waitForNextConnection());
            if (socket != nullptr)
                connections.emplace_back([this, socket] { serve(*socket); });
        }
    }

    void serve(juce::StreamingSocket& socket)
    {
        juce::MemoryOutputStream head;
        // Reads until the accumulated head contains the blank line that ends HTTP headers; any
        // request body is not waited for.
        while (!stopping && !head.toString().contains("\r\n\r\n"))
        {
            if (socket.waitUntilReady(true, 10) != 1)
                continue;
            char buffer[1024];
            const auto count = socket.read(buffer, sizeof(buffer), false);
            // A zero or negative count means the peer closed or the read failed: the connection is
            // dropped without recording a head or counting as answered.
            if (count <= 0)
                return;
            head.write(buffer, static_cast<size_t>(count));
        }
        {
            const std::lock_guard lock(mutex);
            heads.push_back(head.toString());
        }
        // Polled every 5 ms, so holdAnswers(false) or destruction releases the connection
        // promptly.
        while (holding && !stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        Response response;
        {
            const std::lock_guard lock(mutex);
            response = current;
        }
        // A hang-up, or a stop, closes the socket with nothing written, so the client sees the
        // connection end without a response.
        if (!response.hangUp && !stopping)
        {
            const auto body = response.body.toStdString();
            const auto reply = "HTTP/1.1 " + std::to_string(response.status) +
                               " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            socket.write(reply.data(), static_cast<int>(reply.size()));
        }
        socket.close();
        // Counted after the close, hang-ups included, so answered() also counts connections that
        // got no bytes.
        ++numAnswered;
    }

    juce::StreamingSocket listener;
    std::thread acceptor;
    std::vector<std::thread> connections;
    std::atomic<bool> stopping{false};
    std::atomic<bool> holding{false};
    std::atomic<int> numAnswered{0};
    // mutable so the const accessors can lock it; it guards current and heads, while the atomics
    // are read without it.
    mutable std::mutex mutex;
    Response current;
    std::vector<juce::String> heads;
};

} // namespace mivo::test
