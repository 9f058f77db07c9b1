// While one of these lives, the ALSA library prints none of its error messages: opening the
// sound device on a machine without one would otherwise fill the terminal with a page of them.
// The host says itself, in one line, that the program runs without sound. The library is only
// looked up, not required: without it there is nothing to silence.
#pragma once

class AlsaMessagesQuiet {
  public:
    AlsaMessagesQuiet();
    ~AlsaMessagesQuiet();
    AlsaMessagesQuiet(const AlsaMessagesQuiet&) = delete;
    AlsaMessagesQuiet& operator=(const AlsaMessagesQuiet&) = delete;

  private:
    void* library_ = nullptr;
};
