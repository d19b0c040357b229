#pragma once

// Registers the factories of the account screens that other areas open: the login screen.
void registerAccountScreens();
