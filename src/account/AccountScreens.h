#pragma once

// Makes the account screens that other areas open by class name known to the shell.
void registerAccountScreens();
