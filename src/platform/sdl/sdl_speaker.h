// The window host's speaker: the audio device playing the square wave that the tone renderer
// makes of the program's tone changes. Without a sound device the program runs silent, and the
// host says so in one line.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <memory>

#include "platform/sdl/tone_renderer.h"

class SdlSpeaker {
  public:
    SdlSpeaker() = default;
    ~SdlSpeaker() { close(); }
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void open();
    void close();

    // The tone becomes hz (0 = silent) at program time timeUs.
    void tone(uint64_t timeUs, int hz);
    // The host's own warning (a failed screen print): 512 Hz for 250 ms over the program's tone.
    void warn(uint64_t timeUs);

  private:
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<sdl_detail::ToneRenderer> tones_;
};
