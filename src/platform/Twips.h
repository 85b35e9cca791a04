#pragma once
// Window layouts are given in twips: 15 twips to a pixel at 96 dots per inch.

#include <QRect>

namespace platform {

constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) { return twips / kTwipsPerPixel; }

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

} // namespace platform
