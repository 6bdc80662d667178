#pragma once
// Small steps every screen folder takes: the button click, the layout height, bound nodes that may
// be missing (a scene file without the name leaves the member empty), number texts, the shared
// waiting overlay, and the fill of a bar.

#include <string>

#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class GameCard;

// The click every button plays first ("ui_button.mp3").
void playButtonSound();

// The tall layout: the stored "SCREEN_TYPE" is 5.
bool isTallLayout();
// 176 on the tall layout, else 0: what the screens move their content by.
float tallLayoutOffset();

template <typename T>
void setShown(const stage::RefPtr<T>& node, bool shown) {
  if (node) node->setVisible(shown);
}

inline void setUsable(const stage::RefPtr<stage::MenuItem>& item, bool enabled) {
  if (item) item->setEnabled(enabled);
}

// The label shows the text, when the scene file had it.
inline void setLabelText(const stage::RefPtr<stage::LabelTTF>& label, const std::string& text) {
  if (label) label->setString(text);
}

// The label child of that tag shows the text, when the parent has one.
void setTaggedText(stage::Node* parent, int tag, const std::string& text);

// "a/b", or "a / b" with the spaced separator.
inline std::string pairText(int a, int b, const char* separator = "/") {
  return std::to_string(a) + separator + std::to_string(b);
}

// The shared card-detail popup, made visible, shows the card.
void showInCardDetail(GameCard* card);

// The shared waiting overlay shown (it takes every touch) or hidden; nothing before it exists.
void showWaitingOverlay(bool on);

// A sprite of the image file that a table or a reply names (a card's head, an SP icon, a boss); null
// when the name is empty, and the caller leaves its node out and goes on. `what` says whose picture
// it is ("card 101's head"): a missing one is logged once per game session.
stage::Sprite* namedPicture(const std::string& image, const std::string& what);
// A new sprite of the texture a picture shows (a card's picture taken into an effect); null, logged
// as above, when it shows none.
stage::Sprite* copyOfPicture(const stage::Sprite* picture, const std::string& what);
// The log line of a missing picture, once per `what` in a game session.
void logMissingPicture(const std::string& what);
// The `what` of a card's part: "card 101's picture".
inline std::string cardPart(int cardId, const char* part) {
  return "card " + std::to_string(cardId) + "'s " + part;
}

// The sprite shows the image file of that name if there is one, else the sprite frame of that name;
// nothing changes when there is neither.
void showPicture(stage::Sprite* sprite, const std::string& image);

// A bar of the sprite that fills from the left as its percentage grows.
stage::ProgressTimer* leftFillingBar(stage::Sprite* sprite);

// How full a bar of value out of total is, in percent: 0 for a total of 0 or less, else held to
// 0..100.
double barPercent(int value, int total);
