#pragma once

#include "platform/ui/Screen.h"

// Gives the program a screen of another size for as long as it lives, and puts back the size it
// found when it goes: a member of a test fixture, so the next test gets the usual screen even
// when an assertion ends this one early.
class ScreenSize
{
public:
    ScreenSize(double width, double height)
        : m_width(Screen::width())
        , m_height(Screen::height())
    {
        Screen::setSize(width, height);
    }
    ~ScreenSize() { Screen::setSize(m_width, m_height); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    double m_width;
    double m_height;
};
