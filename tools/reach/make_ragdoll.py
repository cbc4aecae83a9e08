#!/usr/bin/env python3
"""Writes content/ragdoll.json from the proportions below, so the bind-pose geometry (centres,
anchors, leg angles) stays consistent when a length changes. Tuning values live here too."""
import json, math, sys

# Proportions of a 1.75 m climber, soles at y = 0, standing in the bind pose.
HIP_Y, HIP_X = 0.93, 0.09
THIGH_LEN, THIGH_OUT = 0.43, 30.0  # the bind pose stands wide, thighs 30 degrees out
ANKLE_Y = 0.09
SHOULDER_Y, SHOULDER_X = 1.45, 0.23
UPPER_ARM, FOREARM = 0.30, 0.26

# The climb's fixed forces (the grip breaks at 700 N, the lift is 50 N, 120 N in water) are sized
# for a small, light body: a grip that catches a body in flight stops its momentum, and the pull
# of that stop grows with the mass. The proportions of a lean 48.6 kg climber are kept and every
# mass, hinge spring and damper scaled by SCALE, so the limbs answer the stick as before (a spring
# scaled with the masses it moves keeps its speed) and the ratios between joined parts stay.
# 0.26 (12.6 kg) is the heaviest body whose hands keep every catch in reach after a full, half and
# sideways pull (content/ragdoll.md has the measurements); groundKoeff is set with it so that a
# full pull lifts the hands 1.5 m.
SCALE = 0.26
BASE_MASS = dict(pelvis=8.5, spine=12.75, head=3.8, upperArm=1.53, foreArm=1.02, hand=0.38, thigh=5.5, calf=2.55, foot=0.77)
# Weak arms, so a pull from a hang cannot tear the grips, quick enough to follow the stick.
BASE_HINGE = dict(upperArm=(60, 6), foreArm=(40, 3), thigh=(600, 30), calf=(600, 30), spine=(1500, 60),
                  neck=(150, 8), wrist=(10, 0.5), ankle=(100, 5))

T = dict(  # tuning
    mass={k: round(v * SCALE, 4) for k, v in BASE_MASS.items()},
    **{k: dict(spring=round(sp * SCALE, 4), damper=round(d * SCALE, 4)) for k, (sp, d) in BASE_HINGE.items()},
    groundKoeff=29, force=50,
)
if len(sys.argv) > 2:
    T.update(json.loads(sys.argv[2]))

def r(v): return round(v, 4)
def vec(*v): return [r(x) for x in v]

bodies, joints = [], []
def body(name, part, mass, pos, collider, angle=0.0, **extra):
    b = dict(name=name, part=part, mass=mass, position=vec(*pos))
    if angle: b["angle"] = r(angle)
    b["collider"] = collider
    b.update(extra)
    bodies.append(b)
def box(hx, hy, hz): return dict(type="box", halfExtents=vec(hx, hy, hz))
def capsule(rad, h): return dict(type="capsule", radius=rad, height=h)
def hinge(name, b, c, anchor, axis, spring, target, limits, **extra):
    j = dict(name=name, body=b, connected=c, anchor=vec(*anchor), axisZ=axis, useSpring=True,
             spring=dict(spring=spring["spring"], damper=spring["damper"], targetPosition=target),
             useLimits=True, limits=limits)
    j.update(extra)
    joints.append(j)

m = T["mass"]
limb = dict(linearDamping=0.05, angularDamping=0.3)
body("Bip01 Pelvis", "Pelvis", m["pelvis"], (0, 0.98, 0), box(0.15, 0.09, 0.1), **limb)
body("Bip01 Spine", "Spine", m["spine"], (0, 1.29, 0), box(0.16, 0.22, 0.1), **limb)
body("Bip01 Head", "Head", m["head"], (0, 1.64, 0), dict(type="sphere", radius=0.11), **limb)
hinge("spine", "Bip01 Spine", "Bip01 Pelvis", (0, 1.07), 1, T["spine"], 0, [-15, 15])
hinge("neck", "Bip01 Head", "Bip01 Spine", (0, 1.52), 1, T["neck"], 0, [-30, 30])

