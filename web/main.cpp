// Program entry of the browser build: the web page's host, then start-up, main loop and
// shutdown; at the end the page says that the program has ended (with the start-up message, if
// the program ended with one) and offers to start it again.
#include <emscripten.h>

#include "platform/cp437.h"
#include "platform/integrity.h"
#include "platform/web/web_host.h"
#include "shell/program.h"

// clang-format off
EM_JS(void, page_ended, (int code, const char* message), {
    HanveloPage.ended(code, UTF8ToString(message));
});
// clang-format on

int main(int argc, char** argv) {
    static WebHost web;  // outlives main: the page's callbacks may still arrive
    setHost(&web);
    // The page puts the module it loaded (and checked against the hash in the page) there, so
    // the program's own check sees the bytes that run.
    const int code = runProgram(argc, argv, programScreens(), runningProgramFile());
    web.closeDisplay();
    page_ended(code, cp437::toUtf8(web.consoleText()).c_str());
    return code;
}
