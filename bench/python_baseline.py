#!/usr/bin/env python3
"""The shadow history load done with Python's standard json module, for comparison.

Usage: python_baseline.py HISTORY.jsonl

Same selection (ranks 1 to 20 with a trade date, one row per day and rank, the latest
"created_at" winning) and the same statistics (periods, layers, recent records, curve) as the
application; prints one line "seconds=... peak_kb=... <results>".
"""

import json
import math
import resource
import sys
import time


def text_form(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return repr(value)
    if isinstance(value, (dict, list)):
        return json.dumps(value, ensure_ascii=False)
    return str(value)


def number_value(value):
    if isinstance(value, bool) or value is None:
        return 0.0
    if isinstance(value, (int, float)):
        return float(value)
    try:
        return float(text_form(value).strip())
    except ValueError:
        return 0.0


def rounded(x):
    if not math.isfinite(x):
        return None
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def mapping(value):
    return value if isinstance(value, dict) else {}


def outcome(row, horizon):
    value = mapping(mapping(row.get("outcomes")).get(horizon)).get("return_pct")
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        return float(value)
    try:
        return float(text_form(value).strip())
    except ValueError:
        return None


def period(values):
    if not values:
        return (0, 0.0, 0.0)
    wins = sum(1 for v in values if v > 0)
    return (len(values), wins / len(values) * 100, sum(values) / len(values))


def main():
    path = sys.argv[1]
    start = time.perf_counter()
    cpu_start = time.process_time()
    retained = {}
    with open(path, encoding="utf-8", newline=None) as handle:
        for line in handle:
            if not line.strip():
                continue
            row = mapping(json.loads(line))
            rank = rounded(number_value(row.get("rank")))
            if rank is None or rank < 1 or rank > 20:
                continue
            date = text_form(row.get("trade_date")).strip()
            if not date:
                continue
            created = text_form(row.get("created_at")).strip()
            key = date + ":" + str(rank)
            old = retained.get(key)
            if old is not None and created.encode("utf-16-be") < old[0].encode("utf-16-be"):
                continue
            retained[key] = (created, rank, row)

    rows = list(retained.values())
    top10 = [(rank, row) for _, rank, row in rows if 1 <= rank <= 10]
    periods = {}
    for horizon in ("1d", "3d", "5d", "10d"):
        values = [v for v in (outcome(r, horizon) for _, r in top10) if v is not None]
        periods[horizon] = period(values)
    layers = []
    for first, last in ((1, 3), (4, 10), (11, 20)):
        members = [row for _, rank, row in rows if first <= rank <= last]
        layers.append(tuple(period([v for v in (outcome(r, h) for r in members) if v is not None])
                            for h in ("3d", "10d")))
    records = []
    for _, rank, row in rows:
        code = text_form(row.get("code")).strip()
        date = text_form(row.get("trade_date")).strip()
        if code and date:
            records.append((date, rank, code, [text_form(x) for x in row.get("scan_reasons") or []]
                            if isinstance(row.get("scan_reasons"), list) else []))
    records.sort(key=lambda r: r[1])
    records.sort(key=lambda r: r[0].encode("utf-16-be"), reverse=True)
    records = records[:500]
    days = {}
    for _, row in top10:
        date = text_form(row.get("trade_date")).strip()
        value = outcome(row, "10d")
        if date and value is not None:
            days.setdefault(date, []).append(value)
    curve = [("起点", 0.0)]
    c = 0.0
    for day in sorted(days, key=lambda d: d.encode("utf-16-be")):
        m = sum(days[day]) / len(days[day])
        c = ((c / 100 + 1) * (m / 100 + 1) - 1) * 100
        curve.append((day, c))
    curve = curve[-80:]
    seconds = time.perf_counter() - start
    cpu = time.process_time() - cpu_start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    t10 = periods["10d"]
    print("seconds=%.3f cpu=%.3f peak_kb=%d top10=%d closed=%d t10_win=%.4f t10_avg=%.6f curve_end=%.6f recent=%d"
          % (seconds, cpu, peak, len(top10), periods["1d"][0], t10[1], t10[2], curve[-1][1], len(records)))


if __name__ == "__main__":
    main()
