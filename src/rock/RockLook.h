#pragma once
// What a place along a climb looks like, by its height: the stone there (the palette, or a band
// of other stone crossing it), the light on it and the sky over it, the kind of section it is and
// how dark its depths are. The meshes, the wall and the sky all ask here, so a band or a roof's
// shadow lies across the holds and the wall behind them alike.

#include "rock/RockFile.h"

namespace crux::rocklook {

// Metres over which a band of stone fades into the rock around it.
inline constexpr float kBandEdge = 0.35f;

// The palette of the stone at height y: the rock's own, its hold colours turned to a band's
// where one crosses.
RockPalette StoneAt(const RockDef& rock, float y);
// How the wall behind the holds is tinted at height y so that it reads as the same stone as the
// holds: the band's colour over the rock's own, per channel, kept within 0.55 .. 1.25.
gfx::Color WallStoneTint(const RockDef& rock, float y);
// The light's tint over the rock's colours at height y; white where the file gives no light.
gfx::Color LightAt(const RockDef& rock, float y);
// The sky seen from height y; the rock's own sky where the file gives no light.
SkyColours SkyAt(const RockDef& rock, float y);
// The route's section at height y, or null where none is given (open stretches are not sections).
const RouteSection* SectionAt(const RockDef& rock, float y);
// How deep in shadow the chimney lies at height y, 0 .. 1: under a roof's underside and down a
// wide gap.
float ShadeAt(const RockDef& rock, float y);
// Whether anything but the light (which changes evenly between its stops) changes the look
// between heights lo and hi: a band of stone, or the shadow of a roof or a gap. A piece wholly
// clear of them is painted from the palette alone.
bool BandBetween(const RockDef& rock, float lo, float hi);
bool ShadeBetween(const RockDef& rock, float lo, float hi);
// True where the chimney's far side is broken open onto the sky, at (x, y): the opening's lower
// and upper edges are ragged, each end of its stretch moved by up to kOpenEdge with x.
inline constexpr float kOpenEdge = 0.9f;
bool OpenAt(const RockDef& rock, float x, float y);

}  // namespace crux::rocklook
