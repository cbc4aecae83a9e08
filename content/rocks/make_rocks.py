#!/usr/bin/env python3
"""Writes rock0.json .. rock6.json: the seven climbs, from the recipes below.

The game reads only the JSON. Retune a climb here and run `python3 make_rocks.py [OUT_DIR]`
(OUT_DIR defaults to this folder; point it at a copy of content/ with CRUX_CONTENT_DIR to try a
change without touching the shipped files); `python3 make_rocks.py --routes` prints every route
as its sections from the ground up, as the README lists them. Each recipe draws from its own seed, so a rerun with
the same numbers writes the same files.

Every climb is a chimney cut through the rock, in sections from the ground to the summit. The
climber bounces up it: a jump straight up, the hands catching the walls near the top of the
flight. A hand grabs only when it touches rock anew, never while it slides along the same piece,
so the chimney's edges are lined with flakes, each its own piece, every `step` metres: whichever
flake a hand reaches at the top of a flight, it touches it afresh. Each flake leans in toward
its top, where a flat lip stands `teeth` proud of the flake above: a rising hand slides up the
slant, a falling one lands on a lip. Measured with the autopilot (`scripts/bot-wins`): the
climber's arms span a chimney up to about 1.3 m wide; wider, taller flakes and smaller lips make
catches rarer, potholes and leaning sections take a wall away for a stretch. From rock 2 up, roofs
end the chimney and it goes on beside them, once to the right and once to the left, so the climb
needs the aim to change: no one rhythm of the stick climbs it. Difficulty rises with those, rock
by rock.
"""
import json
import math
import os
import random
import re
import sys

HALF_LINE = 2.45  # the climbable line keeps within this of x = 0: the camera shows 5.9 m across
FLOOR = 0.25  # the chimney's walls start just over the ground
START_CLEAR, START_HANDS = 2.2, 0.56  # the start's raised hands stand 2.02 m up, 0.93 m apart: the faces keep clear of them
SHELF = 0.26  # a resting ledge's lip: a foot's length
SUMMIT_DEPTH = 0.8  # the summit block on top of the left wall: thick, so its collider has no slivers a stone sinks through



# The sections a route is made of, bottom to top. Each is a stretch of chimney with its own
# character; `kind` names it in the route's description.
def chimney(top, width, step, teeth, **more):
    """Straight walls lined with flakes: bounce straight up, hands to both walls."""
    return dict(kind="chimney", top=top, width=width, step=step, teeth=teeth, **more)


def dogleg(top, shift, width, step, teeth, **more):
    """The chimney steps `shift` metres sideways as it climbs (over its last `bend` metres when
    given, a sharp bend under an overhang): each jump has to lean into the bend."""
    return dict(kind="dog-leg %s" % ("right" if shift > 0 else "left"), top=top, width=width, step=step, teeth=teeth,
                shift=shift, **more)


def slab(top, width, step, teeth, **more):
    """Sparse flakes far apart: a jump that falls short slides back down."""
    return dict(kind="slab with sparse flakes", top=top, width=width, step=step, teeth=teeth, **more)


def gap(top, width, step, teeth, **more):
    """Walls as far apart as the arms reach: only a full, straight throw catches both."""
    return dict(kind="wide gap", top=top, width=width, step=step, teeth=teeth, **more)


def close(top, width, step, teeth, **more):
    """Small flakes packed close with thin lips: short hops catch, long throws skid off."""
    return dict(kind="close holds", top=top, width=width, step=step, teeth=teeth, **more)


def roof(top, side, width, step, teeth, window=1.5, jog=1.3, **more):
    """The chimney ends under a roof: the wall on `side` stops `window` metres below it, its top
    a ledge, and the chimney goes on `jog` metres that way, above the ledge. A straight bounce
    only knocks the head on the roof: the way on is a throw out sideways onto the ledge."""
    return dict(kind="roof passed on the %s" % ("right" if side > 0 else "left"), top=top, width=width, step=step,
                teeth=teeth, roof_side=side, window=window, jog=jog, **more)


def rest(top, width, step, teeth, side=-1, **more):
    """A resting ledge for the feet at the foot of the section, then what follows it."""
    return dict(kind="resting ledge", top=top, width=width, step=step, teeth=teeth, rest_side=side, **more)

