#pragma once

#include <QString>

#include <functional>
#include <memory>

class FlyingSprite;

// The sprite kinds a barrage canvas can make, by name: a descriptor names its kind and the
// canvas asks here for a new sprite of it. "TextSprite" is always known; an area registers its
// own kinds before it feeds a canvas.
//
//     SpriteKinds::registerKind<CommentSprite>(QStringLiteral("CommentSprite"));
class SpriteKinds
{
public:
    using Factory = std::function<std::unique_ptr<FlyingSprite>()>;

    // Registers (or replaces) the factory of a kind.
    static void registerKind(const QString& name, Factory factory);
    template<typename Sprite>
    static void registerKind(const QString& name)
    {
        registerKind(name, [] { return std::make_unique<Sprite>(); });
    }
    static bool isRegistered(const QString& name);
    // A new sprite of the kind, or null for a kind nobody registered.
    static std::unique_ptr<FlyingSprite> make(const QString& name);
};
