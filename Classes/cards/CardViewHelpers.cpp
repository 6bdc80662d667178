/*
 * Reads the stored screen type for the tall layout's vertical shift and plays the button sound.
 */
#include "cards/CardViewHelpers.h"

#include "engine/SoundEngine.h"
#include "engine/UserDefault.h"

float tallLayoutOffset() {
  return stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE") == 5 ? 176.0f : 0.0f;
}

void clickSound() {
  stage::SoundEngine::getInstance()->playEffect("ui_button.mp3");
}