RECIPES = [
    # A straight chimney through a sandstone slab, narrow, with close flakes and big lips: the beginner's climb.
    # Narrow enough (1.05 m) that a climber pulled short or left hanging while the grips drain wedges
    # between the walls instead of falling, so any pull from half to full climbs on: a new player
    # learns the stick here. No ledge juts into it: in a chimney this narrow one is a roof to them.
    dict(id=0, name="Sunny Slab", height=26.2, seed=11, spacing=0.3,
         sections=[chimney(6.0, 1.05, 0.3, 0.1, wander=0.1), dogleg(11.0, 0.5, 1.05, 0.3, 0.1),
                   chimney(13.0, 1.05, 0.3, 0.1), chimney(19.0, 1.05, 0.3, 0.1, wander=0.15),
                   dogleg(26.2, -0.5, 1.05, 0.3, 0.1)], tufts=0.9,
         palette=dict(rock=[0.88, 0.70, 0.50], rockDark=[0.55, 0.40, 0.30], crevice=[0.22, 0.15, 0.12],
                      face=[0.78, 0.62, 0.46], faceDark=[0.48, 0.38, 0.32], moss=[0.42, 0.62, 0.25],
                      snow=[0.95, 0.97, 1.0], snowLine=1000.0, grainSeed=5, grainScale=0.45, strata=1.3,
                      faceWidth=5.9),
         sky=dict(top=[0.32, 0.58, 0.90], horizon=[0.86, 0.92, 0.98]),
         background=[dict(kind="mountains", color=[0.55, 0.66, 0.82], z=70, follow=0.1, base=-3, amplitude=3.0, seed=1),
                     dict(kind="hills", color=[0.40, 0.60, 0.36], z=50, follow=0.2, base=-4, amplitude=1.5, seed=2),
                     dict(kind="clouds", color=[1.0, 1.0, 1.0, 0.85], z=60, follow=0.382, base=10.5, speed=0.25, seed=3)]),
    # A canyon crack that zigzags: it leans right, then left. The second step after the tutorial:
    # its first fifteen metres are as narrow as rock 0, so the pulls learnt there carry a new player
    # up; then its crux, four metres of close holds with thin lips that throw off a long pull (a
    # fall from there costs bones), a first gap a step wider than the chimney, and above it walls a
    # few centimetres wider than below, where a climber left hanging slides.
    dict(id=1, name="Red Canyon", height=36.8, seed=23, spacing=0.32,
         sections=[chimney(5.0, 1.05, 0.32, 0.1), dogleg(10.0, 0.6, 1.05, 0.32, 0.1), close(14.0, 1.05, 0.22, 0.06),
                   chimney(15.0, 1.05, 0.32, 0.1), gap(18.0, 1.12, 0.34, 0.09), dogleg(24.0, -0.6, 1.08, 0.32, 0.1),
                   slab(30.0, 1.08, 0.45, 0.1), chimney(36.8, 1.08, 0.32, 0.1, wander=0.1)], tufts=0.35,
         palette=dict(rock=[0.86, 0.46, 0.30], rockDark=[0.52, 0.24, 0.16], crevice=[0.20, 0.08, 0.06],
                      face=[0.76, 0.40, 0.27], faceDark=[0.46, 0.22, 0.17], moss=[0.58, 0.58, 0.28],
                      snow=[0.95, 0.97, 1.0], snowLine=1000.0, grainSeed=9, grainScale=0.35, strata=0.9,
                      faceWidth=5.8),
         sky=dict(top=[0.30, 0.50, 0.82], horizon=[0.98, 0.80, 0.58]),
         background=[dict(kind="mesas", color=[0.72, 0.46, 0.38], z=70, follow=0.1, base=-2, amplitude=3.5, seed=4),
                     dict(kind="hills", color=[0.62, 0.36, 0.26], z=50, follow=0.2, base=-4, amplitude=1.2, seed=5),
                     dict(kind="clouds", color=[1.0, 0.95, 0.88, 0.7], z=60, follow=0.272, base=10.5, speed=0.18, seed=6)]),
    # A wandering granite chimney, a roof passed on the right and one on the left, a pothole of rain water.
    dict(id=2, name="Mossy Granite", height=42.7, seed=37, spacing=0.35,
         sections=[chimney(6.0, 1.2, 0.35, 0.09, wander=0.2), roof(10.0, 1, 1.2, 0.35, 0.09), chimney(14.0, 1.2, 0.35, 0.09),
                   roof(18.0, -1, 1.2, 0.35, 0.09), slab(23.0, 1.2, 0.5, 0.09, pools=[(1, 20.0)]),
                   close(27.0, 1.14, 0.22, 0.06), rest(29.0, 1.2, 0.35, 0.09, side=1),
                   gap(34.0, 1.28, 0.36, 0.09), dogleg(38.5, 0.5, 1.2, 0.35, 0.09, bend=3.0), dogleg(42.7, -0.5, 1.2, 0.35, 0.09)],
         tufts=1.0,
         palette=dict(rock=[0.66, 0.68, 0.62], rockDark=[0.38, 0.40, 0.37], crevice=[0.10, 0.13, 0.10],
                      face=[0.52, 0.56, 0.50], faceDark=[0.30, 0.36, 0.30], moss=[0.32, 0.56, 0.22],
                      snow=[0.95, 0.97, 1.0], snowLine=1000.0, grainSeed=13, grainScale=0.55, strata=0.0,
                      faceWidth=6.0),
         sky=dict(top=[0.50, 0.64, 0.74], horizon=[0.86, 0.90, 0.88]),
         background=[dict(kind="mountains", color=[0.50, 0.60, 0.64], z=70, follow=0.1, base=-2, amplitude=3.0, seed=7),
                     dict(kind="forest", color=[0.20, 0.36, 0.26], z=50, follow=0.2, base=-4, amplitude=1.0, seed=8),
                     dict(kind="clouds", color=[0.95, 0.97, 0.97, 0.8], z=60, follow=0.234, base=10.5, speed=0.12, seed=9)]),
    # A limestone tower: four roofs, right, left, left, right, between a wide gap, close holds and a slab.
    dict(id=3, name="Limestone Tower", height=49.6, seed=41, spacing=0.38,
         sections=[chimney(5.0, 1.2, 0.38, 0.09, wander=0.1), roof(10.0, 1, 1.2, 0.38, 0.09), chimney(14.0, 1.2, 0.38, 0.09),
                   gap(17.0, 1.3, 0.38, 0.09), rest(19.0, 1.2, 0.38, 0.09, side=-1), roof(24.0, -1, 1.2, 0.38, 0.09),
                   close(28.0, 1.14, 0.24, 0.06), slab(34.0, 1.2, 0.55, 0.09), roof(39.0, -1, 1.2, 0.38, 0.09),
                   chimney(43.0, 1.2, 0.38, 0.09), roof(47.0, 1, 1.2, 0.38, 0.09), chimney(49.6, 1.2, 0.38, 0.09)], tufts=0.5,
         palette=dict(rock=[0.95, 0.92, 0.82], rockDark=[0.66, 0.62, 0.54], crevice=[0.22, 0.20, 0.18],
                      face=[0.64, 0.62, 0.56], faceDark=[0.42, 0.41, 0.38], moss=[0.50, 0.62, 0.30],
                      snow=[0.95, 0.97, 1.0], snowLine=1000.0, grainSeed=17, grainScale=0.4, strata=2.2,
                      faceWidth=5.7),
         sky=dict(top=[0.12, 0.52, 0.80], horizon=[0.70, 0.92, 0.96]),
         background=[dict(kind="sea", color=[0.16, 0.50, 0.66], z=70, follow=0.02, base=-1, amplitude=0.0, seed=10),
                     dict(kind="hills", color=[0.56, 0.66, 0.52], z=50, follow=0.2, base=-4, amplitude=1.6, seed=11),
                     dict(kind="clouds", color=[1.0, 1.0, 1.0, 0.9], z=60, follow=0.202, base=10.5, speed=0.3, seed=12)]),
    # Basalt columns (short wall blocks), four roofs with taller windows and a waterfall's pothole.
    dict(id=4, name="Basalt Falls", height=56.8, seed=53, spacing=0.42,
         sections=[chimney(6.0, 1.22, 0.42, 0.08, block=1.6, wander=0.2), roof(11.0, -1, 1.22, 0.42, 0.08, block=1.6, window=1.55),
                   slab(16.0, 1.22, 0.58, 0.08, block=1.6, pools=[(1, 13.0)]), roof(21.0, 1, 1.22, 0.42, 0.08, block=1.6, window=1.55),
                   gap(26.0, 1.3, 0.42, 0.08, block=1.6), rest(28.0, 1.22, 0.42, 0.08, block=1.6, side=1),
                   roof(33.0, 1, 1.22, 0.42, 0.08, block=1.6, window=1.55), close(38.0, 1.14, 0.24, 0.06, block=1.6),
                   roof(43.0, -1, 1.22, 0.42, 0.08, block=1.6, window=1.55),
                   slab(49.0, 1.22, 0.6, 0.08, block=1.6), dogleg(56.8, 0.4, 1.22, 0.42, 0.08, block=1.6, bend=3.0)], tufts=0.4,
         palette=dict(rock=[0.52, 0.52, 0.56], rockDark=[0.28, 0.28, 0.31], crevice=[0.05, 0.05, 0.07],
                      face=[0.30, 0.30, 0.34], faceDark=[0.16, 0.16, 0.19], moss=[0.36, 0.50, 0.28],
                      snow=[0.95, 0.97, 1.0], snowLine=1000.0, grainSeed=21, grainScale=0.6, strata=0.6,
                      faceWidth=5.9, blockShape=0.4),
         sky=dict(top=[0.28, 0.30, 0.56], horizon=[0.98, 0.62, 0.40]),
         background=[dict(kind="mountains", color=[0.40, 0.32, 0.46], z=70, follow=0.1, base=-2, amplitude=3.5, seed=13),
                     dict(kind="forest", color=[0.16, 0.18, 0.24], z=50, follow=0.2, base=-4, amplitude=1.0, seed=14),
                     dict(kind="clouds", color=[1.0, 0.74, 0.60, 0.75], z=60, follow=0.176, base=10.5, speed=0.2, seed=15)]),
    # A wide slate chimney: five roofs, sparse slabs and wide gaps between them.
    dict(id=5, name="Slate Spire", height=65.3, seed=67, spacing=0.46,
         sections=[chimney(6.0, 1.25, 0.46, 0.07), roof(11.0, 1, 1.2, 0.46, 0.07, window=1.5),
                   slab(17.0, 1.25, 0.62, 0.07), roof(22.0, -1, 1.2, 0.46, 0.07, window=1.5),
                   rest(24.0, 1.25, 0.46, 0.07, side=-1), gap(29.0, 1.32, 0.46, 0.07),
                   roof(34.0, -1, 1.2, 0.46, 0.07, window=1.5), close(39.0, 1.15, 0.25, 0.055),
                   roof(44.0, 1, 1.2, 0.46, 0.07, window=1.5), slab(50.0, 1.25, 0.64, 0.07),
                   roof(55.0, 1, 1.2, 0.46, 0.07, window=1.5), gap(60.0, 1.28, 0.46, 0.07),
                   chimney(65.3, 1.25, 0.46, 0.07)], tufts=0.3,
         palette=dict(rock=[0.50, 0.56, 0.66], rockDark=[0.28, 0.32, 0.40], crevice=[0.08, 0.09, 0.14],
                      face=[0.40, 0.45, 0.54], faceDark=[0.24, 0.27, 0.34], moss=[0.40, 0.54, 0.40],
                      snow=[0.95, 0.97, 1.0], snowLine=47.0, wallSnow=False, grainSeed=25, grainScale=0.5, strata=1.8,
                      faceWidth=5.7),
         sky=dict(top=[0.20, 0.16, 0.40], horizon=[0.86, 0.56, 0.66]),
         background=[dict(kind="mountains", color=[0.36, 0.30, 0.50], z=70, follow=0.1, base=-2, amplitude=4.0, seed=16),
                     dict(kind="mountains", color=[0.26, 0.22, 0.38], z=50, follow=0.2, base=-4, amplitude=2.0, seed=17),
                     dict(kind="clouds", color=[0.95, 0.70, 0.80, 0.6], z=60, follow=0.153, base=10.5, speed=0.15, seed=18)]),
    # The longest, widest, sparsest chimney: six roofs passed on both sides, snow above 52 m.
    dict(id=6, name="Summit Peak", height=77.7, seed=79, spacing=0.5,
         sections=[chimney(6.0, 1.25, 0.5, 0.06), roof(11.0, -1, 1.2, 0.5, 0.06, window=1.5),
                   slab(17.0, 1.25, 0.65, 0.06), roof(22.0, 1, 1.2, 0.5, 0.06, window=1.5),
                   gap(27.0, 1.3, 0.5, 0.06), rest(29.0, 1.25, 0.5, 0.06, side=1),
                   roof(34.0, 1, 1.2, 0.5, 0.06, window=1.5), close(39.0, 1.15, 0.26, 0.05),
                   roof(44.0, -1, 1.2, 0.5, 0.06, window=1.5), slab(50.0, 1.28, 0.66, 0.06),
                   roof(55.0, -1, 1.2, 0.5, 0.06, window=1.5), gap(61.0, 1.33, 0.5, 0.06),
                   roof(66.0, 1, 1.2, 0.5, 0.06, window=1.5), close(71.0, 1.15, 0.26, 0.05),
                   dogleg(77.7, 0.6, 1.25, 0.5, 0.06, bend=2.5)], tufts=0.25,
         palette=dict(rock=[0.70, 0.68, 0.66], rockDark=[0.40, 0.38, 0.38], crevice=[0.10, 0.10, 0.12],
                      face=[0.56, 0.55, 0.55], faceDark=[0.32, 0.32, 0.34], moss=[0.40, 0.52, 0.32],
                      snow=[0.96, 0.98, 1.0], snowLine=52.0, grainSeed=29, grainScale=0.5, strata=1.0,
                      faceWidth=5.9),
         sky=dict(top=[0.08, 0.26, 0.62], horizon=[0.74, 0.86, 0.98]),
         background=[dict(kind="snowpeaks", color=[0.62, 0.70, 0.84], z=70, follow=0.1, base=-2, amplitude=5.0, seed=19),
                     dict(kind="mountains", color=[0.40, 0.48, 0.62], z=50, follow=0.2, base=-4, amplitude=2.2, seed=20),
                     dict(kind="clouds", color=[1.0, 1.0, 1.0, 0.9], z=60, follow=0.129, base=10.5, speed=0.35, seed=21)]),
]


