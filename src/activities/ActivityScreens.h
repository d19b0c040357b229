#pragma once

// Registers the factories of the activity screens that other areas open: an activity's detail.
void registerActivityScreens();
