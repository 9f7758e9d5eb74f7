#!/usr/bin/env python3
"""Writes the twelve shipped level definitions (content/levels/level_NN.json).

The course runs along +z from z = 0: a closed start piece, straight pieces, and the closed end
piece that carries the helicopter. Levels grow longer and busier: more followers, police from
level 5, moving obstacles from level 3. Run from the repository root.
"""
import json
import os

PIECE_LEN = {"RoadStart": 10, "Road10": 10, "Road20": 20, "RoadEnd": 20}
HOVER = 2.5  # the helicopter cabin's height above the pad

# Each level: middle pieces, girl's share of the course, followers, bystanders, static props,
# moving props (id, z share), camera men.
LEVELS = [
    dict(middle=["Road10", "Road10"], girl=0.32, followers=[(0.62, 4.0, 6)], bystanders=[(0.45, -4.5), (0.7, 4.8)],
         props=[("Cone", -3.0, 0.52), ("Barrier", 3.0, 0.72)], moving=[], cams=2),
    dict(middle=["Road20", "Road10"], girl=0.3, followers=[(0.55, -3.5, 6), (0.72, 3.5, 6)],
         bystanders=[(0.4, 4.8), (0.62, -4.8), (0.8, 4.8)],
         props=[("Crate", 2.5, 0.45), ("Cone", -2.5, 0.62), ("Barrier", 2.8, 0.8)], moving=[], cams=2),
    dict(middle=["Road20", "Road20"], girl=0.28, followers=[(0.5, 3.5, 7), (0.68, -3.5, 7)],
         bystanders=[(0.38, -4.8), (0.6, 4.8), (0.82, -4.8)],
         props=[("CrateStack", -3.0, 0.42), ("Cone", 3.2, 0.76)], moving=[("Truck", 0.6)], cams=2),
    dict(middle=["Road10", "Road20", "Road10"], girl=0.28, followers=[(0.48, -3.0, 7), (0.62, 3.5, 7), (0.78, -3.5, 7)],
         bystanders=[(0.4, 4.8), (0.56, -4.8), (0.7, 4.8), (0.86, -4.8)],
         props=[("Barrier", -3.0, 0.4), ("Crate", 3.0, 0.55), ("Cone", -3.0, 0.84)], moving=[("Truck", 0.7)], cams=2),
    dict(middle=["Road20", "Road20", "Road10"], girl=0.26, followers=[(0.46, 3.0, 7), (0.6, -3.5, 7), (0.74, 3.5, 7)],
         police=[(0.84, -3.0, 8)], bystanders=[(0.36, -4.8), (0.52, 4.8), (0.68, -4.8), (0.9, 4.8)],
         props=[("Fence", -3.8, 0.42), ("CrateStack", 3.2, 0.66)], moving=[("LiftBackTruck", 0.56)], cams=3),
    dict(middle=["Road20", "Road10", "Road20"], girl=0.25, followers=[(0.44, -3.0, 7), (0.56, 3.5, 7), (0.7, -3.5, 7)],
         police=[(0.82, 3.0, 8)], bystanders=[(0.34, 4.8), (0.5, -4.8), (0.64, 4.8), (0.88, -4.8)],
         props=[("Crate", -2.8, 0.38), ("Barrier", 3.0, 0.62), ("Cone", -3.0, 0.9)], moving=[("TruckLong", 0.76)], cams=3),
    dict(middle=["Road20", "Road20", "Road20"], girl=0.24, followers=[(0.42, 3.0, 7), (0.54, -3.5, 7), (0.66, 3.5, 7), (0.78, -3.0, 7)],
         police=[(0.88, 3.0, 8)], bystanders=[(0.32, -4.8), (0.48, 4.8), (0.6, -4.8), (0.74, 4.8), (0.9, -4.8)],
         props=[("CrateStack", -3.2, 0.36), ("Fence", 3.8, 0.58)], moving=[("Crane", 0.5), ("Truck", 0.82)], cams=3),
    dict(middle=["Road10", "Road20", "Road20", "Road10"], girl=0.22, followers=[(0.4, -3.0, 7), (0.52, 3.5, 7), (0.64, -3.5, 7), (0.76, 3.0, 7)],
         police=[(0.86, -3.0, 8)], bystanders=[(0.3, 4.8), (0.46, -4.8), (0.58, 4.8), (0.72, -4.8), (0.88, 4.8)],
         props=[("Barrier", 3.0, 0.34), ("Crate", -3.0, 0.7), ("Cone", 3.0, 0.9)], moving=[("LiftBackTruck", 0.46), ("TruckLong", 0.8)], cams=3),
    dict(middle=["Road20", "Road20", "Road20", "Road10"], girl=0.22, followers=[(0.38, 3.0, 7), (0.5, -3.5, 7), (0.6, 3.5, 7), (0.72, -3.0, 7)],
         police=[(0.82, 3.0, 8), (0.9, -3.0, 8)], bystanders=[(0.3, -4.8), (0.44, 4.8), (0.56, -4.8), (0.68, 4.8), (0.8, -4.8)],
         props=[("Fence", -3.8, 0.34), ("CrateStack", 3.2, 0.64)], moving=[("Crane", 0.46), ("Truck", 0.76)], cams=4),
    dict(middle=["Road20", "Road20", "Road20", "Road20"], girl=0.2, followers=[(0.36, -3.0, 7), (0.46, 3.5, 7), (0.56, -3.5, 7), (0.66, 3.0, 7), (0.76, -3.0, 7)],
         police=[(0.84, 3.0, 8), (0.92, -3.0, 8)], bystanders=[(0.28, 4.8), (0.42, -4.8), (0.52, 4.8), (0.62, -4.8), (0.74, 4.8), (0.86, -4.8)],
         props=[("Crate", 3.0, 0.32), ("Barrier", -3.0, 0.5), ("Cone", 3.2, 0.7)], moving=[("LiftBackTruck", 0.4), ("TruckLong", 0.6), ("Truck", 0.8)], cams=4),
    dict(middle=["Road20", "Road20", "Road10", "Road20", "Road10"], girl=0.2, followers=[(0.34, 3.0, 7), (0.44, -3.5, 7), (0.54, 3.5, 7), (0.64, -3.0, 7), (0.74, 3.0, 7)],
         police=[(0.82, -3.0, 8), (0.9, 3.0, 8)], bystanders=[(0.26, -4.8), (0.4, 4.8), (0.5, -4.8), (0.6, 4.8), (0.7, -4.8), (0.86, 4.8)],
         props=[("CrateStack", -3.2, 0.3), ("Fence", 3.8, 0.48), ("Cone", -3.0, 0.68)], moving=[("Crane", 0.38), ("Truck", 0.58), ("LiftBackTruck", 0.78)], cams=4),
    dict(middle=["Road20", "Road20", "Road20", "Road20", "Road20"], girl=0.18, followers=[(0.32, -3.0, 7), (0.42, 3.5, 7), (0.5, -3.5, 7), (0.6, 3.0, 7), (0.7, -3.0, 7), (0.78, 3.5, 7)],
         police=[(0.86, 3.0, 8), (0.92, -3.0, 8)], bystanders=[(0.24, 4.8), (0.36, -4.8), (0.46, 4.8), (0.56, -4.8), (0.66, 4.8), (0.76, -4.8), (0.88, 4.8)],
         props=[("Barrier", 3.0, 0.28), ("Crate", -3.0, 0.44), ("CrateStack", 3.2, 0.62), ("Cone", -3.0, 0.84)],
         moving=[("LiftBackTruck", 0.36), ("Crane", 0.54), ("TruckLong", 0.72), ("Truck", 0.88)], cams=4),
]

