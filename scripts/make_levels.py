#!/usr/bin/env python3
"""Writes the twelve shipped level definitions (content/levels/level_NN.json).

The course runs along +z from z = 0: a closed start piece, straight pieces, and the closed end
piece that carries the helicopter. Levels grow longer and busier: more followers, police from
level 5, moving obstacles from level 3. Run from the repository root.
"""
import json
import os

PIECE_LEN = {"RoadStart": 10, "Road10": 10, "Road20": 20, "RoadEnd": 20}
# The helicopter hovers 3.5 above the pad, turned side-on to the course (ROT y 90). The win's view
# starts 5.25 above and 4.75 past where the runner steps into the boarding zone, and must see the
# helicopter from outside on every frame: side-on, the cabin and tail are well clear of it, and at
# this height the rotor has already risen past it when a runner at full pace boards; its 3-unit
# lift-off still takes it above 5, where the view rides it.
HOVER = 3.5
HELI_TURN = 90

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
    dict(middle=["Road10", "Road20", "Road10"], girl=0.24, followers=[(0.48, -3.0, 7), (0.62, 3.5, 7), (0.78, -3.5, 7)],
         bystanders=[(0.4, 4.8), (0.56, -4.8), (0.7, 4.8), (0.86, -4.8)],
         props=[("Barrier", -3.0, 0.4), ("Crate", 3.0, 0.55), ("Cone", -3.0, 0.84)], moving=[("Truck", 0.7)], cams=2),
    dict(middle=["Road20", "Road20", "Road10"], girl=0.2, followers=[(0.46, 3.0, 7), (0.6, -3.5, 7), (0.74, 3.5, 7)],
         police=[(0.84, -3.0, 8)], bystanders=[(0.36, -4.8), (0.52, 4.8), (0.68, -4.8), (0.9, 4.8)],
         props=[("Fence", -3.8, 0.42), ("CrateStack", 3.2, 0.66)], moving=[("LiftBackTruck", 0.56)], cams=3),
    dict(middle=["Road20", "Road10", "Road20"], girl=0.2, followers=[(0.44, -3.0, 7), (0.56, 3.5, 7), (0.7, -3.5, 7)],
         police=[(0.82, 3.0, 8)], bystanders=[(0.34, 4.8), (0.5, -4.8), (0.64, 4.8), (0.88, -4.8)],
         props=[("Crate", -2.8, 0.38), ("Barrier", 3.0, 0.62), ("Cone", -3.0, 0.9)], moving=[("TruckLong", 0.76)], cams=3),
    dict(middle=["Road20", "Road20", "Road20", "Road10"], girl=0.2, followers=[(0.42, 3.0, 7), (0.54, -3.5, 7), (0.66, 3.5, 7), (0.78, -3.0, 7)],
         police=[(0.88, 3.0, 8)], bystanders=[(0.32, -4.8), (0.48, 4.8), (0.6, -4.8), (0.74, 4.8), (0.9, -4.8)],
         props=[("CrateStack", -3.2, 0.36), ("Fence", 3.8, 0.58)], moving=[("Crane", 0.5), ("Truck", 0.82)], cams=3),
    dict(middle=["Road10", "Road20", "Road20", "Road10", "Road10"], girl=0.2, followers=[(0.4, -3.0, 7), (0.52, 3.5, 7), (0.64, -3.5, 7), (0.76, 3.0, 7)],
         police=[(0.86, -3.0, 8)], bystanders=[(0.3, 4.8), (0.46, -4.8), (0.58, 4.8), (0.72, -4.8), (0.88, 4.8)],
         props=[("Barrier", 3.0, 0.34), ("Crate", -3.0, 0.7), ("Cone", 3.0, 0.9)], moving=[("LiftBackTruck", 0.46), ("TruckLong", 0.8)], cams=3),
    dict(middle=["Road20", "Road20", "Road20", "Road10", "Road10"], girl=0.18, followers=[(0.38, 3.0, 7), (0.5, -3.5, 7), (0.6, 3.5, 7), (0.72, -3.0, 7)],
         police=[(0.82, 3.0, 8), (0.9, -3.0, 8)], bystanders=[(0.3, -4.8), (0.44, 4.8), (0.56, -4.8), (0.68, 4.8), (0.8, -4.8)],
         props=[("Fence", -3.8, 0.34), ("CrateStack", 3.2, 0.64)], moving=[("Crane", 0.46), ("Truck", 0.76)], cams=4),
    dict(middle=["Road20", "Road20", "Road20", "Road20", "Road10"], girl=0.16, followers=[(0.36, -3.0, 7), (0.46, 3.5, 7), (0.56, -3.5, 7), (0.66, 3.0, 7), (0.76, -3.0, 7)],
         police=[(0.84, 3.0, 8), (0.92, -3.0, 8)], bystanders=[(0.28, 4.8), (0.42, -4.8), (0.52, 4.8), (0.62, -4.8), (0.74, 4.8), (0.86, -4.8)],
         props=[("Crate", 3.0, 0.32), ("Barrier", -3.0, 0.5), ("Cone", 3.2, 0.7)], moving=[("LiftBackTruck", 0.4), ("TruckLong", 0.6), ("Truck", 0.8)], cams=4),
    dict(middle=["Road20", "Road20", "Road10", "Road20", "Road20"], girl=0.16, followers=[(0.34, 3.0, 7), (0.44, -3.5, 7), (0.54, 3.5, 7), (0.64, -3.0, 7), (0.74, 3.0, 7)],
         police=[(0.82, -3.0, 8), (0.9, 3.0, 8)], bystanders=[(0.26, -4.8), (0.4, 4.8), (0.5, -4.8), (0.6, 4.8), (0.7, -4.8), (0.86, 4.8)],
         props=[("CrateStack", -3.2, 0.3), ("Fence", 3.8, 0.48), ("Cone", -3.0, 0.68)], moving=[("Crane", 0.38), ("Truck", 0.58), ("LiftBackTruck", 0.78)], cams=4),
    dict(middle=["Road20", "Road20", "Road20", "Road20", "Road20"], girl=0.14, followers=[(0.32, -3.0, 7), (0.42, 3.5, 7), (0.5, -3.5, 7), (0.6, 3.0, 7), (0.7, -3.0, 7), (0.78, 3.5, 7)],
         police=[(0.86, 3.0, 8), (0.92, -3.0, 8)], bystanders=[(0.24, 4.8), (0.36, -4.8), (0.46, 4.8), (0.56, -4.8), (0.66, 4.8), (0.76, -4.8), (0.88, 4.8)],
         props=[("Barrier", 3.0, 0.28), ("Crate", -3.0, 0.44), ("CrateStack", 3.2, 0.62), ("Cone", -3.0, 0.84)],
         moving=[("LiftBackTruck", 0.36), ("Crane", 0.54), ("TruckLong", 0.72), ("Truck", 0.88)], cams=4),
]

