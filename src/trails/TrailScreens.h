#pragma once

// Makes the star-trail screens that other areas open by class name known to the shell.
void registerTrailScreens();
