#pragma once

#include <QString>
#include <functional>

// One choice of an AlertController: its title, its style and what a tap on it does.
struct AlertAction
{
    enum class Style { Default, Cancel, Destructive };

    QString title;
    Style style = Style::Default;
    std::function<void()> handler;

    static AlertAction actionWithTitle(const QString& title, Style style, std::function<void()> handler = {})
    {
        return AlertAction{ title, style, std::move(handler) };
    }
};
