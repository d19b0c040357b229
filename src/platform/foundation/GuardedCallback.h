#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

// A callback that runs only while `guard` lives: once the object is gone, calling it does
// nothing. Screens hand these to views, timers and animations that may outlive them.
template<typename Callback>
auto guardedCallback(QObject* guard, Callback callback)
{
    return [guard = QPointer<QObject>(guard), callback = std::move(callback)](auto&&... args) {
        if (guard)
            callback(std::forward<decltype(args)>(args)...);
    };
}
