#pragma once

#include "platform/ui/widgets/Button.h"

#include <functional>

// The left bar button of a pushed screen: the "navbar_back.png" arrow drawn in its own colours,
// on the left of a bar-sized touch area, running the screen's back action on a tap.
class BackBarButton : public Button
{
    Q_OBJECT
public:
    explicit BackBarButton(std::function<void()> action, QWidget* parent = nullptr);

    static constexpr double kWidth = 44;
    static constexpr double kHeight = 44;
};
