#include "platform/host/host.h"

#include <cstdlib>

namespace {
Host* currentHost = nullptr;
QuitHandler currentQuitHandler = nullptr;
}  // namespace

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
