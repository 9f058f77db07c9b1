// Screen objects that save the pixels they cover when shown and put them back when hidden, so
// the screen beneath is restored exactly without being redrawn; and the Panel, the 21 x 21
// bevelled box with its raised and pressed looks and its press-and-release click test.
#pragma once

#include <cstdint>
#include <vector>

class ScreenRegion {
  public:
    ScreenRegion(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    virtual ~ScreenRegion() = default;
    ScreenRegion(const ScreenRegion&) = delete;
    ScreenRegion& operator=(const ScreenRegion&) = delete;

    virtual void show();  // saves the background
    virtual void hide();  // puts it back, when visible
    virtual void moveTo(int16_t x, int16_t y);
    bool isMouseOver() const;

    int16_t x1, y1, x2, y2;  // both corners inclusive
    uint32_t saveSize;
    std::vector<uint8_t> saveBuffer;
    uint8_t visible = 0;

  protected:
    void saveBackground();     // getimage of the rectangle into saveBuffer
    void restoreBackground();  // putimage of saveBuffer at x1, y1
};

class Panel : public ScreenRegion {
  public:
    Panel();
    void show() override;
    void drawRaised();
    void drawPressed();
    bool isClicked();
};
