#!/usr/bin/env python3
"""Writes the twelve shipped level definitions (content/levels/level_NN.json).

The course runs along +z from z = 0: a closed start piece, pieces of several shapes (straight,
a square, a narrow alley or bridge, a shift sideways, a split round an island), and the closed end
piece that carries the helicopter's pad. Every piece of a level is of the level's place, whose
look the pieces carry. Levels grow longer and busier: more followers, police from level 5, moving
obstacles from level 3. Run from the repository root; `--table` prints docs/LEVELS.md's rows.
"""
import json
import os
import sys

# Shapes of track pieces (the second word of a piece's id, after its place): length, half width
# of the road between the rails, and how far the course's middle moves sideways along it.
SHAPES = {
    "Start": (10, 6.0, 0.0), "10": (10, 6.0, 0.0), "20": (20, 6.0, 0.0), "End": (20, 6.0, 0.0),
    "Square": (20, 12.0, 0.0), "Narrow": (10, 3.0, 0.0), "ShiftLeft": (20, 6.0, -4.0), "ShiftRight": (20, 6.0, 4.0),
    "Split": (20, 10.0, 0.0),
}
SHORT = {"S": "Start", "10": "10", "20": "20", "E": "End", "Sq": "Square", "N": "Narrow", "L": "ShiftLeft",
         "R": "ShiftRight", "Sp": "Split"}
PAD_Z = 11.0  # where the end piece's pad lies, from its start
# The helicopter hovers 3.5 above the pad, turned side-on to the course (ROT y 90). The win's view
# starts 5.25 above and 4.75 past where the runner steps into the boarding zone, and must see the
# helicopter from outside on every frame: side-on, the cabin and tail are well clear of it, and at
# this height the rotor has already risen past it when a runner at full pace boards; its 3-unit
# lift-off still takes it above 5, where the view rides it.
HOVER = 3.5
HELI_TURN = 90

