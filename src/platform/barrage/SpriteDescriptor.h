#pragma once

#include <QColor>
#include <QString>

// The way a sprite crosses the canvas along its track.
enum class SpriteDirection {
    RightToLeft, // enters at the right edge, leaves at the left
    LeftToRight, // enters at the left edge, leaves at the right
};

// What a barrage canvas is told to show: the sprite kind, by the name it was registered under
// in SpriteKinds, and the parameters the sprite takes. A kind uses the parameters it knows and
// leaves the others alone.
struct SpriteDescriptor
{
    // The name of the sprite kind ("TextSprite", or a kind an area registers).
    QString kind;
    // Tracks the canvas height is divided into for this sprite; below 1 means one track.
    int trackCount = 1;
    QString text;
    // Points per second along the track; a sprite that does not move would never leave, so a
    // speed that is not above 0 drops the descriptor.
    float speed = 100.0f;
    QColor backgroundColor = Qt::transparent;
    // The address of the sprite's picture, for kinds that show one (SpriteImageSource).
    QString imageAddress;
    SpriteDirection direction = SpriteDirection::RightToLeft;
};
