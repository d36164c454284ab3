#pragma once

// The sizes the boxes are drawn in, and the units the window's layout is
// given in: twips (1/20 point, 15 to a pixel at 96 dpi) and points. The
// window's control table reads them from here, as the boxes do.

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTwipsPerPoint = 20;

inline constexpr int kBoxFontPoints = 12; // bold
// A result too long for its box is drawn smaller, down to this size, at
// which digits still read well; beyond it the box shows where digits are
// left out.
inline constexpr int kResultFloorPoints = 8;

// Device-independent pixels; Qt's high-DPI scaling takes it from there.
constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr int pointsToPixels(int points)
{
    return twipsToPixels(points * kTwipsPerPoint);
}