# Each level: its place, its pieces between the start and the end, the girl's share of the run,
# followers (share or ("way", piece, side) for one way of a split, x from the middle, detect
# range), police likewise, bystanders (share, side), static props (id, x from the middle, share),
# moving props (id, index of the "20" piece they stand in the middle of), camera men.
# Levels 1 and 2 are won by running straight ahead; from level 3 on the way has to be chosen.
LEVELS = [
    dict(place="City", middle=["20", "10"], girl=0.3, followers=[(0.75, 5.0, 4)], bystanders=[(0.45, -1), (0.7, 1)],
         props=[("Cone", -3.5, 0.55), ("Barrier", 3.5, 0.8)], moving=[], cams=2),
    dict(place="Park", middle=["20", "Sq", "10"], girl=0.25, followers=[(0.6, -9.0, 5), (0.8, 5.0, 4)],
         bystanders=[(0.4, 1), (0.55, -1), (0.85, 1)], props=[("Crate", 3.5, 0.42), ("Cone", -3.5, 0.9)], moving=[], cams=2),
    dict(place="Harbour", middle=["20", "N", "20", "10"], girl=0.22, followers=[(0.45, 3.5, 6), (0.85, -3.0, 7)],
         bystanders=[(0.3, -1), (0.62, 1), (0.9, -1)], props=[("CrateStack", -3.0, 0.35)], moving=[("Truck", 3)], cams=2),
    dict(place="Night", middle=["10", "R", "20", "Sq"], girl=0.2, followers=[(0.42, -3.0, 7), (0.62, 3.5, 7), (0.85, -6.0, 7)],
         bystanders=[(0.3, 1), (0.5, -1), (0.75, 1)], props=[("Barrier", 3.0, 0.36), ("Cone", -8.0, 0.9)], moving=[("Truck", 3)], cams=2),
    dict(place="City", middle=["20", "Sp", "10", "L", "10"], girl=0.16, followers=[(0.34, 3.5, 7), (("way", 2, 1), 0, 7), (0.7, -3.0, 7)],
         police=[(0.88, 3.0, 8)], bystanders=[(0.25, -1), (0.6, 1), (0.8, -1)],
         props=[("Fence", -3.8, 0.78)], moving=[("LiftBackTruck", 1)], cams=3),
    dict(place="Park", middle=["20", "N", "20", "R", "Sq"], girl=0.14, followers=[(0.3, -3.0, 7), (0.55, 3.5, 7), (0.8, -7.0, 7)],
         police=[(0.92, 6.0, 8)], bystanders=[(0.22, 1), (0.45, -1), (0.7, 1)],
         props=[("Crate", -2.8, 0.25), ("Cone", 5.0, 0.86)], moving=[("TruckLong", 3)], cams=3),
    dict(place="Harbour", middle=["20", "Sp", "20", "L", "N", "10"], girl=0.12, followers=[(0.28, 3.0, 7), (("way", 2, -1), 0, 7), (0.6, -3.5, 7), (0.75, 3.0, 7)],
         police=[(0.9, 3.0, 8)], bystanders=[(0.2, -1), (0.5, 1), (0.7, -1), (0.92, 1)],
         props=[("CrateStack", -3.2, 0.18)], moving=[("Crane", 1), ("Truck", 3)], cams=3),
    dict(place="Night", middle=["20", "Sq", "20", "R", "N", "20"], girl=0.12, followers=[(0.26, -3.0, 7), (0.38, 6.0, 7), (0.58, 3.5, 7), (0.72, -3.0, 7)],
         police=[(0.88, -3.0, 8)], bystanders=[(0.18, 1), (0.46, -1), (0.66, 1), (0.9, -1)],
         props=[("Barrier", 3.0, 0.2), ("Cone", 3.0, 0.93)], moving=[("LiftBackTruck", 1), ("TruckLong", 3)], cams=3),
    dict(place="City", middle=["20", "L", "Sp", "20", "N", "20", "R"], girl=0.1, followers=[(0.22, 3.0, 7), (("way", 3, 1), 0, 7), (0.5, -3.5, 7), (0.68, 3.5, 7)],
         police=[(0.82, 3.0, 8), (0.92, -3.0, 8)], bystanders=[(0.16, -1), (0.44, 1), (0.6, -1), (0.78, 1)],
         props=[("Fence", -3.8, 0.14), ("CrateStack", 3.2, 0.62)], moving=[("Crane", 1), ("Truck", 4)], cams=4),
    dict(place="Park", middle=["20", "Sq", "20", "N", "20", "L", "20", "Sp"], girl=0.1, followers=[(0.2, -3.0, 7), (0.3, 7.0, 7), (0.48, 3.5, 7), (0.62, -3.5, 7), (("way", 8, 1), 0, 7)],
         police=[(0.74, 3.0, 8), (0.85, -3.0, 8)], bystanders=[(0.15, 1), (0.4, -1), (0.56, 1), (0.7, -1)],
         props=[("Crate", 3.0, 0.12), ("Cone", -3.0, 0.58)], moving=[("LiftBackTruck", 1), ("TruckLong", 3), ("Truck", 5)], cams=4),
    dict(place="Harbour", middle=["20", "R", "20", "Sp", "20", "N", "20", "L", "20"], girl=0.08, followers=[(0.18, 3.0, 7), (0.3, -3.5, 7), (("way", 4, -1), 0, 7), (0.52, 3.0, 7), (0.66, -3.0, 7)],
         police=[(0.8, -3.0, 8), (0.9, 3.0, 8)], bystanders=[(0.12, -1), (0.36, 1), (0.58, -1), (0.74, 1), (0.86, -1)],
         props=[("CrateStack", -3.2, 0.1), ("Fence", 3.8, 0.6), ("Cone", -3.0, 0.95)], moving=[("Crane", 1), ("Truck", 3), ("LiftBackTruck", 5), ("TruckLong", 7)], cams=4),
    dict(place="Night", middle=["20", "Sq", "20", "L", "20", "N", "20", "Sp", "20", "R"], girl=0.08, followers=[(0.16, -3.0, 7), (0.24, 7.0, 7), (0.38, 3.5, 7), (0.5, -3.5, 7), (0.62, 3.0, 7), (("way", 8, -1), 0, 7)],
         police=[(0.86, 3.0, 8), (0.94, -3.0, 8)], bystanders=[(0.12, 1), (0.3, -1), (0.46, 1), (0.6, -1), (0.78, 1), (0.9, -1)],
         props=[("Barrier", 3.0, 0.1), ("Crate", -3.0, 0.56), ("Cone", 3.0, 0.97)],
         moving=[("LiftBackTruck", 1), ("Crane", 3), ("TruckLong", 5), ("Truck", 9)], cams=4),
]

CROWD_LOOKS = ["Man1", "Man2", "Man3", "Worker", "Fan"]


def pos(x, y, z):
    return {"x": round(x, 2), "y": round(y, 2), "z": round(z, 2)}


# Gaps along the course between neighbours. A chaser is never closer than CHASER_GAP to the next,
# so a runner can pass one before the next is on him; nor closer than OBSTACLE_GAP to a moving
# obstacle, so a runner who stops to let it pass (or squeezes by it) is not caught doing so.
CHASER_GAP = 10.0
OBSTACLE_GAP = 6.0


