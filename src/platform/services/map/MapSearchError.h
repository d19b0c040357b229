#pragma once

// The error codes the map service's searches report with their results.
enum class MapSearchError : int {
    NoError = 0,
    // The keyword or a place names more than one thing.
    AmbiguousKeyword = 1,
    // The start or the end of a route lies on more than one road.
    AmbiguousRouteAddress = 2,
    ResultNotFound = 3,
    NetworkError = 4,
    // The access key was refused or the service was not started.
    PermissionUnfinished = 5,
};
