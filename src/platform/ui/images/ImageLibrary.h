#pragma once

#include "platform/ui/images/Drawing.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The application's own pictures, looked up by the file names the screens use
// ("navbar_back.png"). They live in the resources under :/images/. A name may come with or
// without its extension; a ".png" name is also found as an SVG drawing of the same base name,
// and as a double-resolution "@2x" file. SVG drawings are rendered at their own size in points
// (or at the size asked for) and at the screen's pixel density. A name that matches nothing
// gives a null picture and one warning in the log, never a failure.
//
// Pictures made for one screen size carry the size in their names ("MireloGuide_01_375x667.png",
// or a bare "750x1334" for the launch image). Where no file of that exact name exists, the one
// scalable drawing of the name without the size ("MireloGuide_01.svg"; "LaunchImage.svg" for a
// bare size) serves every size: it is rendered at the size the name gives (in points), covering it
// without distortion, centred, whatever does not fit cut off.
class ImageLibrary
{
public:
    static QPixmap named(const QString& name);
    // At a given size in points: SVG drawings are rendered at it, bitmaps are scaled to it.
    static QPixmap named(const QString& name, const QSizeF& size);
    static QImage imageNamed(const QString& name);
    // The scalable drawing a name resolves to, to be painted where it shows instead of held as
    // pixels (a sized name's drawing covers the size the name gives), or a null drawing when the
    // name resolves to no SVG drawing.
    static Drawing drawingNamed(const QString& name);
    static bool exists(const QString& name);
    // The resource file a name resolves to, or an empty text.
    static QString resolvedPath(const QString& name);
    static void clearCache();
    // The names asked for so far that no picture answers, in the order first asked: each is a
    // picture still to be drawn (the log names it once too).
    static QStringList missingNames();

    static constexpr const char* kLaunchImage = "LaunchImage";

    static constexpr const char* kRoot = ":/images/";
};
