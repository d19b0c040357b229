#pragma once

// Registers the factories of the live room screens that other areas open: a live room.
void registerLiveScreens();
