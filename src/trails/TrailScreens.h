#pragma once

// Registers the factories of the star-trail screens that other areas open: a trail's detail, a
// star's itinerary and the list of all trails.
void registerTrailScreens();
