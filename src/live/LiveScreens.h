#pragma once

// Makes the live room screens that other areas open by class name known to the shell.
void registerLiveScreens();
