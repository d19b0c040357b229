#pragma once

// Registers the factories of the activity screens that other areas open: an activity's detail,
// its apply form and the user's order of it.
void registerActivityScreens();