# What each place along a climb looks like, apart from its shape: nothing here moves a piece.
# `bands` are strata of other stone, (from, to, rock, rockDark) in metres above the start, worn by
# the holds and, a shade of it, by the wall; `light` the light and the sky at heights on the way up,
# (height, tint of the rock, sky top, sky horizon), blended between; `open` the stretches where the
# chimney's far side is broken open onto the sky and the land behind.
LOOKS = {
    # Warm sandstone in the sun: a yellow band low down, a rusty one higher, golden light at the top.
    0: dict(bands=[(6.5, 9.5, [0.95, 0.84, 0.56], [0.66, 0.56, 0.36]), (15.0, 17.8, [0.80, 0.46, 0.32], [0.50, 0.27, 0.20])],
            light=[(0.0, [0.82, 0.87, 1.0], [0.30, 0.55, 0.88], [0.84, 0.91, 0.98]),
                   (13.0, [1.0, 0.98, 0.95], [0.32, 0.58, 0.90], [0.86, 0.92, 0.98]),
                   (26.2, [1.0, 0.84, 0.62], [0.26, 0.46, 0.82], [1.0, 0.82, 0.56])],
            open=[(13.5, 17.5), (19.5, 23.0)]),
    # Down in the canyon the light is cool and dim; dark varnished rock at the foot, a white cap of
    # cross-bedded sandstone half way, the top burning orange in a low sun.
    1: dict(bands=[(5.5, 9.0, [0.50, 0.26, 0.24], [0.28, 0.13, 0.13]), (22.0, 25.5, [0.95, 0.85, 0.70], [0.70, 0.56, 0.44]),
                   (32.0, 33.8, [0.62, 0.36, 0.42], [0.36, 0.18, 0.24])],
            light=[(0.0, [0.66, 0.70, 0.92], [0.24, 0.36, 0.66], [0.70, 0.66, 0.72]),
                   (12.0, [0.80, 0.82, 0.95], [0.28, 0.44, 0.76], [0.86, 0.76, 0.66]),
                   (22.0, [1.0, 0.97, 0.92], [0.30, 0.50, 0.82], [0.98, 0.80, 0.58]),
                   (36.8, [1.0, 0.80, 0.58], [0.34, 0.30, 0.58], [1.0, 0.62, 0.36])],
            open=[(20.0, 24.5), (28.5, 32.5)]),
    # Misty and green low down, dark diorite among the granite, pink granite higher, clearing above.
    2: dict(bands=[(11.0, 13.5, [0.40, 0.44, 0.44], [0.20, 0.23, 0.24]), (23.5, 26.5, [0.80, 0.62, 0.58], [0.50, 0.38, 0.36])],
            light=[(0.0, [0.82, 0.92, 0.86], [0.56, 0.66, 0.70], [0.84, 0.88, 0.86]),
                   (20.0, [0.95, 0.98, 0.94], [0.50, 0.64, 0.76], [0.86, 0.90, 0.88]),
                   (42.7, [1.0, 0.98, 0.90], [0.28, 0.52, 0.86], [0.84, 0.92, 0.98])],
            open=[(21.0, 25.0), (33.0, 37.5)]),
    # Limestone by the sea: warm ochre beds low, a grey-blue bed in a cool sea light half way, white
    # at the top in full sun.
    3: dict(bands=[(10.0, 13.0, [0.92, 0.78, 0.52], [0.64, 0.50, 0.32]), (24.5, 28.0, [0.62, 0.70, 0.78], [0.36, 0.42, 0.50]),
                   (38.0, 41.5, [1.0, 0.99, 0.96], [0.78, 0.76, 0.72])],
            light=[(0.0, [1.0, 0.90, 0.76], [0.14, 0.50, 0.78], [0.80, 0.88, 0.86]),
                   (25.0, [0.88, 0.94, 1.0], [0.12, 0.48, 0.80], [0.70, 0.92, 0.96]),
                   (49.6, [1.0, 1.0, 1.0], [0.06, 0.38, 0.80], [0.84, 0.95, 1.0])],
            open=[(25.5, 29.0), (38.0, 41.5)]),
    # Basalt at dusk: a rust-red bed of weathered lava low, a grey ash bed higher; the light turns
    # from dusky violet at the foot to the sunset's orange on top.
    4: dict(bands=[(17.0, 20.0, [0.62, 0.36, 0.30], [0.36, 0.20, 0.18]), (26.5, 29.5, [0.72, 0.70, 0.66], [0.44, 0.42, 0.40])],
            light=[(0.0, [0.74, 0.72, 0.90], [0.20, 0.20, 0.42], [0.80, 0.52, 0.50]),
                   (28.0, [0.92, 0.86, 0.88], [0.28, 0.30, 0.56], [0.98, 0.62, 0.40]),
                   (56.8, [1.0, 0.80, 0.62], [0.40, 0.30, 0.50], [1.0, 0.70, 0.36])],
            open=[(30.5, 33.0), (44.0, 47.0), (50.0, 53.0)]),
    # Slate in the twilight: a rusty bed low, a green one half way, snow and a cold blue light on top.
    5: dict(bands=[(14.0, 16.5, [0.62, 0.46, 0.40], [0.36, 0.26, 0.24]), (30.0, 32.5, [0.44, 0.56, 0.50], [0.24, 0.32, 0.28])],
            light=[(0.0, [0.90, 0.80, 0.86], [0.22, 0.16, 0.40], [0.90, 0.56, 0.62]),
                   (32.0, [0.86, 0.86, 0.96], [0.16, 0.16, 0.40], [0.74, 0.56, 0.70]),
                   (65.3, [0.78, 0.84, 1.0], [0.08, 0.10, 0.30], [0.50, 0.56, 0.80])],
            open=[(51.0, 54.5)]),
    # The long climb: warm granite low, a dark band of gneiss, into snow and thin, cold light.
    6: dict(bands=[(18.0, 21.0, [0.78, 0.66, 0.56], [0.46, 0.38, 0.32]), (38.5, 42.0, [0.36, 0.34, 0.38], [0.18, 0.17, 0.21])],
            light=[(0.0, [0.96, 0.92, 0.86], [0.12, 0.34, 0.68], [0.78, 0.86, 0.94]),
                   (40.0, [0.92, 0.94, 0.98], [0.08, 0.26, 0.62], [0.74, 0.86, 0.98]),
                   (77.7, [0.82, 0.88, 1.0], [0.04, 0.14, 0.46], [0.70, 0.82, 1.0])],
            open=[(40.0, 43.5), (57.0, 60.0), (67.0, 70.0)]),
}



