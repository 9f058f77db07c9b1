#include "platform/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace {
// snd_lib_error_set_handler() of alsa-lib; a null handler puts its default printer back.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ignoreMessage(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler setter(void* library) {
    return library != nullptr
               ? reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"))
               : nullptr;
}
}  // namespace

// The same library file SDL loads for its ALSA driver, so both share the handler.
AlsaMessagesQuiet::AlsaMessagesQuiet() : library_(::dlopen("libasound.so.2", RTLD_NOW)) {
    if (SetErrorHandler set = setter(library_); set != nullptr) set(ignoreMessage);
}

AlsaMessagesQuiet::~AlsaMessagesQuiet() {
    if (SetErrorHandler set = setter(library_); set != nullptr) set(nullptr);
    if (library_ != nullptr) ::dlclose(library_);
}
