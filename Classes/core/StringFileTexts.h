#pragma once
// Keys of "string.json" that screens read themselves (the quest screens, the settings, the exchange
// shop, the friend search). The file is an array of objects; such a screen walks the whole array and
// takes the key from every element, so a label set this way ends with the last element's text and a
// hint made this way is shown once per element.

#include <string>
#include <vector>

namespace stage {
class Node;
}

// The key's text of every element of "string.json", in order (the empty text for an element without
// it); none when the file is missing or broken.
std::vector<std::string> stringFileTexts(const std::string& key);
// The last of them (the empty text for none): what a label set element by element ends with.
std::string lastStringFileText(const std::string& key);
// One hint per element with the key's text (GameManager::addhint with the layer and mode; by default
// on the current view).
void hintEachStringFileText(const std::string& key, stage::Node* layer = nullptr, int mode = 0);
