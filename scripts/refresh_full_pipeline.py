#!/usr/bin/env python3
"""Demo stand-in for the quant pipeline's full refresh, run by Zorvane's "触发完整系统刷新".

Usage (from the project folder, as Zorvane starts it):
    python3 scripts/refresh_full_pipeline.py [--fail] [--step-seconds S]

Walks through the pipeline's steps for a few seconds, printing one progress line per step and
keeping reports/latest/pipeline_status.json current (status "running" with the current step),
then rewrites the day's reports with the current time and ends with status "ok" and exit code 0.

--fail (or the environment setting ZORVANE_DEMO_PIPELINE_FAIL=1) makes the scoring step fail:
the status file then says "failed" with the error, the last line printed is the error, and the
exit code is 2, so the failure path of the window can be tried.

Stopped with SIGTERM (Zorvane's time limit, or Zorvane quitting during the run), it ends as a
well-behaved pipeline does: the status file says "failed" with the stop as the running step's
error and as last_error, the stop is the last line printed, and the exit code is 143.

Only the pipeline's files are written; the application's own files (positions, accounts) are
left alone. The folder must already hold reports/latest (a demo project written by
make_demo_project.py, which must sit next to this script). Python standard library only.
"""

import argparse
import datetime as dt
import os
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_demo_project as demo  # noqa: E402  (sits next to this script)

STEPS = [
    ("行情同步", "5128 只股票行情已更新"),
    ("候选融合", "融合候选 312 只"),
    ("影子评分", "影子池 40 只"),
    ("买点计划", "生成 40 份执行计划"),
    ("结果回填", "回填 T+1/T+3/T+5/T+10 收益"),
    ("有效性复盘", "复盘报告已生成"),
    ("报告输出", "latest 目录已更新"),
]
FAILING_STEP = "影子评分"
STOP_ERROR = "已停止：收到终止信号（SIGTERM）"


class Stopped(Exception):
    """Raised in the main flow when SIGTERM arrives."""


def _on_terminate(signum, frame):
    raise Stopped()


class uninterrupted:
    """Holds SIGTERM back while files are written, so a stop never leaves half a write."""

    def __enter__(self):
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})

    def __exit__(self, *exc):
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM})
        return False


def status_document(started, steps, status, current="", error="", finished=None, last_success=""):
    return {
        "status": status,
        "current_step": current,
        "started_at": demo.iso(started),
        "finished_at": demo.iso(finished) if finished else "",
        "last_success_at": last_success,
        "last_error": error,
        "steps": steps,
    }


def previous_success(latest):
    path = os.path.join(latest, "pipeline_status.json")
    try:
        import json
        with open(path, encoding="utf-8") as handle:
            value = json.load(handle).get("last_success_at", "")
        return value if isinstance(value, str) else ""
    except (OSError, ValueError, AttributeError):
        return ""


def write_reports(root, now):
    gen = demo.Generator(demo.SEED, now)
    lines = gen.history()
    gen.shadow_rows()
    latest = os.path.join(root, "reports", "latest")
    demo.write_json(os.path.join(latest, "market_scan_shadow.json"), gen.shadow_report())
    demo.write_json(os.path.join(latest, "stock_terminal.latest.json"), gen.terminal_report())
    demo.write_json(os.path.join(latest, "recommendation_effectiveness.json"),
                    gen.effectiveness_report(lines))
    demo.write_json(os.path.join(root, ".pipeline-stage", "data-cache", "candidates",
                                 "fused_candidates.json"), gen.fused_candidates())
    demo.write_lines(os.path.join(root, "data-cache", "market-scan-shadow",
                                  "recommendations.jsonl"), lines)
    return len(lines)


def main(argv):
    parser = argparse.ArgumentParser(description="Demo full refresh of a Zorvane project folder.")
    parser.add_argument("--root", default=os.getcwd(),
                        help="project folder (default: the current folder)")
    parser.add_argument("--fail", action="store_true", help="fail at the scoring step")
    parser.add_argument("--step-seconds", type=float, default=0.6,
                        help="time spent in each step (default 0.6)")
    args = parser.parse_args(argv)
    fail = args.fail or os.environ.get("ZORVANE_DEMO_PIPELINE_FAIL", "") not in ("", "0")

    root = os.path.abspath(args.root)
    latest = os.path.join(root, "reports", "latest")
    if not os.path.isdir(latest):
        print(f"不是项目目录（缺少 reports/latest）：{root}", file=sys.stderr)
        return 1
    status_path = os.path.join(latest, "pipeline_status.json")
    last_success = previous_success(latest)
    started = dt.datetime.now()

    def failed_step(name, elapsed, error):
        return {"name": name, "status": "failed", "elapsed_seconds": elapsed, "summary": "",
                "error": error}

    def write_failure(steps, error):
        # A failed run ends with its status written and its reason as the last line of both streams.
        demo.write_json(status_path, status_document(started, steps, "failed", error=error,
                                                     finished=dt.datetime.now(),
                                                     last_success=last_success))
        print(error, file=sys.stderr, flush=True)
        print(error, flush=True)
    done = []
    current = ""
    signal.signal(signal.SIGTERM, _on_terminate)
    print(f"开始完整刷新：{root}", flush=True)
    try:
        for index, (name, summary) in enumerate(STEPS, start=1):
            current = name
            running = done + [{"name": name, "status": "running", "elapsed_seconds": 0,
                               "summary": "", "error": None}]
            with uninterrupted():
                demo.write_json(status_path, status_document(started, running, "running",
                                                             current=name,
                                                             last_success=last_success))
            print(f"[{index}/{len(STEPS)}] {name} ...", flush=True)
            began = time.monotonic()
            time.sleep(max(0.0, args.step_seconds))
            elapsed = round(time.monotonic() - began, 2)
            if fail and name == FAILING_STEP:
                error = f"{name}失败：评分模型输入缺失（演示失败）"
                write_failure(done + [failed_step(name, elapsed, error)], error)
                return 2
            if name == "报告输出":
                with uninterrupted():
                    count = write_reports(root, dt.datetime.now())
                summary = f"latest 目录已更新（历史 {count} 行）"
            done.append({"name": name, "status": "ok", "elapsed_seconds": elapsed,
                         "summary": summary, "error": None})
            print(f"[{index}/{len(STEPS)}] {name} 完成：{summary}", flush=True)
    except Stopped:
        # A second SIGTERM must not cut the final write short.
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        write_failure(done + ([failed_step(current, 0, STOP_ERROR)] if current else []), STOP_ERROR)
        return 128 + signal.SIGTERM
    finished = dt.datetime.now()
    demo.write_json(status_path, status_document(started, done, "ok", finished=finished,
                                                 last_success=demo.iso(finished)))
    print("完整刷新完成", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
