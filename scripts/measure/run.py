#!/usr/bin/python3
"""The measurement from end to end: builds (or reuses) the clean corpora from the pinned
packages, makes the repair and detection cases with the host, evaluates them through one
fmxhost process for each host encoding, and writes the figures to build/measure/results."""

import argparse
import concurrent.futures
import hashlib
import json
import os
import sys
import time

DEBIAN_PYTHON = "/usr/bin/python3"
if os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON) \
        and os.path.exists(DEBIAN_PYTHON) and not os.environ.get("TGLOT_MEASURE_ANY_PYTHON"):
    # Debian's python3-chardet and python3-charset-normalizer install for Debian's Python.
    os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON, os.path.abspath(__file__), *sys.argv[1:]])

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import charsets          # noqa: E402
import corpus            # noqa: E402
import damage            # noqa: E402
import detect_cases      # noqa: E402
import detect_eval       # noqa: E402
import fmxhost           # noqa: E402
import languages         # noqa: E402
import literals          # noqa: E402
import packages          # noqa: E402
import repair_eval       # noqa: E402
import report            # noqa: E402
import sources           # noqa: E402

HOST_ENCODINGS = ("windows-1252", "x-mac-roman", "utf8")
CASE_HOST = "utf8"                    # the host that makes the cases and reads bytes back
CORPUS_MODULES = ("corpus.py", "sources.py", "catalogs.py", "glibc_locales.py", "manuals.py",
                  "text_filters.py", "languages.py", "packages.txt")
GENERATION_SAMPLE_EVERY = 20
REPO = os.path.dirname(os.path.dirname(HERE))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(REPO, "build", "native"),
                        help="the build folder holding bin/fmxhost and plugins/ "
                             "(default: build/native)")
    parser.add_argument("--only", choices=("repair", "detect"), help="measure one function")
    parser.add_argument("--split", choices=("dev", "held-out", "both"), default="both",
                        help="the half to report (default: both, side by side)")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiplies every cap of texts and cases (default 1)")
    parser.add_argument("--langs", help="a comma-separated list of language codes")
    parser.add_argument("--out", default=os.path.join(REPO, "build", "measure"),
                        help="where corpora and results go (default: build/measure)")
    parser.add_argument("--rebuild", action="store_true", help="build the corpora again")
    return parser.parse_args()


def log(message):
    print(message, file=sys.stderr, flush=True)


def _corpus_fingerprint(scale, codes):
    digest = hashlib.sha256()
    for name in CORPUS_MODULES:
        with open(os.path.join(HERE, name), "rb") as f:
            digest.update(f.read())
    digest.update(json.dumps([scale, codes]).encode())
    return digest.hexdigest()


def _write_jsonl(path, records):
    with open(path, "w", encoding="utf-8") as f:
        for record in records:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")


