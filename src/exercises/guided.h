// The guided tracing exercise, and the navigation rule inside a lesson that every exercise uses.
#pragma once

void runGuidedTracing();
void stepCharacter(bool forward);
