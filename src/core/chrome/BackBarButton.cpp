#include "core/chrome/BackBarButton.h"

#include "platform/ui/images/ImageLibrary.h"

BackBarButton::BackBarButton(std::function<void()> action, QWidget* parent)
    : Button(QRectF(0, 0, kWidth, kHeight), parent)
{
    setObjectName(QStringLiteral("backBarButton"));
    setImage(ImageLibrary::named(QStringLiteral("navbar_back.png")));
    // The arrow sits where the bar's own back arrow would, the rest of the width is touch area.
    setContentHorizontalAlignment(ContentAlignment::Left);
    if (action)
        onTouchUpInside([action = std::move(action)](Button*) { action(); });
}