CROWD_LOOKS = ["Man1", "Man2", "Man3", "Worker", "Fan"]


def pos(x, y, z):
    return {"x": round(x, 2), "y": round(y, 2), "z": round(z, 2)}


def clear_of_chasers(z, chaser_z, girl_z, end_z, min_gap=6.0):
    """A moving obstacle stands where no chaser waits close by: a runner who stops to let it pass
    must not be caught standing. Moves it to the middle of the nearest wide gap between chasers."""
    if all(abs(c - z) >= min_gap for c in chaser_z):
        return z
    edges = [girl_z + 4.0] + sorted(chaser_z) + [end_z]
    gaps = [((a + b) / 2, b - a) for a, b in zip(edges, edges[1:]) if b - a >= 2 * min_gap]
    if not gaps:
        return z
    return min(gaps, key=lambda g: abs(g[0] - z))[0]


def spread_chasers(plan, at, run_to, min_gap=10.0):
    """Positions along the course of the followers then the police, in definition order."""
    shares = [f[0] for f in plan["followers"]] + [p[0] for p in plan.get("police", [])]
    zs = [at(s) for s in shares]
    ordered = sorted(zs)
    if all(b - a >= min_gap for a, b in zip(ordered, ordered[1:])):
        return zs
    first = at(plan["girl"]) + 9.0
    last = max(first, run_to - 1.0)
    step = (last - first) / max(len(zs) - 1, 1)
    rank = sorted(range(len(zs)), key=lambda i: zs[i])
    out = [0.0] * len(zs)
    for k, i in enumerate(rank):
        out[i] = first + k * step
    return out


