#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

// The phone's photo album, where a screen saves a picture for the user. Saving answers on a later
// turn of the run loop, never inside saveImage(): with an empty error when the picture is in the
// album, else with what went wrong (the user refused the album, the picture could not be written).
class PhotoAlbum : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QString& error)>;

    static PhotoAlbum* shared();
    static void install(PhotoAlbum* service);

    virtual void saveImage(const QImage& image, Completion completion) = 0;

protected:
    using QObject::QObject;
};
