#!/usr/bin/env python3
"""Writes docs/campaign-NAME.png: one battle of every campaign after the British one, a few purchases in.

Each picture comes from a short scenario made here (seed 1; the level's announcement marked as seen; a
few squads bought in the first twenty seconds; the camera on the stretch where the armies meet) and run
headless and offscreen by the release build. Look at every picture afterwards: the player's army on the
left in its own uniform and under its flag, the enemy's on the right, the front's ground and weather.

    tools/campaign-shots.py [--build build/release]
"""
import json
import os
import subprocess
import sys
import tempfile

# Picture, level scene, camera x (world), seconds of battle after the purchases, whether the first trench
# is sent forward.
SHOTS = [
    ("german", 53, 1, 6, False), ("french", 78, 1, 6, False), ("russian", 98, 5, 35, False),
    ("ottoman", 130, 1, 22, False), ("austria-hungary", 149, 3, 22, False), ("usa", 239, 1, 6, False),
    ("italian", 262, 3, 30, False), ("red-army", 192, 5, 35, False), ("white-army", 209, 3, 22, False),
    ("christmas", 288, 3, 22, False),
]


def script(level, cam, seconds, attack, out):
    buttons = level.get("buttons")
    on = lambda name: not (isinstance(buttons, dict) and buttons.get(name, {}).get("includeUnit") is False)
    lines = ["seed 1"]
    if level.get("unlockNewUnit"):
        lines.append("pref int %s 1" % level["unitUnlockedName"])
    lines += ["start %d" % level["scene"], "wait 0.5", "press Rifleman", "wait 3", "press Rifleman"]
    if on("Assault"):
        lines += ["wait 5", "press Assault"]
    if on("Machinegunner"):
        lines += ["wait 5", "press Machinegunner"]
    lines += ["wait 6", "press Rifleman", "wait 4"]
    if attack:
        lines.append("press TrenchAttackButton1")
    lines += ["wait %g" % seconds, "camera %g" % cam, "wait 0.2", "screenshot %s" % out]
    return "\n".join(lines) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[sys.argv.index("--build") + 1] if "--build" in sys.argv else os.path.join(root, "build",
                                                                                               "release")
    levels = {l["scene"]: l for l in json.load(open(os.path.join(root, "data", "levels.json")))["levels"]}
    with tempfile.TemporaryDirectory() as tmp:
        for name, scene, cam, seconds, attack in SHOTS:
            out = os.path.join(root, "docs", "campaign-%s.png" % name)
            path = os.path.join(tmp, "%s.txt" % name)
            with open(path, "w") as f:
                f.write(script(levels[scene], cam, seconds, attack, out))
            r = subprocess.run([os.path.join(build, "firestep"), "--headless", "--offscreen", "--quiet",
                                "--data-dir", os.path.join(tmp, name), "--scenario", path])
            print("%s: scene %d %s" % (out, scene, "written" if r.returncode == 0 else "FAILED"))


if __name__ == "__main__":
    main()