def build(index, plan):
    pieces = ["RoadStart"] + plan["middle"] + ["RoadEnd"]
    track, z = [], 0.0
    for p in pieces:
        track.append({"TrackID": p, "POS": pos(0, 0, z)})
        z += PIECE_LEN[p]
    length = z
    run_from, run_to = 6.0, length - 20  # the end piece begins at length - 20
    at = lambda share: run_from + (run_to - run_from) * share
    heli_z = length - 9

    # Chasers stand at least 10 m apart along the course, so a runner can pass one before the
    # next is on him; where the plan packs them closer they are spread evenly instead.
    chaser_z = spread_chasers(plan, at, run_to)
    ai, n = [], 0
    for share, x, detect in plan["followers"]:
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": detect, "AiBehaviour": 1,
                   "HairID": n % 4, "HatID": (n % 4) - 1, "POS": pos(x, 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    for share, x, detect in plan.get("police", []):
        ai.append({"AiID": "Police", "DetectRange": detect, "AiBehaviour": 1, "HairID": n % 4, "HatID": 0,
                   "POS": pos(x, 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    for share, x in plan["bystanders"]:
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": 4, "AiBehaviour": 0,
                   "HairID": n % 4, "HatID": (n % 3) - 1, "POS": pos(x, 0, at(share)),
                   "ROT": {"y": 90 if x < 0 else -90}})
        n += 1

    props = [{"PropID": pid, "POS": pos(x, 0, at(share)), "ROT": {"y": 0}} for pid, x, share in plan["props"]]
    for pid, share in plan["moving"]:
        z = clear_of_chasers(at(share), chaser_z, at(plan["girl"]), run_to + 2)
        props.append({"PropID": pid, "POS": pos(0, 0, z), "ROT": {"y": 0}})
    props.append({"PropID": "Helicopter", "POS": pos(0, HOVER, heli_z), "ROT": {"y": 0}})

    cams = []
    for k in range(plan["cams"]):
        side = -1 if k % 2 == 0 else 1
        cams.append({"CamID": "CameraMan", "HairID": k % 4, "HatID": (k % 3) - 1,
                     "POS": pos(side * 5.0, 0, heli_z - 6 - 2 * (k // 2)), "ROT": {"y": 90 if side < 0 else -90},
                     "OFF": {"x": side * (2.5 + k // 2), "y": 0, "z": 2.0 + k}})

    return {
        "level_id": str(index + 1),
        "TrackPiece": track,
        "TrackProp": props,
        "AiChar": ai,
        "CamChar": cams,
        "GirlChar": {"GirlID": "Girl" if index % 3 != 2 else "Bride", "HairID": index % 3,
                     "POS": pos(0, 0, at(plan["girl"])), "ROT": {"y": 180}},
        "PlayerChar": {"playerID": "Player", "HairID": index % 3, "POS": pos(0, 0, 3), "ROT": {"y": 0}},
        "NavBaker": {"SIZE": pos(14, 5, length + 2), "CENTER": pos(0, 1.5, length / 2)},
    }


def main():
    out_dir = os.path.join("content", "levels")
    for i, plan in enumerate(LEVELS):
        path = os.path.join(out_dir, "level_%02d.json" % (i + 1))
        with open(path, "w") as f:
            json.dump(build(i, plan), f, indent=2)
            f.write("\n")
        print(path)


if __name__ == "__main__":
    main()
