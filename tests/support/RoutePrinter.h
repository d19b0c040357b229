/*
 * GoogleTest finds PrintTo for a Route by argument-dependent lookup and uses it whenever an
 * assertion shows a Route.
 */
#pragma once

#include <ostream>

#include "core/navigation/Route.h"

// How a test failure shows a route: every field, the address in full.
inline void PrintTo(const Route& route, std::ostream* out)
{
    *out << "Route(" << destinationName(route.destination).toStdString() << ", \"" << route.id.toStdString() << '"';
    // Each extra is printed only when it is set, so a plain route prints only its destination, its
    // id and whether it is pushed or presented.
    if (!route.extras.title.isEmpty())
        *out << ", title \"" << route.extras.title.toStdString() << '"';
    if (!route.extras.starName.isEmpty() || !route.extras.starHeadURL.isEmpty())
        *out << ", star \"" << route.extras.starName.toStdString() << "\" \"" << route.extras.starHeadURL.toStdString() << '"';
    if (route.extras.isSeachIn)
        *out << ", from search";
    if (route.extras.searchType)
        *out << ", list " << *route.extras.searchType;
    // Records print only their type name, not their content.
    if (route.extras.records.isValid())
        *out << ", records " << route.extras.records.typeName();
    if (route.extras.resourceType != 0)
        *out << ", resource type " << route.extras.resourceType;
    if (route.extras.position != 0)
        *out << ", position " << route.extras.position;
    *out << (route.isPresented() ? ", presented)" : ", pushed)");
}
