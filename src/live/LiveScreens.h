#pragma once

// Registers the factories of the live room screens that other areas open: a live room and the list of rooms.
void registerLiveScreens();