def lay_out_chasers(chasers, obstacles, keep_out, girl_z, run_to):
    """Positions along the course of the chasers, among moving obstacles that stand where the plan
    puts them.

    Chasers keep the order of their planned positions and move forward as little as they must:
    to 9 m past the girl (so she can be grabbed first), CHASER_GAP from each other, OBSTACLE_GAP
    from every moving obstacle, and out of the bands in keep_out (narrow pieces, where a chaser
    would close the way). A plan that cannot keep every gap is an error, never silently written.
    """
    out = [0.0] * len(chasers)
    last = None
    for i in sorted(range(len(chasers)), key=lambda i: chasers[i]):
        z = max(chasers[i], girl_z + 9.0, last + CHASER_GAP if last is not None else -1e9)
        for _ in range(400):
            bad = [o for o in obstacles if abs(z - o) < OBSTACLE_GAP - 1e-6] + [b for a, b in keep_out if a < z < b]
            if not bad:
                break
            z = max(bad) + (OBSTACLE_GAP if max(bad) in obstacles else 0.0) + 0.01
        if z > run_to - 1.0:
            raise SystemExit("the plan does not leave room for its chasers (chaser %d at z %.1f)" % (i, z))
        out[i] = round(z, 2)
        last = z
    for o in obstacles:
        if o > run_to + 2.0:
            raise SystemExit("a moving obstacle stands in the end piece")
    return out


# Where each moving obstacle stands across the course (its root's x) and how far along the course
# its parts, and the lane a truck sweeps on its way in, reach either side of that root.
MOVING_X = {"LiftBackTruck": 1.6}  # its cab sits at -6.5 from the root: clear of the left rail
MOVING_HALF_DEPTH = {"Truck": 1.2, "TruckLong": 1.2, "LiftBackTruck": 1.2, "Crane": 1.0}
STATIC_HALF_DEPTH = {"Fence": 0.06, "Barrier": 0.18, "Cone": 0.2, "Crate": 0.5, "CrateStack": 0.5}


# The side of the course a runner passes a moving obstacle by: a truck drives in from +x and
# stops with its cab towards -x, a lift-back truck stands on the -x side and tips its load to +x,
# and a crane's tower stands on the -x side, leaving the wider way past its pipes on +x.
FREE_SIDE = {"Truck": -1, "TruckLong": -1, "LiftBackTruck": 1, "Crane": 1}


def beside_obstacles(chaser_z, chaser_x, moving):
    """The chasers next to a moving obstacle (the last before it and the first after it) wait on
    the side away from its free lane: the runner passes the one before on his way into the lane,
    and comes out of it far from the one after, instead of finding a chaser in the lane's mouth."""
    xs = list(chaser_x)
    order = sorted(range(len(chaser_z)), key=lambda i: chaser_z[i])
    for pid, _, z in moving:
        if pid not in FREE_SIDE:
            continue
        before = [i for i in order if chaser_z[i] < z]
        after = [i for i in order if chaser_z[i] > z]
        for i in before[-1:] + after[:1]:
            xs[i] = -FREE_SIDE[pid] * abs(xs[i])
    return xs


def clear_of(z, blocked):
    """The nearest position to z outside every (low, high) band in blocked."""
    for step in range(200):
        for cand in (z + step * 0.25, z - step * 0.25):
            if all(not (a < cand < b) for a, b in blocked):
                return cand
    raise SystemExit("no room for a bystander near z = %.1f" % z)


class Course:
    """The course laid out from its pieces: where each starts, and its middle and half width
    across at any point along it."""

    def __init__(self, place, shapes):
        self.pieces, z, x = [], 0.0, 0.0
        for shape in shapes:
            length, half, shift = SHAPES[shape]
            self.pieces.append(dict(id=place + shape, shape=shape, z=z, x=x, length=length, half=half, shift=shift))
            z += length
            x += shift
        self.length = z

    def piece_at(self, z):
        for p in self.pieces:
            if p["z"] <= z < p["z"] + p["length"]:
                return p
        return self.pieces[-1]

    def middle(self, z):
        p = self.piece_at(z)
        return p["x"] + p["shift"] * (z - p["z"]) / p["length"]

    def half(self, z):
        return self.piece_at(z)["half"]

    def bands(self, *shapes, margin=0.0):
        return [(p["z"] - margin, p["z"] + p["length"] + margin) for p in self.pieces if p["shape"] in shapes]

    def x_extent(self):
        lo = min(min(p["x"], p["x"] + p["shift"]) - p["half"] for p in self.pieces)
        hi = max(max(p["x"], p["x"] + p["shift"]) + p["half"] for p in self.pieces)
        return lo, hi


