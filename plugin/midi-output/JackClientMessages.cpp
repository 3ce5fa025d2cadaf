#include "plugin/midi-output/JackClientMessages.h"

#include <dlfcn.h>

#include <initializer_list>

namespace
{
void ignoreMessage(const char*) {}
} // namespace

void silenceJackClientMessages()
{
    // JUCE opens the same library by this name, so the handlers set here are the ones it uses.
    void* library = dlopen("libjack.so.0", RTLD_LAZY | RTLD_GLOBAL);
    if (library == nullptr)
        return;

    using SetHandler = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (auto* set = reinterpret_cast<SetHandler>(dlsym(library, name)))
            set(ignoreMessage);
    // The library stays loaded: JUCE keeps using it for the life of the process.
}
