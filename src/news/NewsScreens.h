#pragma once

// Makes the news screens that other areas open by class name known to the shell.
void registerNewsScreens();
