#pragma once

// Registers the factories of the news screens that other areas open: a news item.
void registerNewsScreens();
