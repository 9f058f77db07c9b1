/*
 * Holds the current host and the quit handler for the whole program, as plain pointers that own
 * nothing.
 */
#include "platform/host/host.h"

#include <cmath>
#include <cstdlib>

#include "platform/host/wait_run.h"

namespace {
Host* currentHost = nullptr;
QuitHandler currentQuitHandler = nullptr;
}  // namespace

uint64_t Host::tickTimeMs(uint32_t ahead) {
    // At 18.2 ticks a second one tick is 54.9 ms, rounded up to 55.
    return nowMs() + static_cast<uint64_t>(std::ceil(ahead * 1000.0 / kBiosTicksPerSecond));
}

Host& host() {
    if (currentHost == nullptr) std::abort();  // the program installs a host before anything
    return *currentHost;
}

void setHost(Host* h) {
    currentHost = h;
}

void setQuitHandler(QuitHandler handler) {
    currentQuitHandler = handler;
}

QuitHandler quitHandler() {
    return currentQuitHandler;
}