def _read_jsonl(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def clean_corpus(args, codes):
    """The clean texts: read from build/measure/corpus when the same harness and scale made
    them, otherwise built from the packages (which must be the pinned versions)."""
    folder = os.path.join(args.out, "corpus")
    os.makedirs(folder, exist_ok=True)
    path, stamp = os.path.join(folder, "clean.jsonl"), os.path.join(folder, "clean.stamp")
    fingerprint = _corpus_fingerprint(args.scale, codes)
    if not args.rebuild and os.path.exists(path) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.read().strip() == fingerprint:
                return [corpus.CleanText(**r) for r in _read_jsonl(path)]
    problems = packages.pin_mismatches("text")
    if problems:
        sys.exit("run.py: the text sources are not the pinned packages "
                 "(run scripts/measure/install.sh as root):\n  " + "\n  ".join(problems))
    log("building the clean corpora from the packages…")
    index = sources.SourceIndex()
    texts = []
    for code in codes:
        texts += corpus.language_corpus(index, languages.BY_CODE[code], args.scale)
    _write_jsonl(path, [corpus.as_record(t) for t in texts])
    with open(stamp, "w") as f:
        f.write(fingerprint + "\n")
    return texts


def check_generation(host, cases):
    """The mis-reads made here against the host's TGlot_Transcode on every n-th case."""
    sample = [c for c in cases if c.kind in ("one-layer", "two-layers", "three-layers",
                                             "mac-host")][::GENERATION_SAMPLE_EVERY]
    calculations = []
    for case in sample:
        calculation = literals.literal(case.answers[0])
        for encoding in case.encodings:
            calculation = literals.call("TGlot_Transcode", calculation,
                                        literals.literal(encoding), '"utf8"')
        calculations.append(calculation)
    results = host.evaluate(calculations)
    agree = sum(1 for case, got in zip(sample, results) if got == case.input)
    return agree, len(sample)


def run_repair(args, hosts, texts, results_folder, splits):
    sets = charsets.CharacterSets(hosts[CASE_HOST])
    cases = damage.repair_cases(sets, texts, args.scale)
    _write_jsonl(os.path.join(args.out, "corpus", "repair-cases.jsonl"),
                 [damage.as_record(c) for c in cases])
    agree, sampled = check_generation(hosts[CASE_HOST], cases)
    log(f"{len(texts)} clean texts, {len(cases)} repair cases; generation check {agree}/{sampled}")
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(len(hosts)) as pool:
        futures = {name: pool.submit(repair_eval.evaluate_on_host, host, texts, cases)
                   for name, host in hosts.items()}
        outcomes = {name: futures[name].result() for name in HOST_ENCODINGS}
    log(f"repair evaluated in {time.monotonic() - started:.1f} s")
    for name, found in outcomes.items():
        _write_jsonl(os.path.join(results_folder, f"repair-{name}.jsonl"),
                     [o.__dict__ for o in found])
    check = f"{agree} of {sampled} agree"
    return report.repair_markdown(outcomes, splits, check)


def run_detect(args, hosts, texts, results_folder, splits):
    host = hosts[CASE_HOST]
    cases = detect_cases.detect_cases(host, texts, args.scale)
    _write_jsonl(os.path.join(args.out, "corpus", "detect-cases.jsonl"),
                 [detect_cases.as_record(c) for c in cases])
    functions = fmxhost.plugin_functions(*fmxhost.locate(args.build))
    with_plugin = detect_eval.PLUGIN_DETECTOR in functions
    note = ("TGlot_Detect: measured (the loaded plug-in registers it)." if with_plugin else
            "TGlot_Detect: not measured: the loaded plug-in does not register it.")
    log(f"{len(cases)} detection cases; {note}")
    scratch = os.path.join(args.out, "tmp")
    os.makedirs(scratch, exist_ok=True)
    outcomes, seconds = detect_eval.evaluate(host, cases, with_plugin, scratch)
    _write_jsonl(os.path.join(results_folder, "detect.jsonl"), [o.__dict__ for o in outcomes])
    return report.detect_markdown(outcomes, splits, seconds, note)


def main():
    args = parse_arguments()
    codes = [l.code for l in languages.LANGUAGES]
    if args.langs:
        codes = [c for c in args.langs.split(",") if c in languages.BY_CODE]
        unknown = set(args.langs.split(",")) - set(codes)
        if unknown:
            sys.exit(f"run.py: unknown language codes: {', '.join(sorted(unknown))}")
    splits = corpus.SPLITS if args.split == "both" else (args.split,)
    fmx, plugins = fmxhost.locate(args.build)
    results_folder = os.path.join(args.out, "results")
    os.makedirs(results_folder, exist_ok=True)
    texts = clean_corpus(args, codes)
    hosts = {name: fmxhost.Host(fmx, plugins, name) for name in HOST_ENCODINGS}
    markdown, summary = [f"# Transglot measurement\n\nBuild: `{args.build}`; "
                         f"scale {args.scale}; {len(codes)} languages.\n"], {}
    try:
        if args.only in (None, "repair"):
            text, summary["repair"] = run_repair(args, hosts, texts, results_folder, splits)
            markdown.append(text)
        if args.only in (None, "detect"):
            text, summary["detect"] = run_detect(args, hosts, texts, results_folder, splits)
            markdown.append(text)
    finally:
        for host in hosts.values():
            host.close()
    with open(os.path.join(results_folder, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n\n".join(markdown) + "\n")
    with open(os.path.join(results_folder, "summary.json"), "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=1, ensure_ascii=False)
    print(summary_text(summary, splits))
    log(f"report: {os.path.join(results_folder, 'report.md')}")


def summary_text(summary, splits):
    lines = []
    for host, rows in summary.get("repair", {}).items():
        lines.append(f"TGlot_Repair, host {host}:")
        for name, cells in rows.items():
            figures = "  ".join(f"{s} {report.figure(*cells.get(s, cells.get('all', [0, 0])))}"
                                for s in splits)
            lines.append(f"  {name:34} {figures}")
    for detector, rows in summary.get("detect", {}).items():
        lines.append(f"detection, {detector}:")
        for name in ("overall", "short", "line", "document", "no answer"):
            cells = rows.get(name, {})
            figures = "  ".join(f"{s} {report.figure(*cells.get(s, [0, 0]))}" for s in splits)
            lines.append(f"  {name:34} {figures}")
    return "\n".join(lines)


if __name__ == "__main__":
    try:
        main()
    except fmxhost.HostError as problem:
        sys.exit(f"run.py: {problem}")
