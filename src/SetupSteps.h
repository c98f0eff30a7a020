#pragma once

// The steps of making and ending the game object that live in files of their
// own: the window's (Window.cpp) and the assets' (AssetLoading.cpp).

#include "KWELFoot.h"

void openWindow(KWELFoot& game, sf::Vector2u desktop);
void loadAssets(KWELFoot& game);
void releaseSounds(KWELFoot& game);
