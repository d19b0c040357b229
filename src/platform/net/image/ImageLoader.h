#pragma once

#include "platform/net/image/ImageFit.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QObject;

// Puts remote pictures into views without knowing the views: a target object and a slot name
// ("image", "backgroundImage.normal", ...) say where the picture goes, and `apply` puts it there.
// Image views and buttons wrap this in their own setImageWithURL-style calls.
//
// load(target, slot, url, placeholder, apply, completion):
//  - When the picture is in the memory cache, apply(picture) runs at once, inside load(), so a
//    reused table row shows a cached picture without a flicker of the placeholder.
//  - Otherwise apply(placeholder) runs at once, inside load(), even when the placeholder is null:
//    a reused row must not keep showing the picture of its earlier record while the new one
//    loads. The picture is then looked up on disk, then downloaded; on arrival apply(picture).
//  - On failure (address not http/https, HTTP status outside 2xx, a network error, bytes that are
//    no picture) the placeholder stays and the completion gets the error.
//  - The completion, when given, runs once after load() has returned: (picture, whether it came
//    from a cache, "") on success, (null, false, error) on failure.
//  - A newer load (or cancel) for the same target and slot replaces the older one: the older
//    request ends silently, neither its apply nor its completion runs. Other slots of the same
//    target are independent.
//  - `shownSize` (points, optional): the size the target shows the picture at, when it only shows
//    it there (never larger, never handed on): the picture is decoded to no more pixels than
//    cover that size on the screen (ImageDownloader), or, with `fit` Stretch for a target that
//    stretches the picture over that size, to exactly its pixels; apply and the completion get that.
//  - A target in view (a view shown and not scrolled out of sight) has its picture fetched and
//    decoded before those of targets that are not (ImageDownloader).
//  - Once the target is destroyed, nothing runs for it. apply therefore only ever runs while the
//    target lives and may hold it by a plain pointer.
// Everything here runs on the main thread; only the decoding of a picture runs elsewhere
// (ImageDownloader), and what it gives comes back to the main thread before apply sees it.
class ImageLoader
{
public:
    using Apply = std::function<void(const QImage& image)>;
    using Completion = std::function<void(const QImage& image, bool fromCache, const QString& error)>;

    static void load(QObject* target, const QString& slot, const QUrl& url, const QImage& placeholder, Apply apply, Completion completion = {},
        const QSizeF& shownSize = {}, ImageFit fit = ImageFit::Cover);
    // Drops the target's pending request for the slot; what the slot shows stays as it is.
    static void cancel(QObject* target, const QString& slot);
    // Whether a request for the slot is still waiting for its picture.
    static bool isLoading(QObject* target, const QString& slot);

    // A plain label as a target (slot "image"): the picture is set as its pixmap.
    static void setImageWithURL(QLabel* label, const QUrl& url, const QImage& placeholder, Completion completion = {});
};
