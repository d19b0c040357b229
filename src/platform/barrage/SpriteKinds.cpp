/*
 * Keeps the name-to-factory table behind SpriteKinds, already holding TextSprite.
 */
#include "platform/barrage/SpriteKinds.h"

#include "platform/barrage/TextSprite.h"

#include <QHash>

namespace {
QHash<QString, SpriteKinds::Factory>& factories()
{
    // Built on first use, so registration from another static initialiser still finds it ready.
    static QHash<QString, SpriteKinds::Factory> kinds{
        { QString::fromLatin1(TextSprite::kKind), [] { return std::make_unique<TextSprite>(); } },
    };
    return kinds;
}
} // namespace

void SpriteKinds::registerKind(const QString& name, Factory factory)
{
    // An empty factory is ignored, so make() never calls an empty function.
    if (factory)
        factories().insert(name, std::move(factory));
}

bool SpriteKinds::isRegistered(const QString& name) { return factories().contains(name); }

std::unique_ptr<FlyingSprite> SpriteKinds::make(const QString& name)
{
    const auto found = factories().constFind(name);
    return found == factories().constEnd() ? nullptr : (*found)();
}