def r2(v):
    return round(v, 3)


def ccw(points):
    area = sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points)))
    return points if area > 0 else list(reversed(points))


def piece(kind, points):
    return dict(kind=kind, points=[[r2(x), r2(y)] for x, y in ccw(points)])


def flake(rng, side, face, y0, y1, teeth, kind="crack"):
    # One of the flakes lining a chimney's edge, cut on the slant: it leans in toward the top,
    # where its flat lip stands `teeth` proud of the flake above. A hand rising along the edge
    # slides up the slant; one coming down lands on a lip. Every flake is its own piece, so a hand
    # or a foot that slides from one onto the next touches rock anew. No two are cut alike: the
    # lip stands out a little more or less, its top tilts, and the slant is broken once.
    lip = teeth * rng.uniform(0.9, 1.15)
    lo = face + side * lip
    hi = face + side * rng.uniform(-0.015, 0.015)
    back = face + side * (lip + 0.12)
    # The slant's break bulges a little toward the chimney, never in: a notch would catch a rising hand.
    t = rng.uniform(0.35, 0.65)
    mid_y = y0 + (y1 - 0.03 - y0) * t
    mid_x = lo + (hi - lo) * t - side * rng.uniform(0.0, 0.02)
    foot = y0 + rng.uniform(0.0, 0.02)
    return piece(kind, [(back, y0), (lo, foot), (mid_x, mid_y), (hi, y1 - 0.03), (hi + side * 0.03, y1),
                        (back + side * 0.02, y1)])


