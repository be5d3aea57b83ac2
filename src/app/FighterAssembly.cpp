/*
 * Puts the player's fighter together out of scene objects and components, with its numbers taken
 * from the scene data. The strike range, camera shake and pulses are built first, because the
 * fighter component is then given pointers to the last two. Animator, sounds, disc launcher and
 * displays follow, and the finished component is returned by reference while the scene keeps the
 * objects. Discs and score popups are only described here, as templates that build a copy on
 * demand.
 */
#include "app/FighterAssembly.h"

#include <string>

#include "app/BattleHud.h"
#include "app/BattleSceneData.h"
#include "combat/CameraShake.h"
#include "combat/FlyingDisc.h"
#include "combat/MoveTable.h"
#include "combat/PlayerFighter.h"
#include "combat/ScorePopup.h"
#include "combat/StrikeRange.h"
#include "combat/StrikeSounds.h"
#include "combat/UiPulses.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/MixerGroup.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Template.h"
#include "platform/ui/Image.h"
#include "synth/CombatSounds.h"

namespace dojo::app {

namespace {

// Copies the field's measures and makes one marker child for each side. The sprites of both zones
// start in the normal color.
void buildStrikeRange(platform::Object& fighter, const BattleSceneData& data) {
  auto& range = fighter.addComponent<combat::StrikeRange>();
  range.stageWidth = data.stageWidth;
  range.fieldWidth = data.fieldWidth;
  range.baseLeft = data.baseLeft;
  range.baseRight = data.baseRight;
  range.reachStep = data.reachStep;
  range.normalColor = data.normalColor;
  range.highlightColor = data.highlightColor;
  range.leftMarker = &fighter.createChild("LeftMarker");
  range.rightMarker = &fighter.createChild("RightMarker");
  combat::StageSprite zone;
  zone.color = data.normalColor;
  range.leftZoneSprites.assign(static_cast<std::size_t>(data.zoneSprites), zone);
  // The right side starts as a copy of the left, so both zones have the same number of sprites;
  // with a count of 3 there are 3 on each side.
  range.rightZoneSprites = range.leftZoneSprites;
}

// Walks the clips twice, so the idle state is added first wherever it stands in the data. For the
// order walk, jab, idle the states are added as idle, walk, jab.
void buildAnimator(combat::PlayerFighter& fighter, const FighterData& data) {
  platform::Animator& animator = fighter.animator.emplace();
  // Idle first: the animator starts in it. Its clip carries the name the weapon idles replace.
  for (const AnimationData& clip : data.animations) {
    if (clip.state != combat::moveState(combat::move::idle)) continue;
    animator.addState({clip.state, {std::string(combat::idleClipName), clip.length, clip.loop}, ""});
  }
  for (const AnimationData& clip : data.animations) {
    if (clip.state == combat::moveState(combat::move::idle)) continue;
    // Stays false unless the clip's state is one of the pick-up states. Other clips get an empty
    // next state, and so no follow-up here.
    bool obtain = false;
    for (std::string_view state : combat::obtainStates) obtain = obtain || state == clip.state;
    // A pick-up plays once and goes back to the idle of the new weapon.
    const std::string next = obtain ? std::string(combat::moveState(combat::move::idle)) : std::string();
    // Outside idle, a clip carries the name of its state.
    animator.addState({clip.state, {clip.state, clip.length, clip.loop}, next});
  }
  // Added once the states they connect are in place.
  for (const platform::AnimatorTransition& transition : data.transitions) animator.addTransition(transition);
  fighter.idleClips = data.idleClips;
}

// Makes a child object with a source of its own, routed to the effects group so that group's
// volume governs it. The source belongs to the child's component, so the reference is good only as
// long as that child.
platform::AudioSource& soundSource(platform::Object& parent, const char* name, platform::Mixer& mixer) {
  platform::AudioSource& source =
      parent.createChild(name).addComponent<platform::AudioSourceComponent>(mixer).source();
  source.setOutputGroup(platform::MixerGroup::Effects);
  return source;
}

void wireDisplays(combat::PlayerFighter& fighter, const FighterData& data, const FighterHud& hud,
                  platform::Scene& scene) {
  // Health, charges, the weapon panel and the flash are drawn by the battle view from the
  // fighter's own state; the canvas keeps the score and the miss marker.
  combat::FighterDisplays& d = fighter.displays;
  // Without a score text the list stays empty, so it never holds a null entry.
  if (hud.scoreText != nullptr) d.scoreTexts = {hud.scoreText};
  d.katanaSprite = data.katanaSprite;
  d.discSprite = data.discSprite;
  d.scytheSprite = data.scytheSprite;
  d.missMarker = hud.missMarker;
  d.shieldVisual = &fighter.object().createChild("Shield");
  // The shield exists from the start but stays hidden until something activates it.
  d.shieldVisual->setActive(false);
  d.scorePopupTemplate = platform::Template(
      "ScorePopup", [](platform::Object& popup) { popup.addComponent<combat::ScorePopup>(); });
  // A scene object of its own and not a child of the fighter, so popups do not move with the
  // fighter's transform.
  d.scorePopupParent = &scene.createObject("ScorePopups");
}

}  // namespace

// Adds new objects on each call and looks for no earlier ones, so call it once for a scene. The
// scene owns what is built, and the returned reference ends with it.
combat::PlayerFighter& buildFighter(platform::Scene& scene, const BattleSceneData& data,
                                    const FighterHud& hud, platform::Mixer& mixer,
                                    platform::TouchControls* controls) {
  platform::Object& object = scene.createObject("Fighter");
  object.transform().localPosition.x = data.fighter.x;
  buildStrikeRange(object, data);

  // The rig the camera hangs from; strikes shake its pivot.
  platform::Object& rig = scene.createObject("CameraRig");
  auto& shake = rig.addComponent<combat::CameraShake>();
  // Only this child is shaken, which leaves the rig's own position untouched.
  shake.pivot = &rig.createChild("Pivot");
  shake.defaultAmount = data.fighter.shakeAmount;
  shake.defaultDuration = data.fighter.shakeDuration;
  shake.smooth = data.fighter.shakeSmooth;
  shake.smoothness = data.fighter.shakeSmoothness;

  auto& pulses = object.addComponent<combat::UiPulses>();
  pulses.healthPulseSeconds = data.fighter.healthPulseSeconds;

  auto& fighter = object.addComponent<combat::PlayerFighter>();
  fighter.config = data.fighter.config;
  fighter.controls = controls;
  fighter.body = &object.createChild("Body");
  fighter.faceLeftAnchor = &object.createChild("FaceLeft");
  fighter.faceRightAnchor = &object.createChild("FaceRight");
  // The body is made under the fighter and then moved under the right anchor, so the fighter
  // starts facing right.
  fighter.body->setParent(fighter.faceRightAnchor);
  buildAnimator(fighter, data.fighter);
  fighter.audioSource = &soundSource(object, "Voice", mixer);
  // Strikes get two sources apart from the voice, so a strike sound need not share a source with
  // the hurt and miss sounds.
  fighter.strikeSounds.firstSource = &soundSource(object, "StrikeSoundA", mixer);
  fighter.strikeSounds.secondSource = &soundSource(object, "StrikeSoundB", mixer);
  const synth::CombatSoundSet& sounds = synth::combatSounds();
  assignStrikeClips(fighter.strikeSounds, sounds);
  fighter.hurtSound = sounds.hurtSound;
  fighter.missSound = sounds.missSound;
  fighter.uiPulses = &pulses;
  fighter.cameraShake = &shake;
  // Discs also live outside the fighter's object, so a disc in flight does not follow the fighter.
  fighter.discLauncher.container = &scene.createObject("Discs");
  fighter.discLauncher.discTemplate =
      platform::Template("Disc", [](platform::Object& disc) { disc.addComponent<combat::FlyingDisc>(); });
  wireDisplays(fighter, data.fighter, hud, scene);
  return fighter;
}

// Copies field by field, so a clip added to both types stays silent until it gets a line here.
void assignStrikeClips(combat::StrikeSounds& sounds, const synth::CombatSoundSet& set) {
  sounds.handComboClips = set.handComboClips;
  sounds.slash2Clips = set.slash2Clips;
  sounds.katanaComboClips = set.katanaComboClips;
  sounds.discComboClips = set.discComboClips;
  sounds.scytheComboClips = set.scytheComboClips;
  sounds.powerClipA = set.powerClipA;
  sounds.powerClipB = set.powerClipB;
  sounds.swordPowerClip1 = set.swordPowerClip1;
  sounds.swordPowerClip2 = set.swordPowerClip2;
  sounds.scythePowerClip = set.scythePowerClip;
  sounds.chargeClips = set.chargeClips;
  sounds.reachClips = set.reachClips;
  sounds.katanaPickupClip = set.katanaPickupClip;
  sounds.discPickupClip = set.discPickupClip;
  sounds.scythePickupClip = set.scythePickupClip;
}

}  // namespace dojo::app