CROWD_LOOKS = ["Man1", "Man2", "Man3", "Worker", "Fan"]


def pos(x, y, z):
    return {"x": round(x, 2), "y": round(y, 2), "z": round(z, 2)}


# Gaps along the course between neighbours. A chaser is never closer than CHASER_GAP to the next,
# so a runner can pass one before the next is on him; nor closer than OBSTACLE_GAP to a moving
# obstacle, so a runner who stops to let it pass (or squeezes by it) is not caught doing so.
CHASER_GAP = 10.0
OBSTACLE_GAP = 6.0


def lay_out_course(chasers, obstacles, girl_z, run_to):
    """Positions along the course of the chasers and the moving obstacles, laid out together.

    Both keep the order of their planned positions and move as little as they must to keep the
    gaps. Chasers wait between the girl (9 m past her, so she can be grabbed first) and the end
    piece; moving obstacles may come a little sooner after her and reach just into the end piece.
    A plan that cannot keep every gap is an error, never silently written.
    """
    items = sorted([(z, "chaser", i) for i, z in enumerate(chasers)] + [(z, "moving", i) for i, z in enumerate(obstacles)])
    lo = {"chaser": girl_z + 9.0, "moving": girl_z + 5.0}
    hi = {"chaser": run_to - 1.0, "moving": run_to + 2.0}
    gap = lambda a, b: CHASER_GAP if a == b else OBSTACLE_GAP
    zs = []
    for k, (z, kind, _) in enumerate(items):
        z = max(z, lo[kind])
        if k:
            z = max(z, zs[-1] + gap(items[k - 1][1], kind))
        zs.append(z)
    for k in range(len(items) - 1, -1, -1):
        kind = items[k][1]
        zs[k] = min(zs[k], hi[kind])
        if k + 1 < len(items):
            zs[k] = min(zs[k], zs[k + 1] - gap(kind, items[k + 1][1]))
    for k, (_, kind, _) in enumerate(items):
        ok = lo[kind] - 1e-6 <= zs[k] <= hi[kind] + 1e-6
        if k:
            ok = ok and zs[k] - zs[k - 1] >= gap(items[k - 1][1], kind) - 1e-6
        if not ok:
            raise SystemExit("the plan does not leave room for its chasers and moving obstacles (item %d, %s)" % (k, kind))
    out = {"chaser": [0.0] * len(chasers), "moving": [0.0] * len(obstacles)}
    for (_, kind, i), z in zip(items, zs):
        out[kind][i] = z
    return out["chaser"], out["moving"]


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

    chaser_plan = [at(f[0]) for f in plan["followers"]] + [at(p[0]) for p in plan.get("police", [])]
    chaser_x = [f[1] for f in plan["followers"]] + [p[1] for p in plan.get("police", [])]
    chaser_z, moving_z = lay_out_course(chaser_plan, [at(share) for _, share in plan["moving"]], at(plan["girl"]), run_to)
    moving = [(pid, MOVING_X.get(pid, 0.0), z) for (pid, _), z in zip(plan["moving"], moving_z)]
    chaser_x = beside_obstacles(chaser_z, chaser_x, moving)

    # Static props keep out of a moving obstacle's side lanes, which are all a runner has to pass
    # it by, and from where a chaser waits on their side of the course. A fence (the widest prop) also never stands across the course from a waiting chaser:
    # with the fence on one side and the chaser on the other, a runner would be left no room.
    lane_bands = [(z - MOVING_HALF_DEPTH[pid] - 3.0, z + MOVING_HALF_DEPTH[pid] + 3.0) for pid, _, z in moving]
    props, statics = [], []
    for pid, x, share in plan["props"]:
        blocked = lane_bands + [(cz - 3.5, cz + 3.5) for cz, cx in zip(chaser_z, chaser_x) if (cx > 0) == (x > 0)]
        if pid == "Fence":
            blocked += [(cz - 4.0, cz + 4.0) for cz, cx in zip(chaser_z, chaser_x) if (cx > 0) != (x > 0)]
        z = clear_of(at(share), blocked)
        statics.append((pid, x, z))
        props.append({"PropID": pid, "POS": pos(x, 0, z), "ROT": {"y": 0}})
    for pid, x, z in moving:
        props.append({"PropID": pid, "POS": pos(x, 0, z), "ROT": {"y": 0}})

    ai, n = [], 0
    for share, x, detect in plan["followers"]:
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": detect, "AiBehaviour": 1,
                   "HairID": n % 4, "HatID": (n % 4) - 1, "POS": pos(chaser_x[n], 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    for share, x, detect in plan.get("police", []):
        ai.append({"AiID": "Police", "DetectRange": detect, "AiBehaviour": 1, "HairID": n % 4, "HatID": 0,
                   "POS": pos(chaser_x[n], 0, chaser_z[n]), "ROT": {"y": 180}})
        n += 1
    # Bystanders wait at the kerb off every obstacle: clear of a moving one's parts and the lane a
    # truck sweeps on its way in, 3 m from a static prop and clear of a chaser on their side.
    for share, x in plan["bystanders"]:
        blocked = [(z - MOVING_HALF_DEPTH[pid] - 1.5, z + MOVING_HALF_DEPTH[pid] + 1.5) for pid, _, z in moving]
        blocked += [(z - STATIC_HALF_DEPTH[pid] - 3.0, z + STATIC_HALF_DEPTH[pid] + 3.0)
                    for pid, sx, z in statics if (sx > 0) == (x > 0)]
        blocked += [(cz - 1.5, cz + 1.5) for cz, cx in zip(chaser_z, chaser_x) if (cx > 0) == (x > 0)]
        ai.append({"AiID": CROWD_LOOKS[n % len(CROWD_LOOKS)], "DetectRange": 4, "AiBehaviour": 0,
                   "HairID": n % 4, "HatID": (n % 3) - 1, "POS": pos(x, 0, clear_of(at(share), blocked)),
                   "ROT": {"y": 90 if x < 0 else -90}})
        n += 1

    props.append({"PropID": "Helicopter", "POS": pos(0, HOVER, heli_z), "ROT": {"y": HELI_TURN}})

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