def shelf_piece(rng, side, face, y0, y1, teeth):
    # A resting ledge: a block that stands SHELF out from the wall into the chimney, flat on top,
    # undercut below so a rising hand slides past it and a foot lands on it.
    back = face + side * (teeth + 0.12)
    out = face - side * SHELF * rng.uniform(0.9, 1.1)
    return piece("ledge", [(back, y0), (face + side * teeth, y0), (out, y1 - 0.12), (out, y1 - 0.02),
                           (out + side * 0.03, y1), (back, y1)])


def wall(rng, side, face, y0, y1):
    # The rock behind the flakes, out to the edge of the line, its face (face(y): x at height y)
    # a little ragged.
    outer = side * (HALF_LINE - 0.03)
    n = max(1, int((y1 - y0) / 0.5))
    ys = [y0 + (y1 - y0) * i / n for i in range(n + 1)]
    pts = [(outer, y0)] + [(face(y) + side * (rng.uniform(0.0, 0.04) if 0 < i < n else 0)) for i, y in enumerate(ys)]
    pts = [pts[0]] + list(zip(pts[1:], ys))
    # The back stays clear of the face where the wall runs thin (a chimney jogged out to the edge).
    room = lambda y: max(0.0, side * (outer - face(y)) - 0.1)
    pts.append((outer - side * min(rng.uniform(0.0, 0.2), room(y1)), y1))
    for y in reversed(ys[1:-1]):
        pts.append((outer - side * min(rng.uniform(0.0, 0.25), room(y)), y))
    return piece("crack", pts)


