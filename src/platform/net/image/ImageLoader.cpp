#include "platform/net/image/ImageLoader.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

namespace {

// Which request is the newest for each target and slot. A request is known by its generation;
// a callback whose generation is no longer the slot's has been replaced and does nothing.
class Bindings
{
public:
    static Bindings& instance()
    {
        static Bindings bindings;
        return bindings;
    }

    ImageDownloader* downloader()
    {
        if (!m_downloader)
            m_downloader = ImageDownloader::shared();
        return m_downloader;
    }

    // Replaces the slot's request, if any, by a new one and returns the new one's generation.
    quint64 bind(QObject* target, const QString& slot)
    {
        unbind(target, slot);
        watch(target);
        const quint64 generation = ++m_lastGeneration;
        m_bindings[target].insert(slot, Binding{ generation, 0 });
        return generation;
    }

    void setTicket(QObject* target, const QString& slot, quint64 generation, ImageDownloader::Ticket ticket)
    {
        if (Binding* binding = find(target, slot, generation))
            binding->ticket = ticket;
        else if (m_downloader)
            m_downloader->cancel(ticket); // replaced while it was being started
    }

    bool isCurrent(QObject* target, const QString& slot, quint64 generation) { return find(target, slot, generation) != nullptr; }

    bool isLoading(QObject* target, const QString& slot) const
    {
        const auto bySlot = m_bindings.constFind(target);
        return bySlot != m_bindings.constEnd() && bySlot->value(slot).ticket != 0;
    }

    // The request has run its course: forget it without cancelling anything.
    void release(QObject* target, const QString& slot, quint64 generation)
    {
        if (find(target, slot, generation))
            m_bindings[target].remove(slot);
    }

    void unbind(QObject* target, const QString& slot)
    {
        const auto bySlot = m_bindings.find(target);
        if (bySlot == m_bindings.end())
            return;
        cancelTicket(bySlot->take(slot).ticket);
    }

private:
    struct Binding
    {
        quint64 generation = 0;
        ImageDownloader::Ticket ticket = 0; // 0 while no download runs
    };

    Binding* find(QObject* target, const QString& slot, quint64 generation)
    {
        const auto bySlot = m_bindings.find(target);
        if (bySlot == m_bindings.end())
            return nullptr;
        const auto binding = bySlot->find(slot);
        return binding != bySlot->end() && binding->generation == generation ? &binding.value() : nullptr;
    }

    void watch(QObject* target)
    {
        if (m_watched.contains(target))
            return;
        m_watched.insert(target);
        // The pointer serves only as a key here: the object is already being destroyed.
        QObject::connect(target, &QObject::destroyed, downloader(), [this, target] { forget(target); });
    }

    void forget(QObject* target)
    {
        m_watched.remove(target);
        const QHash<QString, Binding> bySlot = m_bindings.take(target);
        for (const Binding& binding : bySlot)
            cancelTicket(binding.ticket);
    }

    void cancelTicket(ImageDownloader::Ticket ticket)
    {
        if (ticket != 0 && m_downloader)
            m_downloader->cancel(ticket);
    }

    QPointer<ImageDownloader> m_downloader;
    QHash<QObject*, QHash<QString, Binding>> m_bindings;
    QSet<QObject*> m_watched;
    quint64 m_lastGeneration = 0;
};

// The pixels a size in points takes on the screen; empty for no size.
QSize pixelsOnScreen(const QSizeF& points)
{
    if (points.isEmpty())
        return {};
    const qreal density = qGuiApp && qGuiApp->devicePixelRatio() > 0 ? qGuiApp->devicePixelRatio() : 1.0;
    return (points * density).toSize().expandedTo(QSize(1, 1));
}

// The picture at the size asked, or whole, from the memory cache; null when neither is there.
QImage fromMemory(const ImageCache* cache, const QUrl& url, const QSize& shownPixels, ImageFit fit)
{
    const QString key = ImageCache::keyForUrl(url);
    const QImage shown = cache->imageFromMemory(ImageCache::keyForShownSize(key, shownPixels, fit));
    return shown.isNull() ? cache->imageFromMemory(key) : shown;
}

// A view shown and not scrolled or covered out of sight; anything that is no view counts as in view.
bool inView(const QPointer<QObject>& target)
{
    const auto* widget = qobject_cast<const QWidget*>(target.data());
    if (!widget)
        return !target.isNull();
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

} // namespace

void ImageLoader::load(
    QObject* target, const QString& slot, const QUrl& url, const QImage& placeholder, Apply apply, Completion completion, const QSizeF& shownSize,
    ImageFit fit)
{
    if (!target)
        return;
    Bindings& bindings = Bindings::instance();
    const quint64 generation = bindings.bind(target, slot);
    ImageDownloader* downloader = bindings.downloader();
    const QPointer<QObject> guard(target);

    const QSize shownPixels = pixelsOnScreen(shownSize);
    const QImage cached = ImageDownloader::isFetchable(url) ? fromMemory(downloader->cache(), url, shownPixels, fit) : QImage();
    if (apply)
        apply(cached.isNull() ? placeholder : cached);
    if (!guard || !bindings.isCurrent(target, slot, generation))
        return; // apply destroyed the target or started another load of the slot

    if (!cached.isNull()) {
        // The slot stays bound until the completion has run, so a newer load still replaces it.
        QMetaObject::invokeMethod(
            downloader,
            [guard, target, slot, generation, cached, completion] {
                Bindings& bindings = Bindings::instance();
                if (!guard || !bindings.isCurrent(target, slot, generation))
                    return;
                bindings.release(target, slot, generation);
                if (completion)
                    completion(cached, true, QString());
            },
            Qt::QueuedConnection);
        return;
    }

    const ImageDownloader::Ticket ticket = downloader->downloadImage(
        url, [guard, target, slot, generation, apply = std::move(apply), completion = std::move(completion)](const ImageDownloader::Result& result) {
            Bindings& bindings = Bindings::instance();
            if (!guard || !bindings.isCurrent(target, slot, generation))
                return;
            bindings.release(target, slot, generation);
            if (result.succeeded() && apply)
                apply(result.image);
            if (completion && guard)
                completion(result.image, result.fromCache, result.error);
        },
        shownPixels, fit, [guard] { return inView(guard); });
    bindings.setTicket(target, slot, generation, ticket);
}

void ImageLoader::cancel(QObject* target, const QString& slot) { Bindings::instance().unbind(target, slot); }

bool ImageLoader::isLoading(QObject* target, const QString& slot) { return Bindings::instance().isLoading(target, slot); }

void ImageLoader::setImageWithURL(QLabel* label, const QUrl& url, const QImage& placeholder, Completion completion)
{
    load(
        label, QStringLiteral("image"), url, placeholder, [label](const QImage& image) { label->setPixmap(QPixmap::fromImage(image)); },
        std::move(completion));
}
