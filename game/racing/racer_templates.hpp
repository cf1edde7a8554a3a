#pragma once
// The racers the track places, as content/track/registry.json's "racers" gives them: a
// kinematic body with its sphere, the pawn, its graphics holder and info point, the opponents'
// place label, the effects and the driving tuning. Each comes twice: on the game's control
// (player and opponents) and on the plain control of RidePawn (throttle held, steering to the
// middle) for rides that test the pawn.
#include "engine/scene/template.hpp"

namespace velora {

class ContentNode;

struct RacerTemplates {
  Template player;
  Template opponent;
  Template plainPlayer;
  Template plainOpponent;
};

// Throws ContentError naming the file and the field on bad data.
RacerTemplates ReadRacerTemplates(const ContentNode& racers);

}  // namespace velora
