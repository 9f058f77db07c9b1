#include "platform/sdl/sdl_speaker.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/alsa_quiet.h"

namespace {
constexpr int kAmplitude = 6000;   // about a fifth of full scale: audible, not loud
constexpr int kToneMarginMs = 30;  // how far ahead of the device a tone change is placed

void audioCallback(void* userdata, Uint8* stream, int len) {
    static_cast<sdl_detail::ToneRenderer*>(userdata)->render(reinterpret_cast<int16_t*>(stream),
                                                             static_cast<std::size_t>(len) / 2);
}
}  // namespace

void SdlSpeaker::open() {
    if (device_ != 0) return;
    const AlsaMessagesQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "HANVELO: no sound (%s); running without it\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // 10 ms: well inside the margin, and a whole number of milliseconds, so that SDL's disk
    // driver (used to record the sound in tests) plays at the true rate.
    want.samples = 480;
    want.callback = audioCallback;
    // The tone renderer exists before the device calls back; SDL converts to what the device
    // plays, so the rate and the buffer stay as asked.
    auto speaker = std::make_unique<sdl_detail::ToneRenderer>(want.freq, kAmplitude, kToneMarginMs);
    want.userdata = speaker.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "HANVELO: no sound (%s); running without it\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    tones_ = std::move(speaker);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    tones_.reset();
}

void SdlSpeaker::tone(uint64_t timeUs, int hz) {
    if (tones_) tones_->schedule(timeUs, std::max(hz, 0));
}

void SdlSpeaker::warn(uint64_t timeUs) {
    if (tones_) tones_->overlay(timeUs, 250, 512);
}
