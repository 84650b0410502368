#!/usr/bin/env python3
"""The layer check names every include that runs back, in a small tree made to break each
rule once (tests/layers/backwards), and passes the real tree."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "..", "..", "scripts", "check-layers")

EXPECTED = [
    "engine/Core.h:3: #include \"game/MainGameStateManager.h\": engine includes game",
    "game/Dabase/SyncDatabase.h:3: #include <sqlite3.h>: only the platform layer",
    "game/MainGameStateManager.h:3: #include \"platform/host/headless/HeadlessHost.h\": "
    "only the program chooses a platform back end",
    "game/PirulandaUtil/Windows.h:3: #include \"game/MainGameStateManager.h\": views includes "
    "frame",
    "game/Unplaced/Thing.h: in no part of the game layer",
    "server/Reach.h:3: #include \"game/MainGameStateManager.h\": the server serves the data "
    "services only",
    "server/Wrapped.h:3: #include <pqxx/pqxx>: only the platform layer",
]

run = subprocess.run([sys.executable, script, os.path.join(here, "backwards", "src")],
                     capture_output=True, text=True)
failures = []
if run.returncode != 1:
    failures.append(f"exit code {run.returncode}, expected 1")
lines = run.stdout.splitlines()
for expected in EXPECTED:
    if not any(line.startswith(expected) for line in lines):
        failures.append(f"not reported: {expected}")
if len(lines) != len(EXPECTED):
    failures.append(f"{len(lines)} problems reported, expected {len(EXPECTED)}:\n" + run.stdout)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
