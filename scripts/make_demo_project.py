#!/usr/bin/env python3
"""Writes a realistic demo pipeline folder for Zorvane.

Usage: make_demo_project.py DEST [--reset] [--seed N]

The folder looks like what the quant pipeline leaves behind after a day of runs: the day's
shadow pool with entry plans, a year of shadow recommendation history (ranks 1-50, several runs
on some days, outcomes filled in as the days close), the pipeline's own effectiveness summary,
its status file, the terminal report, plus the application's own files (manual positions, local
accounts with watchlists and a few alert rules), and the demo pipeline in scripts/ (refresh_full_pipeline.py with
this generator, which it imports), so the window's full system refresh can be tried there.

Everything is drawn from a fixed seed, so two runs on the same day write the same content; the
dates follow today's date. The pipeline files are rewritten on every run. The application's own
files (manual_positions.json, user_accounts.json, alert_rules.json) are only written when they
do not exist yet, so positions, watchlists and alert rules edited while trying the program
survive; pass --reset to rewrite them as well. Nothing outside DEST is touched and nothing is deleted.

Python standard library only.
"""

import argparse
import datetime as dt
import json
import math
import os
import random
import shutil
import sys
import tempfile

SEED = 20260508
HISTORY_DAYS = 260
RANKS_PER_RUN = 50
# The extra drift per rank step within the Top10 and the recent trading days that have it.
RANK_EDGE = 0.3
RANK_EDGE_DAYS = 170
POOL_SIZE = 40

# (code, name, typical price)
STOCKS = [
    ("600519", "贵州茅台", 1488.0), ("000858", "五粮液", 132.5), ("300750", "宁德时代", 198.6),
    ("601318", "中国平安", 47.2), ("600036", "招商银行", 33.8), ("000333", "美的集团", 64.9),
    ("002594", "比亚迪", 251.3), ("601012", "隆基绿能", 18.4), ("600276", "恒瑞医药", 45.6),
    ("000651", "格力电器", 39.7), ("600900", "长江电力", 28.9), ("601888", "中国中免", 68.2),
    ("300059", "东方财富", 15.3), ("002415", "海康威视", 31.5), ("600030", "中信证券", 21.7),
    ("601166", "兴业银行", 17.9), ("000001", "平安银行", 10.4), ("600887", "伊利股份", 27.3),
    ("002714", "牧原股份", 41.8), ("300760", "迈瑞医疗", 262.0), ("603259", "药明康德", 48.3),
    ("600309", "万华化学", 78.6), ("601899", "紫金矿业", 16.2), ("002475", "立讯精密", 30.1),
    ("688981", "中芯国际", 52.4), ("600031", "三一重工", 15.8), ("000725", "京东方A", 4.12),
    ("601398", "工商银行", 5.86), ("601288", "农业银行", 4.35), ("600000", "浦发银行", 7.92),
    ("002352", "顺丰控股", 38.4), ("300015", "爱尔眼科", 13.6), ("600585", "海螺水泥", 23.1),
    ("000568", "泸州老窖", 142.8), ("600809", "山西汾酒", 198.5), ("002304", "洋河股份", 86.4),
    ("601633", "长城汽车", 24.7), ("600104", "上汽集团", 14.3), ("300274", "阳光电源", 71.2),
    ("002460", "赣锋锂业", 29.6), ("002466", "天齐锂业", 33.9), ("600438", "通威股份", 19.8),
    ("688111", "金山办公", 251.6), ("300124", "汇川技术", 58.3), ("002230", "科大讯飞", 46.7),
    ("000063", "中兴通讯", 29.4), ("600050", "中国联通", 4.88), ("601728", "中国电信", 6.12),
    ("600941", "中国移动", 104.5), ("601857", "中国石油", 8.46), ("600028", "中国石化", 6.05),
    ("601088", "中国神华", 39.6), ("600188", "兖矿能源", 16.4), ("601225", "陕西煤业", 23.8),
    ("000002", "万科A", 7.21), ("600048", "保利发展", 9.36), ("601668", "中国建筑", 5.62),
    ("601390", "中国中铁", 6.18), ("601766", "中国中车", 7.34), ("600150", "中国船舶", 36.2),
    ("600760", "中航沈飞", 44.8), ("000768", "中航西飞", 25.3), ("600893", "航发动力", 38.9),
    ("002049", "紫光国微", 66.5), ("603986", "兆易创新", 88.2), ("300782", "卓胜微", 79.4),
    ("688012", "中微公司", 162.3), ("002371", "北方华创", 318.7), ("300033", "同花顺", 142.6),
    ("600570", "恒生电子", 22.9), ("002027", "分众传媒", 6.74), ("300413", "芒果超媒", 23.5),
    ("603288", "海天味业", 38.1), ("600690", "海尔智家", 27.6), ("000100", "TCL科技", 4.47),
    ("002241", "歌尔股份", 21.3), ("300408", "三环集团", 31.2), ("601138", "工业富联", 22.8),
    ("000977", "浪潮信息", 41.5), ("603019", "中科曙光", 58.9),
]

