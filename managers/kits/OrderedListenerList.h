#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A list of non-owning listener pointers that calls them in the order they were added.
// (JUCE 7's ListenerList calls the most recent first.) A listener may add or remove
// listeners while it is being called: one removed before its turn is not called, none is
// skipped or called twice because of a removal, and one added is first called by the next
// notification. Not thread-safe: all calls come from one thread at a time.
template <typename Listener>
class OrderedListenerList
{
public:
    OrderedListenerList() = default;
    OrderedListenerList(const OrderedListenerList&) = delete;
    OrderedListenerList& operator=(const OrderedListenerList&) = delete;

    void add(Listener* listener)
    {
        if (listener != nullptr && !contains(listener))
            listeners.push_back(listener);
    }

    void remove(Listener* listener)
    {
        const auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found == listeners.end())
            return;

        const auto index = static_cast<std::size_t>(found - listeners.begin());
        listeners.erase(found);
        for (auto* pass = activePasses; pass != nullptr; pass = pass->outer)
        {
            if (index < pass->next)
                --pass->next;
            if (index < pass->end)
                --pass->end;
        }
    }

    bool contains(Listener* listener) const
    {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }

    std::size_t size() const { return listeners.size(); }

    template <typename Callback>
    void call(Callback&& callback)
    {
        Pass pass{*this};
        while (pass.next < pass.end)
            callback(*listeners[pass.next++]);
    }

private:
    // One notification in progress; notifications may nest when a listener causes another.
    struct Pass
    {
        explicit Pass(OrderedListenerList& l)
            : list(l)
            , end(l.listeners.size())
            , outer(l.activePasses)
        {
            list.activePasses = this;
        }
        ~Pass() { list.activePasses = outer; }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        OrderedListenerList& list;
        std::size_t next = 0;
        std::size_t end;
        Pass* outer;
    };

    std::vector<Listener*> listeners;
    Pass* activePasses = nullptr;
};
