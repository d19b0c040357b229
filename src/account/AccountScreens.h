#pragma once

// Registers the factories of the account screens that other areas open: the login screen, the
// profile editor and the settings page.
void registerAccountScreens();
