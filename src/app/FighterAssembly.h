// Builds the Battle scene's fighter from the scene data: the "Fighter" object with its strike
// range, body and facing anchors, animator, sound sources with the synthesized combat sounds,
// display pulses, the camera rig's shake, the disc launcher and the score popups, wired to the
// HUD's fighter displays. Main thread.
#pragma once

namespace dojo::platform {
class Mixer;
class Scene;
class TouchControls;
}  // namespace dojo::platform

namespace dojo::combat {
class PlayerFighter;
class StrikeSounds;
}  // namespace dojo::combat

namespace dojo::synth {
struct CombatSoundSet;
}

namespace dojo::app {

struct BattleSceneData;
struct FighterHud;

// `controls` may be null: the fighter then reads no actions (tests drive it themselves).
combat::PlayerFighter& buildFighter(platform::Scene& scene, const BattleSceneData& data,
                                    const FighterHud& hud, platform::Mixer& mixer,
                                    platform::TouchControls* controls);

// The set's strike and pick-up clips into the player (its sources and state stay). Here, not in
// either library, because only the assembly knows both the fight and the synthesizer.
void assignStrikeClips(combat::StrikeSounds& sounds, const synth::CombatSoundSet& set);

}  // namespace dojo::app
