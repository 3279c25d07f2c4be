#!/usr/bin/env python3
"""The shadow history load done with Python's standard json module, for comparison.

Usage: python_baseline.py HISTORY.jsonl

Same selection (ranks 1 to 20 with a trade date, one row per day and rank, the latest
"created_at" winning) and the same statistics as the application: periods, layers, recent
records, curve, and the evidence (intervals clustered by date and by stock for the periods, the
layers, the entry groups and the net returns, the curve's drawdown, the recent edge against the
earlier one, the rank correlation and the payoff per horizon). Prints one line
"seconds=... peak_kb=... <results>".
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


Z = 1.959963984540054
COST_PCT = 0.2


def utf16(text):
    return text.encode("utf-16-be")


def clustered(values, dates, codes, mean, lags):
    """The independent, the date-clustered (with overlapping neighbours) and the stock-clustered
    variance of the mean of `values`."""
    n = len(values)
    by_date = {}
    by_code = {}
    squares = 0.0
    for value, date, code in zip(values, dates, codes):
        e = value - mean
        squares += e * e
        by_date[date] = by_date.get(date, 0.0) + e
        by_code[code] = by_code.get(code, 0.0) + e
    sums = [by_date[d] for d in sorted(by_date, key=utf16)]
    total = sum(x * x for x in sums)
    crossed = 0.0
    for lag in range(1, lags + 1):
        if lag >= len(sums):
            break
        crossed += (1 - lag / (lags + 1)) * sum(sums[t] * sums[t - lag] for t in range(lag, len(sums)))
    dated = (total + 2 * crossed) / (n * n)
    stocks = sum(x * x for x in by_code.values()) / (n * n)
    independent = squares / (n - 1) / n
    return independent, dated, stocks


def variance_of_mean(values, dates, codes, mean, lags):
    return max(clustered(values, dates, codes, mean, lags))


def wilson(n, p):
    z2 = Z * Z
    denom = 1 + z2 / n
    center = (p + z2 / (2 * n)) / denom
    half = Z * math.sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denom
    return max(0.0, center - half), min(1.0, center + half)


def interval(samples, horizon_days):
    """(count, win low, win high, mean low, mean high, p) of (value, date, code) samples."""
    n = len(samples)
    if n == 0:
        return (0,)
    lags = max(0, horizon_days - 1)
    values = [v for v, _, _ in samples]
    dates = [d for _, d, _ in samples]
    codes = [c for _, _, c in samples]
    wins = [1.0 if v > 0 else 0.0 for v in values]
    p = sum(wins) / n
    effective = n
    if n >= 2 and 0 < p < 1:
        binomial = p * (1 - p)
        _, dated, stocks = clustered(wins, dates, codes, p, lags)
        effective = binomial / max(binomial / n, dated, stocks)
    low, high = wilson(effective, p)
    mean = sum(values) / n
    if n < 2:
        return (n, low, high)
    variance = variance_of_mean(values, dates, codes, mean, lags)
    half = Z * math.sqrt(variance)
    p_value = 1.0 if mean == 0 else (0.0 if variance == 0 else
                                     math.erfc(abs(mean) / (math.sqrt(variance) * math.sqrt(2))))
    return (n, 100 * low, 100 * high, mean - half, mean + half, p_value)


def samples_of(rows, horizon):
    out = []
    for row in rows:
        value = outcome(row, horizon)
        if value is not None:
            out.append((value, text_form(row.get("trade_date")).strip(),
                        text_form(row.get("code")).strip()))
    return out


def entry_group(row):
    buyability = mapping(row.get("entry_buyability"))
    for index, key in enumerate(("same_day", "next_day", "3d")):
        if mapping(buyability.get(key)).get("buyable") is True:
            return index
    return 3


def curve_risk(day_means):
    wealth = peak = 1.0
    worst = 0.0
    streak = longest = 0
    for mean in day_means:
        wealth *= 1 + mean / 100
        peak = max(peak, wealth)
        worst = min(worst, (wealth / peak - 1) * 100)
        streak = streak + 1 if mean < 0 else 0
        longest = max(longest, streak)
    return worst, longest


def decay(samples):
    dates = sorted({d for _, d, _ in samples}, key=utf16)
    window = min(len(dates), 20)
    if window == 0:
        return None
    first = utf16(dates[len(dates) - window])
    recent = [s for s in samples if utf16(s[1]) >= first]
    earlier = [s for s in samples if utf16(s[1]) < first]
    if len(recent) < 2 or len(earlier) < 2:
        return None
    means = [sum(v for v, _, _ in part) / len(part) for part in (recent, earlier)]
    half = Z * math.sqrt(sum(
        variance_of_mean([v for v, _, _ in part], [d for _, d, _ in part], [c for _, _, c in part], m, 9)
        for part, m in zip((recent, earlier), means)))
    return means[0] - means[1] - half, means[0] - means[1] + half


def ranks_of(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    ranks = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            ranks[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return ranks


def rank_ic(rows, horizon):
    by_date = {}
    for row in rows:
        value = outcome(row, horizon)
        if value is not None:
            score = row.get("shadow_rank_score")
            if score is None:
                score = row.get("scan_score")
            by_date.setdefault(text_form(row.get("trade_date")).strip(), []).append(
                (number_value(score), value))
    ics = []
    for pairs in by_date.values():
        if len(pairs) < 3:
            continue
        a = ranks_of([x for x, _ in pairs])
        b = ranks_of([y for _, y in pairs])
        ma, mb = sum(a) / len(a), sum(b) / len(b)
        cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
        va = sum((x - ma) ** 2 for x in a)
        vb = sum((y - mb) ** 2 for y in b)
        if va > 0 and vb > 0:
            ics.append(cov / math.sqrt(va * vb))
    return sum(ics) / len(ics) if ics else None


def payoff(values):
    gains = [v for v in values if v > 0]
    losses = [-v for v in values if v < 0]
    if not gains or not losses:
        return None
    return (sum(gains) / len(gains)) / (sum(losses) / len(losses))


def evidence(rows, top10_rows, curve_means):
    figures = {}
    for horizon, days in (("1d", 1), ("3d", 3), ("5d", 5), ("10d", 10)):
        samples = samples_of(top10_rows, horizon)
        figures["period " + horizon] = interval(samples, days)
        net = [(v - COST_PCT, d, c) for v, d, c in samples]
        figures["net " + horizon] = (period([v for v, _, _ in net]), interval(net, days))
        figures["payoff " + horizon] = payoff([v for v, _, _ in samples])
        figures["rank ic " + horizon] = rank_ic(top10_rows, horizon)
    for first, last in ((1, 3), (4, 10), (11, 20)):
        members = [row for _, rank, row in rows if first <= rank <= last]
        for horizon, days in (("3d", 3), ("10d", 10)):
            figures["layer %d-%d %s" % (first, last, horizon)] = interval(samples_of(members, horizon), days)
    groups = [[], [], [], []]
    for row in top10_rows:
        groups[entry_group(row)].append(row)
    for index, members in enumerate(groups):
        for horizon, days in (("3d", 3), ("10d", 10)):
            samples = samples_of(members, horizon)
            figures["group %d %s" % (index, horizon)] = (period([v for v, _, _ in samples]),
                                                         interval(samples, days))
    figures["curve risk"] = curve_risk(curve_means)
    figures["decay"] = decay([s for s in samples_of(top10_rows, "10d") if s[1]])
    return figures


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
    curve_means = [sum(days[day]) / len(days[day]) for day in sorted(days, key=utf16)]
    figures = evidence(rows, [row for _, row in top10], curve_means)
    seconds = time.perf_counter() - start
    cpu = time.process_time() - cpu_start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    t10 = periods["10d"]
    t10_interval = figures["period 10d"]
    print("seconds=%.3f cpu=%.3f peak_kb=%d top10=%d closed=%d t10_win=%.4f t10_avg=%.6f curve_end=%.6f recent=%d"
          " t10_mean_low=%.6f max_drawdown=%.6f"
          % (seconds, cpu, peak, len(top10), periods["1d"][0], t10[1], t10[2], curve[-1][1], len(records),
             t10_interval[3] if len(t10_interval) > 3 else float("nan"), figures["curve risk"][0]))


if __name__ == "__main__":
    main()
