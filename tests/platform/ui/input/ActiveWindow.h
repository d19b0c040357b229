#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/input/Keyboard.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// A phone-sized window that is shown, key and active, so that focus moves as it does on screen.
class ActiveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(window.get());
    }

    void TearDown() override
    {
        window.reset();
        Keyboard::setShowsPredictionBar(false);
    }

    Keyboard* keyboard() const { return Keyboard::forWindow(window.get()); }

    std::unique_ptr<Window> window;
};