def build(index, plan):
    shapes = ["Start"] + [SHORT[m] for m in plan["middle"]] + ["End"]
    course = Course(plan["place"], shapes)
    track = [{"TrackID": p["id"], "POS": pos(p["x"], 0, p["z"])} for p in course.pieces]
    length = course.length
    run_from, run_to = 6.0, length - 20  # the end piece begins at length - 20
    at = lambda share: run_from + (run_to - run_from) * share
    end = course.pieces[-1]
    heli_z = end["z"] + PAD_Z
    mid = course.middle

    moving = []
    for pid, k in plan["moving"]:
        p = course.pieces[k]
        assert p["shape"] == "20", "a moving obstacle stands in a straight 20 m piece"
        moving.append((pid, p["x"] + MOVING_X.get(pid, 0.0), p["z"] + 10.0))
    moving_z = [z for _, _, z in moving]
    # She waits in the open, never where an obstacle's parts or a truck's way in would be.
    girl_z = min([at(plan["girl"])] + [z - 6.0 for z in moving_z])
    # No chaser waits in a narrow piece or near its ends, where he would close the only way.
    narrow = [(a - 4.0, b + 8.0) for a, b in course.bands("Narrow")]

    # Followers in one way of a split stand there; the rest are laid out along the course.
    people = plan["followers"] + plan.get("police", [])
    fixed, planned = {}, []
    for i, (where, x, _) in enumerate(people):
        if isinstance(where, tuple):
            p = course.pieces[where[1]]
            fixed[i] = (p["x"] + where[2] * 6.2, p["z"] + 10.0)
        else:
            planned.append(i)
    laid = lay_out_chasers([at(people[i][0]) for i in planned], moving_z + [z for _, z in fixed.values()],
                           narrow + course.bands("Split", margin=1.0), girl_z, run_to)
    chaser_z = [0.0] * len(people)
    chaser_off = [0.0] * len(people)
    for i, z in zip(planned, laid):
        chaser_z[i] = z
        chaser_off[i] = max(-course.half(z) + 1.0, min(course.half(z) - 1.0, people[i][1]))
    for i, (x, z) in fixed.items():
        chaser_z[i] = z
    chaser_off = beside_obstacles(chaser_z, chaser_off, moving)
    chaser_x = [fixed[i][0] if i in fixed else mid(chaser_z[i]) + chaser_off[i] for i in range(len(people))]

    # Static props keep out of a moving obstacle's side lanes, which are all a runner has to pass
    # it by, and from where a chaser waits on their side of the course. A fence (the widest prop) also never stands across the course from a waiting chaser:
    # with the fence on one side and the chaser on the other, a runner would be left no room.
    # None stands where the course narrows, shifts or splits.
    lane_bands = [(z - MOVING_HALF_DEPTH[pid] - 3.0, z + MOVING_HALF_DEPTH[pid] + 3.0) for pid, _, z in moving]
    shaped = course.bands("Narrow", "ShiftLeft", "ShiftRight", "Split", margin=2.0) + [(length - 20 - 2.0, length + 100)]
    props, statics = [], []
    side_of = lambda i: chaser_x[i] - mid(chaser_z[i])
    for pid, x, share in plan["props"]:
        blocked = lane_bands + shaped + [(chaser_z[i] - 3.5, chaser_z[i] + 3.5) for i in range(len(people)) if (side_of(i) > 0) == (x > 0)]
        if pid == "Fence":
            blocked += [(chaser_z[i] - 4.0, chaser_z[i] + 4.0) for i in range(len(people)) if (side_of(i) > 0) != (x > 0)]
        z = clear_of(at(share), blocked)
        statics.append((pid, x, z))
        props.append({"PropID": pid, "POS": pos(mid(z) + x, 0, z), "ROT": {"y": 0}})
    for pid, x, z in moving:
        props.append({"PropID": pid, "POS": pos(x, 0, z), "ROT": {"y": 0}})

    ai, n = [], 0
    for k, (where, x, detect) in enumerate(plan["followers"]):
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": detect, "AiBehaviour": 1,
                   "HairID": n % 4, "HatID": (n % 4) - 1, "POS": pos(chaser_x[n], 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    for where, x, detect in plan.get("police", []):
        ai.append({"AiID": "Police", "DetectRange": detect, "AiBehaviour": 1, "HairID": n % 4, "HatID": 0,
                   "POS": pos(chaser_x[n], 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    # Bystanders wait at the kerb off every obstacle: clear of a moving one's parts and the lane a
    # truck sweeps on its way in, 3 m from a static prop and clear of a chaser on their side; never
    # on a narrow piece or where the kerb turns.
    for share, side in plan["bystanders"]:
        blocked = [(z - MOVING_HALF_DEPTH[pid] - 1.5, z + MOVING_HALF_DEPTH[pid] + 1.5) for pid, _, z in moving]
        blocked += [(z - STATIC_HALF_DEPTH[pid] - 3.0, z + STATIC_HALF_DEPTH[pid] + 3.0)
                    for pid, sx, z in statics if (sx > 0) == (side > 0)]
        blocked += [(chaser_z[i] - 1.5, chaser_z[i] + 1.5) for i in range(len(people)) if (side_of(i) > 0) == (side > 0)]
        blocked += course.bands("Narrow", "ShiftLeft", "ShiftRight", margin=1.0)
        blocked += [band for a, b in course.bands("Square", "Split") for band in ((a - 1.5, a + 1.5), (b - 1.5, b + 1.5))]
        z = clear_of(at(share), blocked)
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": 4, "AiBehaviour": 0,
                   "HairID": n % 4, "HatID": (n % 3) - 1, "POS": pos(mid(z) + side * (course.half(z) - 1.2), 0, z),
                   "ROT": {"y": 90 if side < 0 else -90}})
        n += 1

    heli_x = end["x"]
    props.append({"PropID": "Helicopter", "POS": pos(heli_x, HOVER, heli_z), "ROT": {"y": HELI_TURN}})

    cams = []
    for k in range(plan["cams"]):
        side = -1 if k % 2 == 0 else 1
        cams.append({"CamID": "CameraMan", "HairID": k % 4, "HatID": (k % 3) - 1,
                     "POS": pos(heli_x + side * 5.0, 0, heli_z - 6 - 2 * (k // 2)), "ROT": {"y": 90 if side < 0 else -90},
                     "OFF": {"x": side * (2.5 + k // 2), "y": 0, "z": 2.0 + k}})

    lo, hi = course.x_extent()
    return {
        "level_id": str(index + 1),
        "TrackPiece": track,
        "TrackProp": props,
        "AiChar": ai,
        "CamChar": cams,
        "GirlChar": {"GirlID": "Girl" if index % 3 != 2 else "Bride", "HairID": index % 3,
                     "POS": pos(mid(girl_z), 0, girl_z), "ROT": {"y": 180}},
        "PlayerChar": {"playerID": "Player", "HairID": index % 3, "POS": pos(0, 0, 3), "ROT": {"y": 0}},
        "NavBaker": {"SIZE": pos(hi - lo + 2, 5, length + 2), "CENTER": pos((hi + lo) / 2, 1.5, length / 2)},
    }


def table(levels):
    """The levels' table for the docs: place, length, chasers, obstacles."""
    rows = []
    for i, plan in enumerate(levels):
        d = build(i, plan)
        chasers = [a for a in d["AiChar"] if a["AiBehaviour"] == 1]
        police = sum(1 for a in chasers if a["AiID"] == "Police")
        moving = [p["PropID"] for p in d["TrackProp"] if p["PropID"] in FREE_SIDE]
        statics = [p["PropID"] for p in d["TrackProp"] if p["PropID"] in STATIC_HALF_DEPTH]
        rows.append((i + 1, plan["place"], Course(plan["place"], ["Start"] + [SHORT[m] for m in plan["middle"]] + ["End"]).length,
                     len(chasers) - police, police, len(statics), ", ".join(moving) or "-",
                     " ".join(SHORT_NAMES.get(m, m) for m in plan["middle"])))
    return rows


SHORT_NAMES = {"Sq": "square", "N": "narrow", "L": "shift-left", "R": "shift-right", "Sp": "split"}


def main():
    out_dir = os.path.join("content", "levels")
    if len(sys.argv) > 1 and sys.argv[1] == "--table":
        for row in table(LEVELS):
            print("| %d | %s | %d m | %d | %d | %d | %s | %s |" % row)
        return
    for i, plan in enumerate(LEVELS):
        path = os.path.join(out_dir, "level_%02d.json" % (i + 1))
        with open(path, "w") as f:
            json.dump(build(i, plan), f, indent=2)
            f.write("\n")
        print(path)


if __name__ == "__main__":
    main()