# Scan reasons with a hidden edge: the generator lets stocks picked for a reason drift by it,
# so the factor insights come out spread between "建议加权" and "建议降权".
REASONS = {
    "放量突破": 0.45, "均线多头排列": 0.25, "MACD金叉": 0.05, "北向资金流入": 0.30,
    "主力净流入": 0.20, "业绩预增": 0.40, "行业景气上行": 0.15, "缩量回踩": 0.10,
    "RSI超卖反弹": -0.25, "机构调研密集": 0.05, "板块轮动": -0.10, "低估值修复": 0.00,
    "龙虎榜机构买入": -0.35, "创阶段新高": 0.35,
}
REASON_NAMES = list(REASONS)

ANOMALY_FLAGS = ["接近涨停", "换手率异常", "近期公告风险", "连续大涨"]
HORIZONS = [("1d", 1), ("3d", 3), ("5d", 5), ("10d", 10)]


def trading_days_until(today, count):
    """The last `count` weekdays up to and including today (today only when it is a weekday)."""
    days = []
    day = today
    while len(days) < count:
        if day.weekday() < 5:
            days.append(day)
        day -= dt.timedelta(days=1)
    days.reverse()
    return days


def r2(value):
    return round(value + 0.0, 2)


def iso(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S")


def write_json(path, value):
    """Whole-file write through a temporary file in the same folder, then a rename."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".tmp-", dir=os.path.dirname(path))
    with os.fdopen(fd, "w", encoding="utf-8") as handle:
        json.dump(value, handle, ensure_ascii=False, indent=2)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def write_lines(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".tmp-", dir=os.path.dirname(path))
    with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as handle:
        for row in rows:
            handle.write(json.dumps(row, ensure_ascii=False, separators=(",", ":")))
            handle.write("\n")
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


class Generator:
    def __init__(self, seed, now):
        self.rng = random.Random(seed)
        self.now = now
        self.today = now.date()
        # The latest run: a few minutes ago on a trading day once the pipeline has started
        # (09:00); otherwise the close run of the previous trading day.
        if self.today.weekday() < 5 and now.hour >= 9:
            last_day = self.today
            self.generated_at = (now - dt.timedelta(minutes=7)).replace(microsecond=0)
        else:
            last_day = trading_days_until(self.today - dt.timedelta(days=1), 1)[0]
            self.generated_at = dt.datetime.combine(last_day, dt.time(15, 35, 8))
        self.days = trading_days_until(last_day, HISTORY_DAYS)
        self.report_day = last_day
        self.quality = {code: self.rng.gauss(0.0, 0.35) for code, _, _ in STOCKS}

    # ---- history -------------------------------------------------------------------------

    def _reasons(self):
        count = self.rng.choice([2, 2, 3, 3, 3, 4])
        return self.rng.sample(REASON_NAMES, count)

    def _outcomes(self, code, reasons, rank, days_since):
        drift = self.quality[code] + sum(REASONS[r] for r in reasons) / len(reasons)
        drift += (25 - rank) * 0.012
        # Over the later two thirds of the history the order within the Top10 carries some
        # information of its own (it averages out over the ten ranks).
        if rank <= 10 and days_since < RANK_EDGE_DAYS:
            drift += (5.5 - rank) * RANK_EDGE
        path, total = [], 0.0
        for _ in range(10):
            step = self.rng.gauss(drift * 0.08 - 0.012, 2.1)
            total = (1 + total / 100) * (1 + step / 100) * 100 - 100
            path.append(total)
        outcomes = {}
        for key, horizon in HORIZONS:
            if days_since >= horizon:
                outcomes[key] = {"return_pct": r2(path[horizon - 1]),
                                 "closed_on_offset": horizon}
        return outcomes

    def _buyability(self):
        roll = self.rng.random()
        if roll < 0.45:
            minute = self.rng.choice(["09:35", "09:42", "10:05", "10:31", "13:12", "14:20"])
            return {"same_day": {"buyable": True, "first_buyable_at": minute},
                    "next_day": {"buyable": True, "first_buyable_at": "09:31"},
                    "3d": {"buyable": True, "first_buyable_at": ""}}
        if roll < 0.75:
            minute = self.rng.choice(["09:31", "09:45", ""])
            return {"same_day": {"buyable": False, "first_buyable_at": ""},
                    "next_day": {"buyable": True, "first_buyable_at": minute},
                    "3d": {"buyable": True, "first_buyable_at": ""}}
        if roll < 0.85:
            return {"same_day": {"buyable": False}, "next_day": {"buyable": False},
                    "3d": {"buyable": True, "first_buyable_at": "第3日 10:12"}}
        return {"same_day": {"buyable": False}, "next_day": {"buyable": False},
                "3d": {"buyable": False}}

    def _run(self, day, created_at, days_since, codes):
        rows = []
        for index, (code, name, base) in enumerate(codes[:RANKS_PER_RUN]):
            rank = index + 1
            reasons = self._reasons()
            score = r2(96 - rank * 0.78 + self.rng.uniform(-0.6, 0.6))
            row = {
                "trade_date": day.isoformat(),
                "created_at": iso(created_at),
                "run_id": created_at.strftime("%Y%m%d-%H%M%S"),
                "rank": rank,
                "code": code,
                "name": name,
                "shadow_rank_score": score,
                "scan_score": r2(score - self.rng.uniform(2, 8)),
                "price": r2(base * (1 + self.rng.uniform(-0.08, 0.08))),
                "scan_reasons": reasons,
                "entry_buyability": self._buyability(),
                "outcomes": self._outcomes(code, reasons, rank, days_since),
            }
            rows.append(row)
        return rows

    def history(self):
        lines = []
        final_orders = {}
        last = len(self.days) - 1
        for index, day in enumerate(self.days):
            days_since = last - index
            order = STOCKS[:]
            self.rng.shuffle(order)
            order.sort(key=lambda s: -(self.quality[s[0]] + self.rng.gauss(0, 0.5)))
            close_run = dt.datetime.combine(day, dt.time(15, 35, self.rng.randrange(0, 60)))
            if day == self.report_day:
                close_run = self.generated_at
            runs = []
            # Some days also have an intraday run whose ranking differs a little.
            if self.rng.random() < 0.3 or day == self.report_day:
                top = order[:12]
                self.rng.shuffle(top)
                early = top + order[12:]
                early_time = dt.datetime.combine(day, dt.time(10, 30, self.rng.randrange(0, 60)))
                if early_time < close_run:
                    runs.append((early_time, early))
            runs.append((close_run, order))
            for created_at, codes in runs:
                lines.extend(self._run(day, created_at, days_since, codes))
            final_orders[day] = order
        # A late backfill rewrote one day's top ranks; its lines come after the day's runs,
        # and an older duplicate line was appended afterwards by a replay (it must lose).
        if len(self.days) > 30:
            day = self.days[-25]
            order = final_orders[day]
            redo = dt.datetime.combine(day, dt.time(16, 5, 0))
            replay = dt.datetime.combine(day, dt.time(9, 50, 0))
            lines.extend(self._run(day, redo, 24, order)[:5])
            lines.extend(self._run(day, replay, 24, order[5:] + order[:5])[:3])
        self.final_order = final_orders[self.report_day]
        return lines

    # ---- today's reports -----------------------------------------------------------------

    def shadow_rows(self):
        rows = []
        kinds = (["in_zone"] * 9 + ["wait"] * 12 + ["below"] * 8 + ["chase"] * 6 +
                 ["invalid"] * 3 + ["no_price", "entry_high_only"])
        self.rng.shuffle(kinds)
        kinds = ["in_zone", "wait", "below"] + kinds  # the top three stay varied
        self.prices = {}
        for index, (code, name, base) in enumerate(self.final_order[:POOL_SIZE]):
            kind = kinds[index]
            price = r2(base * (1 + self.rng.uniform(-0.03, 0.03)))
            if kind in ("in_zone",):
                target = price
            elif kind == "wait":
                target = r2(price / (1 + self.rng.uniform(0.006, 0.03)))
            elif kind == "below":
                target = r2(price / (1 - self.rng.uniform(0.008, 0.04)))
            elif kind == "chase":
                target = r2(price / (1 + self.rng.uniform(0.06, 0.1)))
            elif kind == "invalid":
                target = r2(price / (1 - self.rng.uniform(0.09, 0.12)))
            else:
                target = r2(price * (1 - self.rng.uniform(0, 0.02)))
            no_chase = r2(target * 1.045)
            invalid = r2(target * 0.93)
            plan = {"entry_low": r2(target * 0.985), "entry_target": target,
                    "no_chase_above": no_chase, "invalid_below": invalid,
                    "position_hint": self.rng.choice(["试仓 1/10", "标准 2/10", "轻仓 1/20"])}
            if kind == "entry_high_only":
                del plan["entry_target"]
                plan["entry_high"] = target
            pct = r2(self.rng.gauss(1.2, 2.6))
            score = r2(95.5 - index * 0.9 + self.rng.uniform(-0.3, 0.3))
            row = {
                "rank": index + 1,
                "code": code,
                "name": name,
                "shadow_rank_score": score,
                "scan_score": r2(score - self.rng.uniform(2, 9)),
                "price": price,
                "pct_chg": pct,
                "amount_yi": r2(self.rng.uniform(1.5, 60)),
                "shadow_entry_plan": plan,
                "evidence_quality": {"level": self.rng.choice(
                    ["high", "high", "medium", "medium", "medium", "low"]),
                    "sources": self.rng.randrange(2, 7)},
                "anomaly_guard": {"flags": [], "checked_at": iso(self.generated_at)},
                "scan_reasons": self._reasons(),
            }
            if kind == "no_price":
                del row["price"]
                row["pct_chg"] = None
            if index in (4, 17, 29):
                row["anomaly_guard"]["flags"] = self.rng.sample(ANOMALY_FLAGS,
                                                                1 if index != 17 else 2)
            if index == 33:  # an older scanner build without the rank score
                del row["shadow_rank_score"]
            self.prices[code] = 0.0 if kind == "no_price" else price
            rows.append(row)
        self.pool = rows
        return rows

    def shadow_report(self):
        return {
            "schema": "market_scan_shadow/v3",
            "date": self.report_day.isoformat(),
            "generated_at": iso(self.generated_at),
            "universe_size": 5128,
            "pool_size": len(self.pool),
            "top_rows": self.pool,
        }

    def terminal_report(self):
        return {
            "date": self.report_day.isoformat(),
            "generated_at": iso(self.generated_at - dt.timedelta(minutes=3)),
            "focus": [{"code": r["code"], "name": r["name"]} for r in self.pool[:5]],
        }

    def fused_candidates(self):
        # A staging file left behind by an earlier run: dated the previous trading day, so
        # the terminal report is the formal source.
        previous = self.days[-2] if len(self.days) > 1 else self.report_day
        return {
            "date": previous.isoformat(),
            "generated_at": iso(dt.datetime.combine(previous, dt.time(15, 31, 44))),
            "official_focus_list": [{"code": r["code"]} for r in self.pool[:8]],
        }

    def pipeline_status(self):
        steps = [("行情同步", 38.6, "5128 只股票行情已更新"),
                 ("候选融合", 12.4, "融合候选 312 只"),
                 ("影子评分", 64.9, "影子池 40 只"),
                 ("买点计划", 7.3, "生成 40 份执行计划"),
                 ("结果回填", 21.8, "回填 T+1/T+3/T+5/T+10 收益"),
                 ("有效性复盘", 9.2, "复盘报告已生成"),
                 ("报告输出", 1.7, "latest 目录已更新")]
        started = self.generated_at - dt.timedelta(seconds=sum(s[1] for s in steps) + 4)
        return {
            "status": "ok",
            "current_step": "",
            "started_at": iso(started),
            "finished_at": iso(self.generated_at),
            "last_success_at": iso(self.generated_at),
            "last_error": "",
            "steps": [{"name": n, "status": "ok", "elapsed_seconds": e, "summary": s,
                       "error": None} for n, e, s in steps],
        }

    def effectiveness_report(self, lines):
        latest = {}
        for row in lines:
            key = (row["trade_date"], row["rank"])
            if key not in latest or row["created_at"] >= latest[key]["created_at"]:
                latest[key] = row
        overall = {"sample_count": 0, "closed_sample_count": 0}
        for key, _ in HORIZONS:
            returns = [r["outcomes"][key]["return_pct"] for r in latest.values()
                       if key in r["outcomes"]]
            wins = sum(1 for v in returns if v > 0)
            overall[key] = {
                "count": len(returns),
                "win_rate": r2(wins * 100 / len(returns)) if returns else 0,
                "avg_return_pct": r2(sum(returns) / len(returns)) if returns else 0,
            }
        overall["sample_count"] = len(latest)
        overall["closed_sample_count"] = overall["1d"]["count"]
        return {
            "generated_at": iso(self.generated_at - dt.timedelta(minutes=1)),
            "calibration": {"overall": overall},
            "exit_backtest": {
                "best_rule": "T+5 止盈5%/止损4%",
                "rules": {
                    "T+5 止盈5%/止损4%": {"win_rate": 56.8, "avg_return_pct": 1.37},
                    "T+10 持有": {"win_rate": overall["10d"]["win_rate"],
                                  "avg_return_pct": overall["10d"]["avg_return_pct"]},
                    "T+3 破位离场": {"win_rate": 51.2, "avg_return_pct": 0.42},
                },
            },
        }

    # ---- application files ----------------------------------------------------------------

    def positions(self):
        pool = {r["code"]: r for r in self.pool}
        priced = [r for r in self.pool if r.get("price")]

        def plan_of(row):
            return row["shadow_entry_plan"]

        def day_ago(n):
            return self.days[max(0, len(self.days) - 1 - n)].isoformat()

        held = []
        a, b, c, d = priced[1], priced[6], priced[11], priced[15]
        # Holding calmly: bought at the entry target, stop and target well away.
        buy = plan_of(a).get("entry_target") or a["price"]
        held.append({"code": a["code"], "name": a["name"], "market": "A-share", "side": "BUY",
                     "buy_date": day_ago(3), "buy_price": r2(buy * 0.99), "shares": 800.0,
                     "source": "user_manual_input", "updated_at": iso(self.generated_at),
                     "risk_plan": {"hard_stop": r2(buy * 0.93),
                                   "first_take_profit_zone": [r2(buy * 1.12), r2(buy * 1.16)],
                                   "note": "按计划持有"}})
        # Hard stop hit: the stop sits above today's price.
        held.append({"code": b["code"], "name": b["name"], "market": "A-share", "side": "BUY",
                     "buy_date": day_ago(8), "buy_price": r2(b["price"] * 1.06),
                     "shares": 1200.0, "source": "user_manual_input",
                     "hard_stop": r2(b["price"] * 1.01), "note": "跌破止损需执行",
                     "updated_at": iso(self.generated_at)})
        # Target reached.
        held.append({"code": c["code"], "name": c["name"], "market": "A-share", "side": "BUY",
                     "buy_date": day_ago(12), "buy_price": r2(c["price"] * 0.88),
                     "shares": 500.0, "source": "user_manual_input",
                     "updated_at": iso(self.generated_at),
                     "risk_plan": {"hard_stop": r2(c["price"] * 0.82),
                                   "first_take_profit_zone": [r2(c["price"] * 0.98)]}})
        # Losing more than 3.5% without a line hit; stop given as "stop_loss".
        held.append({"code": d["code"], "name": d["name"], "market": "A-share", "side": "BUY",
                     "buy_date": day_ago(5), "buy_price": r2(d["price"] * 1.05),
                     "shares": 300.0, "stop_loss": r2(d["price"] * 0.9),
                     "source": "user_manual_input", "updated_at": iso(self.generated_at),
                     "broker": "华泰证券"})
        # Not in today's shadow pool.
        outside = [s for s in STOCKS if s[0] not in pool]
        e = outside[3]
        held.append({"code": e[0], "name": e[1], "market": "A-share", "side": "BUY",
                     "buy_date": day_ago(20), "buy_price": r2(e[2] * 0.97), "shares": 2000.0,
                     "source": "user_manual_input", "updated_at": iso(self.generated_at),
                     "note": "长线底仓"})
        # Closed positions stay in the file.
        f, g = outside[7], priced[2]
        held.append({"code": f[0], "name": f[1], "market": "A-share", "side": "CLOSED",
                     "buy_date": day_ago(40), "buy_price": r2(f[2]), "shares": 1000.0,
                     "sell_price": r2(f[2] * 1.07), "sell_date": day_ago(30),
                     "source": "user_manual_input", "updated_at": iso(self.generated_at)})
        held.append({"code": g["code"], "name": g["name"], "market": "A-share", "side": "closed",
                     "buy_date": day_ago(15), "buy_price": r2(g["price"] * 0.95),
                     "shares": 600.0, "sell_price": r2(g["price"] * 0.99),
                     "sell_date": day_ago(9), "source": "user_manual_input",
                     "updated_at": iso(self.generated_at)})
        return {"updated_at": iso(self.generated_at), "positions": held,
                "schema": "manual_positions/v1"}

    def settings(self):
        pool_codes = [r["code"] for r in self.pool]
        outside = [s for s in STOCKS if s[0] not in set(pool_codes)]
        by_code = {code: name for code, name, _ in STOCKS}
        main_watch = [
            {"code": pool_codes[0], "name": by_code[pool_codes[0]], "note": "今日首位"},
            {"code": pool_codes[9], "name": by_code[pool_codes[9]], "note": ""},
            {"code": outside[0][0], "name": outside[0][1], "note": "等待回调"},
            {"code": pool_codes[36], "name": by_code[pool_codes[36]], "note": "观察放量"},
            {"code": outside[5][0], "name": outside[5][1], "note": ""},
        ]
        sim_watch = [
            {"code": pool_codes[3], "name": by_code[pool_codes[3]], "note": "模拟试仓"},
            {"code": outside[9][0], "name": outside[9][1], "note": ""},
            {"code": pool_codes[21], "name": by_code[pool_codes[21]], "note": ""},
        ]

        def items(watch):
            out = []
            for item in watch:
                entry = {"code": item["code"], "name": item["name"]}
                if item["note"]:
                    entry["note"] = item["note"]
                out.append(entry)
            return out

        return {
            "updated_at": iso(self.generated_at),
            "active_account_id": "main",
            "config": {"tonghuashun_app_name": "同花顺", "update_manifest_url": "",
                       "default_shadow_limit": 20, "risk_style": "均衡"},
            "disclaimer_accepted_version": "",
            "disclaimer_accepted_at": "",
            "accounts": [
                {"id": "main", "name": "主账号", "watchlist": items(main_watch)},
                {"id": "sim-01", "name": "模拟盘", "watchlist": items(sim_watch)},
            ],
        }

    def alert_rules(self):
        """Three rules on the first pool rows: one met, one waiting, one switched off."""
        first, second, third = self.pool[0], self.pool[1], self.pool[2]
        yesterday = dt.datetime.combine(self.generated_at.date() - dt.timedelta(days=1),
                                        dt.time(10, 42, 0))
        return {"rules": [
            {"id": "r1", "code": first["code"], "name": first["name"], "kind": "price_above",
             "threshold": r2(first["price"] * 0.98), "enabled": True, "expires": "",
             "note": "突破前高", "last_fired_at": iso(yesterday)},
            {"id": "r2", "code": second["code"], "name": second["name"], "kind": "change_above",
             "threshold": r2(abs(second["pct_chg"]) + 3), "enabled": True,
             "expires": (self.generated_at.date() + dt.timedelta(days=30)).isoformat(),
             "note": "放量再看", "last_fired_at": ""},
            {"id": "r3", "code": third["code"], "name": third["name"], "kind": "price_below",
             "threshold": r2(third["price"] * 0.95), "enabled": False, "expires": "",
             "note": "", "last_fired_at": ""},
        ]}


HERE = os.path.dirname(os.path.abspath(__file__))
# The demo pipeline and this generator, which it imports, go into DEST/scripts so that the
# window's full system refresh runs the same demo pipeline as the repository.
PIPELINE_SCRIPTS = ["refresh_full_pipeline.py", "make_demo_project.py"]


def copy_pipeline_scripts(root):
    folder = os.path.join(root, "scripts")
    os.makedirs(folder, exist_ok=True)
    for name in PIPELINE_SCRIPTS:
        source = os.path.join(HERE, name)
        target = os.path.join(folder, name)
        if os.path.exists(target) and os.path.samefile(source, target):
            continue  # DEST is the repository itself
        tmp = target + ".tmp"
        shutil.copyfile(source, tmp)
        os.chmod(tmp, 0o755)
        os.replace(tmp, target)


def main(argv):
    parser = argparse.ArgumentParser(description="Write a Zorvane demo pipeline folder.")
    parser.add_argument("dest", help="folder to write (created when missing)")
    parser.add_argument("--reset", action="store_true",
                        help="also rewrite the application's own files (positions, accounts, "
                             "alert rules)")
    parser.add_argument("--seed", type=int, default=SEED, help="random seed (default fixed)")
    args = parser.parse_args(argv)

    root = os.path.abspath(args.dest)
    gen = Generator(args.seed, dt.datetime.now())
    lines = gen.history()
    gen.shadow_rows()

    latest = os.path.join(root, "reports", "latest")
    write_json(os.path.join(latest, "market_scan_shadow.json"), gen.shadow_report())
    write_json(os.path.join(latest, "stock_terminal.latest.json"), gen.terminal_report())
    write_json(os.path.join(latest, "pipeline_status.json"), gen.pipeline_status())
    write_json(os.path.join(latest, "recommendation_effectiveness.json"),
               gen.effectiveness_report(lines))
    write_json(os.path.join(root, ".pipeline-stage", "data-cache", "candidates",
                            "fused_candidates.json"), gen.fused_candidates())
    write_lines(os.path.join(root, "data-cache", "market-scan-shadow", "recommendations.jsonl"),
                lines)

    positions = os.path.join(root, "data-cache", "manual-trading", "manual_positions.json")
    if args.reset or not os.path.exists(positions):
        write_json(positions, gen.positions())
    accounts = os.path.join(root, "data-cache", "app", "user_accounts.json")
    if args.reset or not os.path.exists(accounts):
        write_json(accounts, gen.settings())

    rules = os.path.join(root, "data-cache", "app", "alert_rules.json")
    if args.reset or not os.path.exists(rules):
        write_json(rules, gen.alert_rules())

    # The exchange's closure days beyond the program's own list (New Year's Day is always one).
    calendar = os.path.join(root, "data-cache", "app", "trading_calendar.json")
    if args.reset or not os.path.exists(calendar):
        write_json(calendar, {"closed": ["2027-01-01"], "covers_until": "2027-01-01"})

    copy_pipeline_scripts(root)
    print(f"Demo project written to {root} ({len(lines)} history lines)", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
