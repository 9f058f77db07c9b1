// The guided tracing exercise.
#pragma once

void runGuidedTracing();