for side, s in (("L", -1), ("R", 1)):
    word = "left" if s < 0 else "right"
    sign = 1 if s < 0 else -1  # the controller drives the left limbs to positive angles
    # Arms hang straight in the bind pose and start raised to a hold above the head.
    x = s * SHOULDER_X
    elbow_y = SHOULDER_Y - UPPER_ARM
    wrist_y = elbow_y - FOREARM
    body(f"Bip01 {side} UpperArm", f"{side}UpperArm", m["upperArm"], (x, SHOULDER_Y - UPPER_ARM / 2, 0),
         capsule(0.045, 0.30), continuousCollision=False, **limb)
    body(f"Bip01 {side} Forearm", f"{side}ForeArm", m["foreArm"], (x, elbow_y - FOREARM / 2, 0),
         capsule(0.04, 0.26), continuousCollision=True, **limb)
    body(f"Bip01 {side} Hand", f"{side}Hand", m["hand"], (x, wrist_y - 0.065, 0), box(0.035, 0.065, 0.03),
         continuousCollision=True, friction=0.9, **limb)
    hinge(f"{word}SpringHand", f"Bip01 {side} UpperArm", "Bip01 Spine", (x, SHOULDER_Y), -1, T["upperArm"],
          sign * 150, [-20, 170] if s < 0 else [-170, 20])
    hinge(f"{word}SpringForehand", f"Bip01 {side} Forearm", f"Bip01 {side} UpperArm", (x, elbow_y), -1,
          T["foreArm"], sign * 15, [-5, 60] if s < 0 else [-60, 5])
    hinge(f"{word}Wrist", f"Bip01 {side} Hand", f"Bip01 {side} Forearm", (x, wrist_y), -1, T["wrist"], 0, [-50, 50])

    # Legs: thighs out, calves straight down, feet flat.
    hip = (s * HIP_X, HIP_Y)
    a = math.radians(THIGH_OUT)
    knee = (hip[0] + s * THIGH_LEN * math.sin(a), hip[1] - THIGH_LEN * math.cos(a))
    body(f"Bip01 {side} Thigh", f"{side}Thing", m["thigh"], ((hip[0] + knee[0]) / 2, (hip[1] + knee[1]) / 2, 0),
         capsule(0.07, 0.46), angle=s * THIGH_OUT, **limb)
    body(f"Bip01 {side} Calf", f"{side}Calf", m["calf"], (knee[0], (knee[1] + ANKLE_Y) / 2 + 0.01, 0),
         capsule(0.055, 0.44), continuousCollision=True, **limb)
    body(f"Bip01 {side} Foot", f"{side}Foot", m["foot"], (knee[0] + s * 0.03, 0.045, 0), box(0.08, 0.045, 0.1),
         continuousCollision=True, friction=1.0, **limb)
    hinge(f"{word}SpringUp", f"Bip01 {side} Thigh", "Bip01 Pelvis", hip, -1, T["thigh"], 0,
          [-20, 100] if s < 0 else [-100, 20])
    # The knees bend toward the middle, so with the feet planted the climber squats frog-legged.
    hinge(f"{word}SpringDown", f"Bip01 {side} Calf", f"Bip01 {side} Thigh", knee, 1 if s < 0 else -1,
          T["calf"], 0, [-5, 120])
    hinge(f"{word}Ankle", f"Bip01 {side} Foot", f"Bip01 {side} Calf", (knee[0], ANKLE_Y), -s, T["ankle"], 0, [-40, 40])

# Parts in the order the hits number them.
order = ["Pelvis", "Spine", "LUpperArm", "LForeArm", "LHand", "RUpperArm", "RForeArm", "RHand", "Head",
         "LThing", "LCalf", "LFoot", "RThing", "RCalf", "RFoot"]
bodies.sort(key=lambda b: order.index(b["part"]))
doc = dict(
    layer=8,
    freeze=["positionZ", "rotationX", "rotationY"],
    pelvisFreeze=["positionX", "positionY", "positionZ", "rotationX", "rotationY", "rotationZ"],
    constantForce=dict(body="Bip01 Spine", force=[0, T["force"], 0]),
    groundKoeff=T["groundKoeff"],
    bodies=bodies, joints=joints)
out = sys.argv[1] if len(sys.argv) > 1 else "content/ragdoll.json"
with open(out, "w") as f:
    text = json.dumps(doc, indent=2)
    # Short lists of numbers or names on one line.
    import re
    text = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]", lambda mo: "[" + ", ".join(x.strip() for x in mo.group(1).split(",")) + "]", text)
    f.write(text + "\n")