def pothole(side, face, floor, bottom, top):
    # A basin cut into a chimney wall, its lip flush with the wall's face, the water 0.45 m deep
    # in it, and a shallow alcove of open air over it up to `top`, the wall behind closing it.
    # Too narrow for the body: a hand or a foot splashes in, the climber does not get stuck.
    inner, wall, back = face + side * 0.15, face + side * 0.6, face + side * 0.7
    pts = [(back, bottom), (face, bottom), (face, floor + 0.5), (face + side * 0.06, floor + 0.56), (inner, floor + 0.5),
           (inner, floor), (wall, floor), (wall, floor + 0.52), (back, floor + 0.56)]
    outer = side * (HALF_LINE - 0.03)
    behind = [(back, bottom), (outer, bottom), (outer - side * 0.15, top), (back + side * 0.05, top), (back, floor + 0.6)]
    lo, hi = sorted((inner, wall))
    water = dict(x=r2((lo + hi) / 2), y=r2(floor), width=r2(hi - lo), height=0.45)
    return [piece("basin", pts), piece("crack", behind)], water


def chimney(rng, pieces, water, decorations, section, y0, y1, centre0, tufts):
    """Both walls of a chimney from y0 to y1. The section's `width` is the air between the lips,
    `step` the height of a flake, `teeth` how far each lip stands out, `lean` how far the
    chimney's middle moves sideways per metre climbed, and `wander` the middle's wobble. The
    wall behind the flakes comes in blocks of about `block` metres."""
    width, step, teeth = section["width"], section["step"], section["teeth"]
    lean, wander, block = section.get("lean", 0.0), section.get("wander", 0.0), section.get("block", 3.0)
    if "shift" in section:
        # A dog-leg: the chimney steps sideways by `shift` over the section.
        lean = section["shift"] / max(0.5, y1 - y0)
    shelves = sorted(section.get("shelves", []), key=lambda s: s[1])
    if "rest_side" in section:
        shelves.append((section["rest_side"], y0 + 0.3))
    phase = rng.uniform(0, 6.28)
    pools = [p for p in section.get("pools", []) if y0 + 1.0 < p[1] < y1 - 2.5]
    bend = section.get("bend")
    if bend:
        # A sharp dog-leg: straight walls, then the whole step sideways over the last `bend` metres.
        shift = section["shift"]
        middle = lambda y: (centre0 + shift * min(1.0, max(0.0, (y - (y1 - bend)) / bend)) +
                            wander * math.sin(y * 0.45 + phase))
    else:
        middle = lambda y: centre0 + lean * (y - y0) + wander * math.sin(y * 0.45 + phase)

    offset = [0.0]

    def face(side, y, out=0.0):
        # x of a wall's face (set back by `out`) at height y; over the start, clear of the raised hands.
        x = middle(y) + offset[0] + side * (width / 2 + out)
        return side * max(side * x, START_HANDS + out) if y < START_CLEAR else x

    # Each wall as a run of flakes: its side, from, to, and how far off the chimney's middle.
    runs = [(-1, y0, y1, 0.0), (1, y0, y1, 0.0)]
    roof_side = section.get("roof_side")
    if roof_side:
        # Under a roof the wall on its open side stops short, its top the ledge out, and the
        # chimney above goes on over that ledge: its far wall stands on the ledge's back.
        ledge = y1 - section["window"]
        runs[(roof_side + 1) // 2] = (roof_side, y0, ledge, 0.0)
        runs.append((roof_side, ledge + 0.01, y1, roof_side * section["jog"]))
    for side, y, y_end, offset[0] in runs:
        wall_from = None
        while y < y_end - 0.05:
            pool = pools[0] if pools and pools[0][0] == side else None
            if pool and y > pool[1] - 0.7:
                # A pothole in this wall, full of water, with open air over it.
                floor = pools.pop(0)[1]
                p, w = pothole(side, middle(floor) + side * width / 2, floor, y, floor + 2.0)
                pieces += p
                water.append(w)
                # The flakes go on again a hand's gap over the basin; the wall behind them only
                # over the alcove.
                y, wall_from = floor + 1.2, floor + 2.01
                continue
            top = min(y + block * rng.uniform(0.7, 1.3), y_end)
            if y_end - top < block * 0.5:
                top = y_end
            if pool and top > pool[1] - 0.7:
                # The flakes go on right up to the pothole's thin floor.
                top = pool[1] - 0.16
            # The flakes, then the wall behind them, set back by the flakes' depth.
            f = y
            while f < top - 0.05:
                ftop = min(f + step * rng.uniform(0.85, 1.15), top)
                if top - ftop < step * 0.5:
                    ftop = top
                shelf = next((sh for sh in shelves if sh[0] == side and f <= sh[1] < ftop + 0.01), None)
                if shelf:
                    # A resting ledge: one flake's lip stands out far enough for a foot.
                    shelves.remove(shelf)
                    pieces.append(shelf_piece(rng, side, face(side, ftop), f, ftop, teeth))
                else:
                    pieces.append(flake(rng, side, face(side, f if f < START_CLEAR else ftop), f, ftop, teeth))
                f = ftop + 0.01
            pieces.append(wall(rng, side, lambda h: face(side, h, teeth + 0.1), wall_from or y, top))
            wall_from = None
            if rng.random() < tufts * 0.5:
                decorations.append(dict(kind="tuft", x=r2(side * (HALF_LINE - 0.4)), y=r2(top), scale=r2(rng.uniform(0.6, 0.9))))
            y = top + 0.01
    if roof_side:
        return centre0 + roof_side * section["jog"]
    return centre0 + (section["shift"] if bend else lean * (y1 - y0))


def ground_piece(rng, pieces, decorations):
    # The ground runs far past the face: a climber thrown off the side lands and can hop back
    # instead of falling for ever out of sight.
    ground = [(-40.0, -8.0), (40.0, -8.0), (40.0, 0.6), (5.0, 0.3), (3.2, 0.15), (2.0, 0.04), (1.2, 0.0), (-1.2, 0.0),
              (-2.1, 0.05), (-3.4, 0.2), (-5.0, 0.35), (-40.0, 0.6)]
    pieces.append(piece("ground", ground))
    for x in (-2.6, -1.7, 1.6, 2.5):
        decorations.append(dict(kind="tuft", x=r2(x + rng.uniform(-0.2, 0.2)), y=0.03, scale=1.2))
    decorations.append(dict(kind="pine", x=-2.9, y=0.12, scale=1.3))
    decorations.append(dict(kind="pine", x=3.0, y=0.1, scale=1.0))
    decorations.append(dict(kind="stone", x=0.9, y=0.0, scale=1.0))
    decorations.append(dict(kind="stone", x=-1.9, y=0.03, scale=2.4))
    decorations.append(dict(kind="stone", x=2.1, y=0.02, scale=1.8))
    decorations.append(dict(kind="tuft", x=-1.3, y=0.0, scale=1.6))
    decorations.append(dict(kind="tuft", x=1.5, y=0.0, scale=1.4))


def build(recipe):
    """A climb up chimneys: `sections` lists each one's top and shape, from the ground up; the
    last ends at the summit, a block on top of its left wall with the cup at the chimney's edge."""
    rng = random.Random(recipe["seed"])
    height = recipe["height"]
    pieces, water, decorations = [], [], []
    ground_piece(rng, pieces, decorations)
    y, centre = FLOOR, 0.0
    for section in recipe["sections"]:
        top = min(section["top"], height - SUMMIT_DEPTH)
        centre = section.get("centre", centre)
        centre = chimney(rng, pieces, water, decorations, section, y, top, centre, recipe["tufts"])
        y = top + 0.01
    last = recipe["sections"][-1]
    lip = centre - last["width"] / 2
    pieces.append(piece("summit", [(-HALF_LINE + 0.05, height - SUMMIT_DEPTH + 0.01), (lip - last["teeth"], height - SUMMIT_DEPTH + 0.01), (lip, height - 0.05),
                                   (lip - 0.05, height), (-HALF_LINE + 0.2, height), (-HALF_LINE + 0.05, height - 0.1)]))
    cup = lip - 0.3
    decorations.append(dict(kind="flag", x=r2(-HALF_LINE + 0.5), y=r2(height), scale=1.0))
    decorations.append(dict(kind="tuft", x=r2(cup - 0.6), y=r2(height), scale=1.0))
    look = LOOKS.get(recipe["id"], {})
    resting_places(pieces, decorations)
    return dict(id=recipe["id"], name=recipe["name"], height=height, spacing=recipe["spacing"],
                start=[0.0, 0.0], cup=[r2(cup), height], palette=recipe["palette"], sky=recipe["sky"],
                background=recipe["background"], sections=section_looks(recipe, look),
                bands=[dict(zip(("from", "to", "rock", "rockDark"), b)) for b in look.get("bands", [])],
                light=[dict(zip(("y", "tint", "top", "horizon"), s)) for s in look.get("light", [])],
                pieces=pieces, water=water, decorations=decorations)


# The name each section's look goes by in the file.
LOOK_KINDS = {"chimney": "chimney", "dog-leg": "dogleg", "roof": "roof", "slab": "slab", "wide": "gap",
              "close": "close", "resting": "rest"}


def section_looks(recipe, look):
    """Each section's stretch of the climb and its kind, for the game to paint it as that kind of
    place; `open` where the chimney's far side is broken open onto the sky."""
    out, y = [], 0.0
    for section in recipe["sections"]:
        top = min(section["top"], recipe["height"])
        entry = dict(kind=LOOK_KINDS[section["kind"].split()[0]], **{"from": r2(y), "to": r2(top)})
        if "roof_side" in section:
            entry["side"] = section["roof_side"]
        if "rest_side" in section:
            entry["side"] = section["rest_side"]
        out.append(entry)
        y = top
    for lo, hi in look.get("open", []):
        out.append(dict(kind="open", **{"from": lo, "to": hi}))
    return out


def resting_places(pieces, decorations):
    # A resting ledge is where climbers stop: a bolt with its chain in the wall over it, and a
    # tuft of grass on it. Placed by the ledge's own outline, drawing nothing from the route's
    # seed, so the pieces stay as they are.
    for p in pieces:
        if p["kind"] != "ledge":
            continue
        xs = [pt[0] for pt in p["points"]]
        top = max(pt[1] for pt in p["points"])
        side = 1 if sum(xs) > 0 else -1
        outer, inner = (max(xs), min(xs)) if side > 0 else (min(xs), max(xs))
        decorations.append(dict(kind="tuft", x=r2(inner + (outer - inner) * 0.45), y=r2(top), scale=0.7))
        decorations.append(dict(kind="bolt", x=r2(outer + side * 0.3), y=r2(top + 1.0), scale=1.6))


def route(recipe):
    """The route as its sections from the ground up, one line each, for the README."""
    lines, y = [], 0.0
    for section in recipe["sections"]:
        top = section["top"]
        what = section["kind"]
        detail = "%.2f m wide, flakes every %.2f m, lips %.2f m" % (section["width"], section["step"], section["teeth"])
        if "shift" in section:
            detail += ", stepping %.1f m sideways" % abs(section["shift"])
        if "roof_side" in section:
            detail += ", the %s wall ending %.2f m under the roof, the chimney going on %.2f m %s" % (
                "left" if section["roof_side"] < 0 else "right", section["window"], section["jog"],
                "left" if section["roof_side"] < 0 else "right")
        if "rest_side" in section:
            detail += ", a ledge to stand on at %.1f m on the %s wall" % (y + 0.3, "left" if section["rest_side"] < 0 else "right")
        if section.get("pools"):
            detail += ", %s in the right wall at %s m" % (
                "a pothole" if len(section["pools"]) == 1 else "potholes",
                " and ".join("%g" % p[1] for p in section["pools"]))
        lines.append("  %d. %g–%g m: %s (%s)" % (len(lines) + 1, y, top, what, detail))
        y = top
    lines.append("  %d. %.1f m: the summit block on the left wall, the cup at its edge" % (len(lines) + 1, recipe["height"]))
    return lines


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--routes":
        for recipe in RECIPES:
            print("- **%d %s** (%.1f m)" % (recipe["id"], recipe["name"], recipe["height"]))
            print("\n".join(route(recipe)))
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for recipe in RECIPES:
        rock = build(recipe)
        text = json.dumps(rock, indent=1)
        # One line per point and per colour.
        text = re.sub(r"\[\s*([-0-9.e]+(?:,\s*[-0-9.e]+)*)\s*\]",
                      lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
        with open(os.path.join(out, "rock%d.json" % recipe["id"]), "w") as f:
            f.write(text + "\n")
        print("rock%d.json: %d pieces, %d pools" % (recipe["id"], len(rock["pieces"]), len(rock["water"])))


if __name__ == "__main__":
    main()
