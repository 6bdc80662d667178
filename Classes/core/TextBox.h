#pragma once
// The edit boxes the screens make in code (the course's player name; the home's recruit code, new
// name and signature, gift code): white text and placeholder, the font "Arial-BoldMT", the done key,
// named for the rig and the desktop host.

#include <string>

#include "engine/EditBox.h"
#include "engine/Scale9Sprite.h"

// A box of that size on the background, taking at most maxLength characters.
stage::EditBox* makeTextBox(const std::string& name, stage::Scale9Sprite* background, const stage::Size& size,
                            int maxLength, float fontSize);
