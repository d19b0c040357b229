// The server's own pictures: a diagonal gradient whose colours follow from the picture's kind
// and seed, at any requested size up to kMaxSide. Faces and badges (users, stars, tasks,
// channels, tags) and the launch advertisement carry their label across them in a CJK font;
// photographs (covers, banners, trail and post pictures) carry none, since the screens print
// their titles beside them and lay their own marks over them.
// Recently drawn pictures are kept, so lists that show the same faces again cost nothing.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QSize>
#include <QString>

class PictureGenerator
{
public:
    static constexpr int kMaxSide = 2000;
    static constexpr int kDefaultSide = 300;

    PictureGenerator();

    // PNG bytes of the picture; a width or height of 0 or less takes the default, larger than
    // kMaxSide is clamped.
    QByteArray png(const QString& kind, const QString& seed, const QString& label, int width, int height);

    static QSize clampedSize(int width, int height);

private:
    QString fontFamily();

    QCache<QString, QByteArray> m_cache;
    QString m_fontFamily;
    bool m_fontLoaded = false;
};
