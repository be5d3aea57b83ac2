/*
 * Watches the fighter and the level director by comparing their values with those kept from the
 * previous frame. A rise or a change becomes a floating text, the start of a slide starts the
 * ghost trail, and the stun state switches the blinking word. Kept values are overwritten after
 * the comparisons, so one change is announced once.
 */
#include "frontend/FighterCallouts.h"

#include <cmath>

#include "combat/PlayerFighter.h"
#include "platform/drawing/Camera.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

// The trail and the stun word read layout_, not the parameter, which has already been moved from.
// This relies on layout_ being declared before them. The camera is held by reference and must
// outlive this component.
FighterCallouts::FighterCallouts(FighterCalloutsLayout layout, const platform::Camera& camera)
    : layout_(std::move(layout)), camera_(camera), trail_(layout_.trail), stunned_(layout_.stunnedText) {}

// Replaces the first "{n}" with the number; a format without it, such as a weapon's name, ignores
// n. The text appears at x_, so update() sets that first.
void FighterCallouts::callout(const std::string& format, int n, const FloatingTextLook& look) {
  std::string text = format;
  if (const auto at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
  scene()
      .createObject("FloatingText")
      .addComponent<FloatingText>(text, platform::Vec2{x_, layout_.calloutHeight}, look, &camera_)
      .drawOrder = drawOrder + 1;
  ++made_;
}

void FighterCallouts::update() {
  const float dt = static_cast<float>(time().deltaTime());
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (fighter != nullptr) {
    x_ = fighter->currentX();
    // The kind doubles as the index into weaponTexts, hence the range check before the lookup.
    const int weapon = static_cast<int>(fighter->carried);
    // A restart gives back health and takes the multiplier down: nothing was picked up.
    const bool restarted = fighter->damageTaken < damageTaken_;
    // The first sighting just records values, since there is nothing to compare with. If
    // damageTaken falls from 40 to 0 while health refills, no "+40 HP" appears.
    if (seen_ && !restarted) {
      if (fighter->health > health_) callout(layout_.healthText, fighter->health - health_, layout_.pickUp);
      if (fighter->charges > charges_)
        callout(layout_.chargeText, fighter->charges - charges_, layout_.pickUp);
      if (weapon != weapon_ && weapon > 0 && weapon < static_cast<int>(layout_.weaponTexts.size()))
        callout(layout_.weaponTexts[static_cast<std::size_t>(weapon)], 0, layout_.pickUp);
    }
    if (fighter->sliding && !sliding_) {
      // The sign gives the direction: from 100 to 40 the distance is -60, so the trail starts at
      // 40, marked leftward, with length 60.
      const float distance = fighter->slideTo.x - fighter->slideFrom.x;
      trail_.start({fighter->slideTo.x, 0}, distance < 0, std::abs(distance));
    }
    sliding_ = fighter->sliding;
    health_ = fighter->health;
    charges_ = fighter->charges;
    damageTaken_ = fighter->damageTaken;
    weapon_ = weapon;
    if (fighter->isStunned()) {
      stunned_.show();
    } else {
      stunned_.hide();
    }
  }
  if (director != nullptr) {
    if (seen_ && director->multiplierLevel > multiplier_)
      callout(layout_.multiplierText, director->multiplierLevel, layout_.multiplier);
    // Recorded on a fall too, so climbing back to a lost level is announced again.
    multiplier_ = director->multiplierLevel;
  }
  seen_ = fighter != nullptr || director != nullptr;
  stunned_.advance(dt);
  trail_.advance(dt);
}

void FighterCallouts::draw(platform::DrawList& list) const {
  for (const Ghost& ghost : trail_.ghosts()) {
    const platform::Color white = platform::withAlpha({255, 255, 255, 255}, ghost.alpha());
    // The fighter's outline at 0.7 of its size: body and head.
    const float w = layout_.ghostWidth * 0.7f, h = layout_.ghostHeight * 0.7f;
    // With the default outline of 70 by 190, w is 49 and h is 133, which puts the head's centre
    // about 120 above the floor.
    camera_.fillRect(list, {ghost.position.x, h * 0.42f}, {w * 0.6f, h * 0.84f}, white);
    camera_.circle(list, {ghost.position.x, h * 0.9f}, w * 0.22f, white);
  }
  if (stunned_.shown()) {
    // The camera converts the position, while the text size is passed on as it is.
    const platform::Vec2 at = camera_.worldToScreen({x_, layout_.stunnedHeight});
    list.add(platform::TextCommand{stunned_.text(), at.x, at.y, layout_.stunnedSize, stunned_.color(),
                                   platform::TextAlign::Center});
  }
}

}  // namespace dojo::frontend
