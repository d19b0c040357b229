#pragma once

#include <optional>

// The version of the phone system the application runs on, read as a number ("9.3" is 9.3).
// Some screens choose between two generations of the system by it. Here it is a setting:
// MIRELO_SYSTEM_VERSION, 9.3 when unset or not a number; tests pin it.
class SystemVersion
{
public:
    static double current();
    // Pins the version for tests; nullopt returns to the setting.
    static void pinForTesting(std::optional<double> version);

    static constexpr double kDefault = 9.3;
};
