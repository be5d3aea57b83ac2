/*
 * Turns the Battle scene's JSON text into one checked BattleSceneData, or into a single message
 * saying what stopped it. Control runs from loading the resource text, through the JSON parse,
 * into one reader per section, and the readers hand back plain values. They report trouble by
 * throwing BadField, which is caught only at the parse entry point and becomes a failed Result, so
 * no caller gets a half-filled struct. Order matters in the top reader, because the view is
 * completed with looks, timing and a muted colour that come from other sections.
 */
#include "app/BattleSceneData.h"

#include "app/BattleCallouts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/SceneNode.h"
#include "combat/Enemy.h"
#include "combat/MoveTable.h"
#include "frontend/BannerPicture.h"
#include "frontend/LocalizationManager.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Resources.h"
#include "session/RunEndReason.h"

namespace dojo::app {

// Drives readHud, which asks the file for a rectangle under each of these names and fails on the
// first one absent. A control that needs a new rectangle therefore needs its name here as well as
// an entry in the scene data; with only the file entry, rect() would not find it.
const std::vector<std::string_view> battleHudRects{
    "songProgressBack", "songProgressBar", "beatCounter",       "beatCounterLabel",  "multiplier",
    "comboBack",        "comboBar",        "difficultyLabel",   "difficulty",        "intensity",
    "levelTitle",       "warmUpPanel",     "warmUpLabel",       "warmUpBack",        "warmUpBar",
    "countInPanel",     "countInNumber",   "countInLeft",       "countInRight",      "comboLostPopup",
    "blastbeatBanner",  "pauseMenu",       "pauseTitle",        "pauseButtons",      "gameOverPanel",
    "gameOverTitle",    "gameOverLeft",    "gameOverRight",     "gameOverReason",    "resultsPanel",
    "resultsOutline",   "resultsTitle",    "resultsReason",     "resultsRows",       "rankLabel",
    "rankBack",         "rankFill",        "rankProgress",      "nameEntry",         "namePrompt",
    "nameInput",        "leaderboard",     "resultsButtons",    "scoreText",         "scoreLabel",
    "missMarker",       "holdButton",      "holdOverlay",       "holdOverlayText",   "saveDialog",
    "saveDialogPrompt", "saveDialogInput", "saveDialogMessage", "saveDialogButtons", "replayPanel"};

// Looks the name up without building a std::string, as the map's std::less<> compares string views
// directly. An unknown name gives a default Rect and no error, so a misspelt name shows up only in
// where its control lands.
platform::Rect HudLayout::rect(std::string_view name) const {
  auto found = rects.find(name);
  return found != rects.end() ? found->second : platform::Rect{};
}

namespace {

using nlohmann::json;

// Matches the text exactly, case included: "brute" gives Brute while "Brute" throws. The message
// lists the accepted words by hand, so a new shape has to be added both to the table and to that
// text.
frontend::EnemyShape shapeOf(const Node& node) {
  static constexpr std::pair<std::string_view, frontend::EnemyShape> shapes[] = {
      {"grunt", frontend::EnemyShape::Grunt},
      {"runner", frontend::EnemyShape::Runner},
      {"brute", frontend::EnemyShape::Brute},
      {"raider", frontend::EnemyShape::Raider},
      {"miniboss", frontend::EnemyShape::Miniboss}};
  const std::string name = node.text();
  for (const auto& [text, shape] : shapes) {
    if (name == text) return shape;
  }
  throw BadField(node.raw().dump() + " is not a shape (grunt, runner, brute, raider, miniboss)");
}

// The same exact lookup as shapeOf, but the result also decides which extra block
// readVariantValues expects: "bonusCrate" makes the kind need a "crate" object, while "plain"
// needs none.
EnemyVariant variantOf(const Node& node) {
  static constexpr std::pair<std::string_view, EnemyVariant> variants[] = {
      {"plain", EnemyVariant::Plain},
      {"hitAndRun", EnemyVariant::HitAndRun},
      {"patternMiniboss", EnemyVariant::PatternMiniboss},
      {"sideSwitcher", EnemyVariant::SideSwitcher},
      {"bonusCrate", EnemyVariant::BonusCrate},
      {"chargeProof", EnemyVariant::ChargeProof},
      {"chargeOnly", EnemyVariant::ChargeOnly}};
  const std::string name = node.text();
  for (const auto& [text, variant] : variants) {
    if (name == text) return variant;
  }
  throw BadField(
      node.raw().dump() +
      " is not a variant (plain, hitAndRun, patternMiniboss, sideSwitcher, bonusCrate, chargeProof, "
      "chargeOnly)");
}

// Accepts just these three bonuses for a crate; any other text throws, whatever further values the
// enumeration may have.
session::EnemyBonus crateBonusOf(const Node& node) {
  const std::string name = node.text();
  if (name == "reach") return session::EnemyBonus::ReachBonus;
  if (name == "health") return session::EnemyBonus::HealthBonus;
  if (name == "charge") return session::EnemyBonus::ChargeBonus;
  throw BadField(node.raw().dump() + " is not a crate bonus (reach, health, charge)");
}

// The values only one variant has, and the rules that variant puts on the kind's health.
void readVariantValues(const Node& n, EnemyKindData& kind) {
  const std::string& key = kind.key;
  // Names each variant without a default branch, so a compiler that warns about unhandled
  // enumerators can point here when one is added. Blocks belonging to other variants are not
  // looked at, and their fields in the kind keep their defaults.
  switch (kind.variant) {
    case EnemyVariant::PatternMiniboss: {
      const Node m = n["miniboss"];
      kind.miniboss.baseSpeed = m["baseSpeed"].number();
      kind.miniboss.speedAfterSwitch = m["speedAfterSwitch"].number();
      kind.miniboss.boostFactor = m["boostFactor"].number();
      kind.miniboss.guardKnockback = m["guardKnockback"].number();
      kind.miniboss.switchMargin = m["switchMargin"].number();
      // Its preview shows four steps after the first: fewer cannot be formed.
      if (kind.config.maxHealth < combat::PatternMiniboss::minimumHealth)
        throw BadField(key + ": a pattern miniboss needs maxHealth " +
                       std::to_string(combat::PatternMiniboss::minimumHealth) + " or more");
      break;
    }
    case EnemyVariant::SideSwitcher: {
      const Node plan = n["switchPlan"];
      for (std::size_t i = 0; i < plan.size(); ++i) kind.switcher.switchPlan.push_back(plan.at(i).boolean());
      // The last hit kills and needs no entry, so maxHealth 3 asks for two: [true, false] passes
      // and [true] throws. With maxHealth 1 the limit is 0 and an empty list is enough. A longer
      // plan is accepted. The cast keeps the comparison signed.
      if (static_cast<int>(kind.switcher.switchPlan.size()) < kind.config.maxHealth - 1)
        throw BadField(key + ": a side switcher needs a switchPlan entry per non-lethal hit (maxHealth - 1)");
      break;
    }
    case EnemyVariant::BonusCrate: {
      const Node c = n["crate"];
      kind.crate.crateBonus = crateBonusOf(c["bonus"]);
      kind.crate.healthAmount = c["healthAmount"].integer();
      kind.crate.reachSize = c["reachSize"].integer();
      kind.crate.reachBeats = c["reachBeats"].integer();
      break;
    }
    case EnemyVariant::Plain:
    case EnemyVariant::HitAndRun:
    case EnemyVariant::ChargeProof:
    case EnemyVariant::ChargeOnly:
      break;
  }
}

EnemyKindData readKind(const Node& n) {
  EnemyKindData kind;
  kind.key = n["key"].text();
  kind.count = n["count"].integer();
  kind.variant = variantOf(n["variant"]);
  combat::EnemyKindConfig& c = kind.config;
  c.maxHealth = n["maxHealth"].integer();
  c.walkSpeed = n["walkSpeed"].number();
  c.scoreValue = n["scoreValue"].integer();
  c.bodyOffsetLeft = n["bodyOffsetLeft"].number();
  c.bodyOffsetRight = n["bodyOffsetRight"].number();
  c.healthBarUnit = n["healthBarUnit"].number();
  c.barColor = n["barColor"].color();
  c.barColorInReach = n["barColorInReach"].color();
  const Node look = n["look"];
  kind.look.width = look["width"].number();
  kind.look.height = look["height"].number();
  kind.look.body = look["body"].color();
  kind.look.trim = look["trim"].color();
  kind.look.shape = shapeOf(look["shape"]);
  // Tested before the variant's own values, so readVariantValues can count on maxHealth being at
  // least 1. A count of 0 is valid and describes a kind without pooled copies.
  if (kind.count < 0 || c.maxHealth < 1)
    throw BadField(n["key"].text() + ": count below 0 or maxHealth below 1");
  readVariantValues(n, kind);
  return kind;
}

frontend::RigCamera readRigCamera(const Node& n) {
  frontend::RigCamera camera{n["name"].text(), n["zoom"].number(), n["followRate"].number(),
                             n["band"].number()};
  // The negated comparisons also turn away NaN, which would slip through a test written as zoom <=
  // 0. The band is a share, so 0.25 and 1 pass while 0 and 1.2 throw.
  if (!(camera.zoom > 0) || !(camera.followRate > 0) || !(camera.band > 0 && camera.band <= 1))
    throw BadField("view.rig: camera \"" + camera.name +
                   "\" needs zoom and followRate above 0 and a band above 0, at most 1");
  return camera;
}

// Collects the drawing values from the "view" section plus two heights that the file keeps under
// "strikeRange", which is why it takes both nodes. The enemy looks and the timing layout are not
// set here; read() adds them afterwards from the enemy kinds and the timing section.
frontend::BattleViewLayout readView(const Node& v, const Node& strikeRange) {
  frontend::BattleViewLayout view;
  view.screenWidth = v["screenWidth"].number();
  view.screenHeight = v["screenHeight"].number();
  view.zoom = v["zoom"].number();
  view.floorScreenY = v["floorScreenY"].number();
  const Node camera = v["camera"];
  view.cameraFollowRate = camera["followRate"].number();
  view.cameraBand = camera["band"].number();
  if (!(view.cameraFollowRate > 0)) throw BadField("view.camera.followRate must be above 0");
  if (!(view.cameraBand > 0 && view.cameraBand <= 1))
    throw BadField("view.camera.band is a share of the picture's width: above 0, at most 1");
  const Node rig = v["rig"];
  for (std::size_t i = 0; i < rig.size(); ++i) view.rig.push_back(readRigCamera(rig.at(i)));
  // An empty list would leave the camera rig with no camera to start on, and a ninth camera would
  // have no number key.
  if (view.rig.empty() || view.rig.size() > 8) throw BadField("view.rig lists 1 to 8 cameras (keys 1 to 8)");
  const Node depth = v["depth"];
  view.depth.horizonY = depth["horizonY"].number();
  view.depth.focal = depth["focal"].number();
  if (!(view.depth.focal > 0)) throw BadField("view.depth.focal must be above 0");
  const Node sky = v["sky"];
  for (std::size_t i = 0; i < sky.size(); ++i) view.sky.push_back(sky.at(i).color());
  view.skyBands = v["skyBands"].integer();
  const Node moon = v["moon"];
  view.moonPosition = {moon["x"].number(), moon["y"].number()};
  view.moonRadius = moon["radius"].number();
  view.moon = moon["color"].color();
  view.hills = v["hills"].color();
  view.floor = v["floor"].color();
  view.floorLine = v["floorLine"].color();
  view.floorStripes = v["floorStripes"].color();
  view.armor = v["armorColor"].color();
  view.strong = v["strongColor"].color();
  const Node bonus = v["bonusColors"];
  // The loop below runs over the view's fixed array, not over the file's list. Comparing the sizes
  // first keeps the surplus colours of a longer list from being dropped without a word.
  if (bonus.size() != view.bonusColors.size())
    throw BadField("view.bonusColors needs one colour per bonus (7)");
  for (std::size_t i = 0; i < view.bonusColors.size(); ++i) view.bonusColors[i] = bonus.at(i).color();
  view.healthBarScale = v["healthBarScale"].pair();
  view.healthBarBack = v["healthBarBack"].color();
  view.healthBarGap = v["healthBarGap"].number();
  view.deathFade = v["deathFade"].number();
  view.beatFlash = v["beatFlash"].color();
  view.distortionBands = v["distortionBands"].integer();
  view.markerHeight = strikeRange["markerHeight"].number();
  view.zoneHeight = strikeRange["zoneHeight"].number();
  if (view.screenWidth <= 0 || view.screenHeight <= 0 || view.zoom <= 0)
    throw BadField("view: screen size and zoom must be above 0");
  return view;
}

platform::AnimationClip clipOf(const Node& n) {
  return {n["name"].text(), n["length"].number(), n["loop"].boolean()};
}

// Reads an object whose keys are the state names; the fighter's and the enemies' clips both come
// through here. Extending the path with the state lets an error say which clip is wrong.
// nlohmann::json keeps object keys sorted by default, so the clips come out in key order and not
// in the order of the file.
std::vector<AnimationData> readAnimations(const Node& animations, const std::string& path) {
  // Without this test a JSON array would get into the loop, since items() gives its elements the
  // keys "0", "1" and so on, and those would be taken for state names.
  if (!animations.raw().is_object()) throw BadField(path + " is not an object");
  std::vector<AnimationData> clips;
  for (const auto& [state, value] : animations.raw().items()) {
    const Node clip(value, path + "." + state);
    clips.push_back({state, clip["length"].number(), clip["loop"].boolean()});
  }
  return clips;
}

FighterData readFighter(const Node& f) {
  FighterData fighter;
  fighter.x = f["x"].number();
  combat::FighterConfig& c = fighter.config;
  c.maxHealth = f["maxHealth"].integer();
  c.strikeTravelTime = f["strikeTravelTime"].number();
  c.strikeOffset = f["strikeOffset"].number();
  c.shieldDuration = f["shieldDuration"].number();
  const Node fill = f["chargeFill"];
  // The config's array sets the length, and the list has to match it exactly: nine or eleven
  // entries throw.
  if (fill.size() != c.chargeFill.size()) throw BadField("fighter.chargeFill needs 10 entries");
  for (std::size_t i = 0; i < c.chargeFill.size(); ++i) c.chargeFill[i] = fill.at(i).number();
  const Node popup = f["scorePopup"];
  c.scorePopup = {popup["startX"].number(), popup["endX"].number(), popup["speed"].number()};
  fighter.healthPulseSeconds = f["healthPulseSeconds"].number();
  if (c.maxHealth < 1 || c.strikeTravelTime <= 0)
    throw BadField("fighter: maxHealth and strikeTravelTime must be above 0");

  fighter.animations = readAnimations(f["animations"], "fighter.animations");
  // Searches the clips just read and throws when a state has none. It is run over the move table
  // and the weapon pick-up states, so adding a move to that table makes this parser refuse a scene
  // file that lacks its clip. Extra states in the file are kept.
  auto given = [&](std::string_view state) {
    for (const AnimationData& clip : fighter.animations) {
      if (clip.state == state) return;
    }
    throw BadField("fighter.animations." + std::string(state) + " is missing");
  };
  for (const combat::MoveEntry& entry : combat::moveTable) given(entry.state);
  for (std::string_view state : combat::obtainStates) given(state);

  const Node transitions = f["transitions"];
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const Node t = transitions.at(i);
    platform::AnimatorTransition rule;
    rule.from = t["from"].text();
    rule.to = t["to"].text();
    // Every rule tests the same animator parameter, so the file does not name it and gives only
    // the value to compare with, under "equals".
    rule.parameter = std::string(combat::animationParameter);
    rule.value = t["equals"].integer();
    rule.atEnd = t["atEnd"].boolean();
    fighter.transitions.push_back(std::move(rule));
  }
  const Node idle = f["idleClips"];
  if (idle.size() != fighter.idleClips.size())
    throw BadField("fighter.idleClips needs one clip per weapon (none, katana, disc, scythe)");
  // The position in the list picks the weapon: entry 0 is the clip without a weapon, then come
  // katana, disc and scythe. The size test above cannot notice two swapped entries, so the order
  // in the file matters.
  for (std::size_t i = 0; i < fighter.idleClips.size(); ++i) fighter.idleClips[i] = clipOf(idle.at(i));
  const Node sprites = f["weaponSprites"];
  fighter.katanaSprite = sprites["katana"].text();
  fighter.discSprite = sprites["disc"].text();
  fighter.scytheSprite = sprites["scythe"].text();
  const Node shake = f["cameraShake"];
  fighter.shakeAmount = shake["amount"].number();
  fighter.shakeDuration = shake["duration"].number();
  fighter.shakeSmooth = shake["smooth"].boolean();
  fighter.shakeSmoothness = shake["smoothness"].number();
  return fighter;
}

// Fills the judgement texts together with the popup and strip layout that shows them. The layout's
// mutedText is not part of this section; read() copies it from the HUD once both are there.
frontend::TimingFeedbackLayout readTiming(const Node& t) {
  frontend::TimingFeedbackLayout timing;
  session::TimingTexts& texts = timing.texts;
  texts.early = t["early"].localized();
  texts.late = t["late"].localized();
  texts.onBeat = t["onBeat"].localized();
  texts.offBeat = t["offBeat"].localized();
  texts.results = t["results"].localized();
  texts.noActions = t["noActions"].localized();
  texts.offBeatMs = t["offBeatMs"].number();
  timing.popupSeconds = t["popupSeconds"].number();
  timing.popupHeight = t["popupHeight"].number();
  timing.popupRise = t["popupRise"].number();
  timing.popupSize = t["popupSize"].number();
  timing.strip = t["strip"].rect();
  timing.stripRangeMs = t["stripRangeMs"].number();
  timing.earlySide = t["earlySide"].localized();
  timing.lateSide = t["lateSide"].localized();
  timing.stripBack = t["stripBack"].color();
  timing.stripBand = t["stripBand"].color();
  timing.early = t["earlyColor"].color();
  timing.onBeat = t["onBeatColor"].color();
  timing.late = t["lateColor"].color();
  timing.offBeat = t["offBeatColor"].color();
  if (texts.offBeatMs <= 0 || timing.popupSeconds <= 0 || timing.stripRangeMs <= 0)
    throw BadField("timing: offBeatMs, popupSeconds and stripRangeMs must be above 0");
  return timing;
}

// Keeps the order of the file. The label is read as localized text and the action as plain text,
// so translating a label leaves its action untouched.
std::vector<HudButtonData> readButtons(const Node& buttons) {
  std::vector<HudButtonData> read;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    read.push_back({buttons.at(i)["label"].localized(), buttons.at(i)["action"].text()});
  return read;
}

// A picture of the end banner, which the game draws itself: only its names are known.
std::string picture(const Node& node) {
  // Asks BannerPicture itself whether it can draw the name, so an unknown one stops the load here
  // and does not wait until a fight ends.
  std::string name = node.text();
  if (!frontend::BannerPicture::draws(name))
    throw BadField(node.raw().dump() + " is not a banner picture (" +
                   std::string(frontend::BannerPicture::victoryTitle) + ", " +
                   std::string(frontend::BannerPicture::victorySide) + ", " +
                   std::string(frontend::BannerPicture::defeatTitle) + ", " +
                   std::string(frontend::BannerPicture::defeatSide) + ")");
  return name;
}

HudTexts readHudTexts(const Node& t) {
  HudTexts texts;
  texts.scoreLabel = t["scoreLabel"].localized();
  texts.beatsLabel = t["beatsLabel"].localized();
  texts.difficultyLabel = t["difficultyLabel"].localized();
  texts.intensity = t["intensity"].localized();
  texts.countInGo = t["countInGo"].localized();
  texts.victoryCaption = t["victoryCaption"].localized();
  texts.defeatCaption = t["defeatCaption"].localized();
  const Node reasons = t["endReasons"];
  // Each reason's registered name doubles as its key under "endReasons", and its numeric value is
  // the slot in the array. That array has three slots, so the enumerators must stay within 0 to 2;
  // a fourth reason needs a larger array as well as a text in the file.
  for (const auto& [reason, name] : platform::EnumNames<session::RunEndReason>::values)
    texts.endReasons[static_cast<std::size_t>(reason)] = reasons[name].localized();
  texts.namePrompt = t["namePrompt"].localized();
  texts.leaderboardHeading = t["leaderboardHeading"].localized();
  texts.leaderboardEmpty = t["leaderboardEmpty"].localized();
  texts.unnamed = t["unnamed"].localized();
  texts.saveDialogPrompt = t["saveDialogPrompt"].localized();
  texts.saveDialogFailed = t["saveDialogFailed"].localized();
  texts.replayPanel = t["replayPanel"].localized();
  return texts;
}

HudLayout readHud(const Node& h) {
  HudLayout hud;
  hud.font = h["font"].number();
  hud.text = h["text"].color();
  hud.mutedText = h["mutedText"].color();
  hud.accent = h["accent"].color();
  hud.accentSecondary = h["accentSecondary"].color();
  hud.panel = h["panel"].color();
  hud.barBack = h["barBack"].color();
  const Node rects = h["rects"];
  // Goes by the required names and not by the file's keys: a missing rectangle throws, while an
  // extra one in the file is not copied into the layout.
  for (std::string_view name : battleHudRects) hud.rects.emplace(std::string(name), rects[name].rect());
  hud.comboLostText = h["comboLostText"].localized();
  hud.blastbeatText = h["blastbeatText"].localized();
  hud.warmUpText = h["warmUpText"].localized();
  hud.pauseText = h["pauseText"].localized();
  hud.holdText = h["holdText"].localized();
  hud.holdResumeText = h["holdResumeText"].localized();
  hud.holdOverlayText = h["holdOverlayText"].localized();
  hud.missText = h["missText"].localized();
  hud.missSeconds = h["missSeconds"].number();
  hud.pauseButtons = readButtons(h["pauseButtons"]);
  hud.resultsButtons = readButtons(h["resultsButtons"]);
  hud.saveDialogButtons = readButtons(h["saveDialogButtons"]);
  hud.comboLostSeconds = h["comboLostSeconds"].number();
  hud.blastbeatSeconds = h["blastbeatSeconds"].number();
  hud.victoryTitle = picture(h["victoryTitle"]);
  hud.victorySide = picture(h["victorySide"]);
  hud.defeatTitle = picture(h["defeatTitle"]);
  hud.defeatSide = picture(h["defeatSide"]);
  hud.victoryColor = h["victoryColor"].color();
  hud.defeatColor = h["defeatColor"].color();
  hud.texts = readHudTexts(h["texts"]);
  return hud;
}

// Works through the sections in a fixed order, and the first BadField ends the whole read. With
// mistakes in both the fighter and the HUD, the message names only the fighter's, because that
// section is read earlier.
BattleSceneData read(const Node& root) {
  BattleSceneData d;
  const Node tuning = root["tuning"];
  d.enemySpeedMultiplier = tuning["enemySpeedMultiplier"].number();
  d.parrySlowBeats = tuning["parrySlowBeats"].number();
  d.missSlowBeats = tuning["missSlowBeats"].number();
  d.stunBeats = tuning["stunBeats"].number();

  const Node spawner = root["spawner"];
  d.maxActiveEnemies = spawner["maxActiveEnemies"].integer();
  d.parrySlowFactor = spawner["parrySlowFactor"].number();
  d.missSlowFactor = spawner["missSlowFactor"].number();
  d.pushBackBeats = spawner["pushBackBeats"].number();

  const Node range = root["strikeRange"];
  d.stageWidth = range["stageWidth"].number();
  d.fieldWidth = range["fieldWidth"].number();
  d.baseLeft = range["baseLeft"].number();
  d.baseRight = range["baseRight"].number();
  d.reachStep = range["reachStep"].number();
  d.zoneSprites = range["zoneSprites"].integer();
  d.normalColor = range["normalColor"].color();
  d.highlightColor = range["highlightColor"].color();

  d.fighter = readFighter(root["fighter"]);

  const Node metronome = root["metronome"];
  d.metronomeFrequency = metronome["frequency"].number();
  d.metronomeSeconds = metronome["seconds"].number();
  d.metronomeVolume = metronome["volume"].number();

  d.animations = readAnimations(root["animations"], "animations");
  for (std::string_view state : combat::enemyAnimationStates) {
    // The enemy clips get the same completeness test as the fighter's, here against
    // combat::enemyAnimationStates. A state added to that list therefore needs a clip in the scene
    // file before the scene loads again.
    if (std::ranges::none_of(d.animations, [&](const AnimationData& clip) { return clip.state == state; }))
      throw BadField("animations." + std::string(state) + " is missing");
  }

  const Node kinds = root["enemyKinds"];
  for (std::size_t i = 0; i < kinds.size(); ++i) d.enemyKinds.push_back(readKind(kinds.at(i)));
  // The view has to be assigned before the looks go into it, since assigning it afterwards would
  // replace the filled map with an empty one.
  d.view = readView(root["view"], range);
  // Kinds sharing a pool key are drawn with the first one's look.
  for (const EnemyKindData& kind : d.enemyKinds) d.view.looks.try_emplace(kind.key, kind.look);
  d.hud = readHud(root["hud"]);
  // This replaces the whole timing layout, so the muted colour can be copied in only after it, and
  // the HUD it comes from has to be read before that copy.
  d.view.timing = readTiming(root["timing"]);
  d.view.timing.mutedText = d.hud.mutedText;
  // The stage bars and the callouts have readers that return a Result and take the raw JSON. Their
  // failure is rethrown as BadField, so it reaches the same handler and gets the same message
  // prefix as the other sections.
  auto bars = readStageBarsData(root["stageBars"].raw(), "stageBars");
  if (!bars) throw BadField(bars.error());
  d.stageBars = std::move(*bars);
  auto callouts = readCallouts(root["callouts"].raw(), "callouts");
  if (!callouts) throw BadField(callouts.error());
  d.callouts = std::move(*callouts);
  return d;
}

}  // namespace

