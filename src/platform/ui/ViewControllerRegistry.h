#pragma once

#include <QString>
#include <functional>

class ViewController;

// Screens made by class name. The shell opens screens of feature areas it does not link against
// (tab roots, push and advertisement targets, the login screen); each area registers its screens
// at start-up, and the shell creates them by name and sets their inputs as properties.
class ViewControllerRegistry
{
public:
    using Factory = std::function<ViewController*()>;

    static void registerClass(const QString& className, Factory factory);
    static bool isRegistered(const QString& className);
    // A new screen of the class, or null (with a log line) for a class nobody registered.
    static ViewController* create(const QString& className);
};
