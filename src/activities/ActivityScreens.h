#pragma once

// Makes the activity screens that other areas open by class name known to the shell.
void registerActivityScreens();