// Parses with the library's exceptions turned off, so malformed text yields a discarded value and
// a fixed message without a field name. Well-formed text goes on to read(), whose BadField carries
// the details.
platform::Result<BattleSceneData> parseBattleSceneData(std::string_view text) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded())
    return platform::Result<BattleSceneData>::failure("Battle scene data is not valid JSON");
  try {
    return read(Node(root, ""));
  } catch (const BadField& bad) {
    return platform::Result<BattleSceneData>::failure(std::string("Battle scene data: ") + bad.what());
  } catch (const json::exception& bad) {
    // Several readers touch the raw JSON value, and the library reports misuse of a value with its
    // own exception type. Without this clause such an error would leave the function as an
    // exception and not come back as a failed Result.
    return platform::Result<BattleSceneData>::failure(std::string("Battle scene data: ") + bad.what());
  }
}

// A resource that cannot be loaded passes its own error on. Text that loads but is refused gets an
// error with two parts: the parser's detailed message, and a reason key with the resource path as
// its argument.
platform::Result<BattleSceneData> loadBattleSceneData(const platform::Resources& resources) {
  auto text = resources.loadText("scenes/Battle");
  if (!text) return text.failed();
  auto data = parseBattleSceneData(*text);
  if (!data)
    return platform::Error{data.error(),
                           platform::Reason{"reason_game_data_damaged", {{"path", "scenes/Battle"}}}};
  return data;
}

}  // namespace dojo::app
