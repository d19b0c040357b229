#pragma once

#include <QString>

// How a share ended, as the service reports it once per presented sheet: a response code (200
// when the content went to a target) and the target chosen, empty when none was.
struct ShareResponse
{
    static constexpr int kSuccess = 200;
    // The user closed the sheet without choosing a target.
    static constexpr int kCancelled = 5010;
    // The sheet went away with its window before anything was chosen.
    static constexpr int kInterrupted = 5011;

    int responseCode = kCancelled;
    QString target;

    bool isSuccess() const { return responseCode == kSuccess; }
};
