// A content area on a phone-sized screen with a barrage canvas placed in it, on manual time, and
// sprite kinds of known sizes for the canvas tests.
#pragma once

#include "../ui/widgets/TouchScreen.h"

#include "platform/barrage/BarrageCanvas.h"
#include "platform/barrage/FlyingSprite.h"
#include "platform/barrage/SpriteImageSource.h"
#include "platform/barrage/SpriteKinds.h"
#include "platform/barrage/TextSprite.h"
#include "platform/ui/widgets/ImageView.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

// A block of a fixed size, so that positions and moments come out as round numbers.
class BlockSprite : public FlyingSprite
{
public:
    static constexpr const char* kKind = "BlockSprite";
    static constexpr qreal kWidth = 100;
    static constexpr qreal kHeight = 20;

protected:
    View* buildView() override
    {
        auto* view = new View;
        view->setBackgroundColor(Qt::darkCyan);
        return view;
    }
    QSizeF spriteSize() override { return QSizeF(kWidth, kHeight); }
};

// A text on a pill with a round head picture at its left end, loaded by address.
class HeadSprite : public TextSprite, public SpriteImageSource
{
public:
    static constexpr const char* kKind = "HeadSprite";

    ImageView* head = nullptr;

protected:
    View* buildView() override
    {
        View* pill = TextSprite::buildView();
        head = new ImageView(QRectF(0, 0, 27, 27), pill);
        head->setCornerRadius(13.5);
        head->setClipsToBounds(true);
        loadImageInto(head, imageAddress());
        return pill;
    }
};

inline SpriteDescriptor descriptorOf(const char* kind, int tracks = 1, float speed = 80, SpriteDirection direction = SpriteDirection::RightToLeft)
{
    SpriteDescriptor descriptor;
    descriptor.kind = QString::fromLatin1(kind);
    descriptor.trackCount = tracks;
    descriptor.speed = speed;
    descriptor.direction = direction;
    descriptor.text = QStringLiteral("加油");
    descriptor.backgroundColor = QColor(200, 120, 40);
    return descriptor;
}

class BarrageFixture : public ::testing::Test
{
protected:
    static constexpr qreal kAreaWidth = 375;
    static constexpr qreal kAreaHeight = 600;

    BarrageFixture()
    {
        SpriteKinds::registerKind<BlockSprite>(QString::fromLatin1(BlockSprite::kKind));
        SpriteKinds::registerKind<HeadSprite>(QString::fromLatin1(HeadSprite::kKind));
        area = new View(QRectF(0, 0, kAreaWidth, kAreaHeight), screen.root.get());
        area->show();
        area->addSubview(canvas.view());
    }

    QList<qreal> tops()
    {
        QList<qreal> result;
        for (FlyingSprite* sprite : canvas.sprites())
            result.append(sprite->frame().top());
        return result;
    }
    FlyingSprite* only()
    {
        const QList<FlyingSprite*> flying = canvas.sprites();
        return flying.size() == 1 ? flying.first() : nullptr;
    }

    ManualClock clock;
    TouchScreen screen;
    View* area = nullptr;
    BarrageCanvas canvas;
};
