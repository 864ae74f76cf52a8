"""The figures of a measurement, as Markdown tables and as JSON: for TGlot_Repair the clean
texts changed, the exact repairs of each kind, the losses partly and best repaired, the repairs
that a second repair changes, and examples of each failure; for detection, the share of cases
each detector decodes right. Every figure is given for the dev and the held-out half apart."""

from collections import defaultdict

from damage import REPAIR_KINDS, LOSS_KINDS
from repair_eval import CLEAN_KIND

EXAMPLES_PER_LANGUAGE = 3
EXAMPLE_WIDTH = 140
SEVERAL_LAYERS = ("two-layers", "three-layers")
DOS = "dos"                   # not a default candidate: its cases are counted apart
SUMMARY_GROUPS = (            # the overall rows: a name and the kinds it adds up
    ("one layer", ("one-layer",)),
    ("several layers", SEVERAL_LAYERS),
    ("mixed", ("mixed",)),
    ("lines and tabs", ("lines-tabs",)),
    ("loss (best achievable)", LOSS_KINDS),
    ("undefined bytes", ("undefined",)),
    ("Mac host", ("mac-host",)),
)
DOS_ROW = "any kind through dos"
DOS_COLUMN = "through dos"


def through_dos(outcome):
    """True for a case whose damage involves dos (code page 437)."""
    return DOS in outcome.encodings


def percent(hits, total):
    """A share in per cent: one decimal, two below 1 % so that a few cases still show."""
    if not total:
        return "–"
    share = 100.0 * hits / total
    return f"{share:.2f} %" if 0 < share < 1 else f"{share:.1f} %"


def figure(hits, total):
    return "–" if not total else f"{percent(hits, total)} ({hits}/{total})"


def table(headers, rows):
    lines = ["| " + " | ".join(headers) + " |", "|" + "---|" * len(headers)]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def shown(text, width=EXAMPLE_WIDTH):
    """A text on one line, its invisible characters shown as escapes, cut to `width`."""
    if text is None:
        return "(the evaluation failed)"
    visible = "".join(c if c.isprintable() and c != "\\" else
                      c.encode("unicode_escape").decode("ascii") for c in text)
    visible = visible.replace("|", "\\|").replace("`", "'")
    return "`" + (visible if len(visible) <= width else visible[:width] + "…") + "`"


def _count(outcomes, test):
    hits = sum(1 for o in outcomes if test(o))
    return hits, len(outcomes)


def _by(outcomes, *keys):
    groups = defaultdict(list)
    for o in outcomes:
        groups[tuple(getattr(o, k) for k in keys)].append(o)
    return groups


def _right(outcome):
    if outcome.kind == CLEAN_KIND:
        return not outcome.changed
    return outcome.exact


def repair_summary(outcomes_by_host):
    """{host: {row: {split: [hits, total]}}} for the overall rows, JSON-ready."""
    summary = {}
    for host, outcomes in outcomes_by_host.items():
        rows = {}
        clean = [o for o in outcomes if o.kind == CLEAN_KIND]
        rows["clean texts changed"] = {s: list(_count(g, lambda o: o.changed))
                                       for (s,), g in _by(clean, "split").items()}
        for name, kinds in SUMMARY_GROUPS:
            group = [o for o in outcomes if o.kind in kinds and not through_dos(o)]
            if group:
                rows[name] = {s: list(_count(g, _right)) for (s,), g in _by(group, "split").items()}
        group = [o for o in outcomes if through_dos(o)]
        if group:
            rows[DOS_ROW] = {s: list(_count(g, _right)) for (s,), g in _by(group, "split").items()}
        lost = [o for o in outcomes if o.kind in LOSS_KINDS and not through_dos(o)]
        if lost:
            rows["loss (partly repaired)"] = {s: list(_count(g, lambda o: o.partly))
                                              for (s,), g in _by(lost, "split").items()}
        changed = [o for o in outcomes if o.got is not None and o.changed]
        rows["repair of the repair changes it"] = {
            s: list(_count(g, lambda o: not o.idempotent)) for (s,), g in _by(changed, "split").items()}
        failed = _count(outcomes, lambda o: o.got is None)
        rows["evaluations failed"] = {"all": list(failed)}
        summary[host] = rows
    return summary


def _summary_tables(summary, splits):
    hosts = list(summary)
    names = list(dict.fromkeys(name for rows in summary.values() for name in rows))
    out = []
    for split in splits:
        rows = []
        for name in names:
            cells = []
            for host in hosts:
                cell = summary[host].get(name, {})
                hits, total = cell.get(split, cell.get("all", [0, 0]))
                cells.append(figure(hits, total))
            rows.append([name] + cells)
        out.append(f"#### {split}\n\n" + table(["", *[f"host {h}" for h in hosts]], rows))
    return "\n\n".join(out)


def _per_language(outcomes, splits):
    langs = sorted({o.lang for o in outcomes})
    kinds = [CLEAN_KIND] + [k for k in REPAIR_KINDS if any(o.kind == k for o in outcomes)]
    groups = _by([o for o in outcomes if not through_dos(o)], "lang", "kind", "split")
    dos = _by([o for o in outcomes if through_dos(o)], "lang", "split")
    rows = []
    for lang in langs:
        row = [lang]
        for kind in kinds + [DOS_COLUMN]:
            cells = []
            for split in splits:
                g = dos.get((lang, split), []) if kind == DOS_COLUMN else \
                    groups.get((lang, kind, split), [])
                if kind == CLEAN_KIND:
                    hits, total = _count(g, lambda o: o.changed)
                    cells.append(f"{hits}/{total}" if total else "–")
                else:
                    hits, total = _count(g, _right)
                    cells.append(percent(hits, total))
            row.append(" · ".join(cells))
        rows.append(row)
    headers = ["lang"] + ["clean changed" if k == CLEAN_KIND else k for k in kinds] + [DOS_COLUMN]
    return table(headers, rows)


def _clean_by_kind(outcomes, splits):
    clean = [o for o in outcomes if o.kind == CLEAN_KIND]
    groups = _by(clean, "source_kind", "split")
    kinds = sorted({o.source_kind for o in clean})
    rows = [[k] + [figure(*_count(groups.get((k, s), []), lambda o: o.changed)) for s in splits]
            for k in kinds]
    return table(["kind of clean text", *[f"changed, {s}" for s in splits]], rows)


def _clean_by_language(outcomes, splits):
    clean = [o for o in outcomes if o.kind == CLEAN_KIND]
    kinds = sorted({o.source_kind for o in clean})
    groups = _by(clean, "lang", "source_kind", "split")
    rows = []
    for lang in sorted({o.lang for o in clean}):
        row = [lang]
        for kind in kinds:
            cells = []
            for split in splits:
                hits, total = _count(groups.get((lang, kind, split), []), lambda o: o.changed)
                cells.append(f"{hits}/{total}" if total else "–")
            row.append(" · ".join(cells))
        rows.append(row)
    return table(["lang", *kinds], rows)


def _kind_detail(outcomes, splits):
    groups = _by([o for o in outcomes if not through_dos(o)], "kind", "split")
    rows = []
    for kind in REPAIR_KINDS:
        if not any(k == kind for k, _ in groups):
            continue
        row = [kind] + [figure(*_count(groups.get((kind, s), []), _right)) for s in splits]
        if kind in LOSS_KINDS:
            row += [figure(*_count(groups.get((kind, s), []), lambda o: o.partly)) for s in splits]
        else:
            row += ["" for _ in splits]
        rows.append(row)
    headers = ["kind", *[f"exact, {s}" for s in splits], *[f"partly, {s}" for s in splits]]
    return table(headers, rows)


def _by_encoding(outcomes, splits):
    one = [o for o in outcomes if o.kind in ("one-layer", "undefined", "mac-host")]
    rows = []
    for (kind, encoding), group in sorted(_by_first_encoding(one).items()):
        by_split = _by(group, "split")
        rows.append([kind, encoding] + [figure(*_count(by_split.get((s,), []), _right))
                                        for s in splits])
    return table(["kind", "mis-read through", *[f"exact, {s}" for s in splits]], rows)


def _by_first_encoding(outcomes):
    groups = defaultdict(list)
    for o in outcomes:
        groups[(o.kind, o.encodings[0])].append(o)
    return groups


def _failures(outcomes):
    lines = []
    clean_changed = [o for o in outcomes if o.kind == CLEAN_KIND and o.changed]
    wrong = [o for o in outcomes if o.kind != CLEAN_KIND and not o.exact]
    not_idempotent = [o for o in outcomes if not o.idempotent]
    sections = [("clean texts changed", clean_changed)]
    sections += [(kind, [o for o in wrong if o.kind == kind]) for kind in REPAIR_KINDS]
    sections += [("repair of the repair changes it", not_idempotent)]
    for title, group in sections:
        if not group:
            continue
        lines.append(f"#### {title}: {len(group)}\n")
        per_lang = defaultdict(int)
        for o in group:
            if per_lang[o.lang] >= EXAMPLES_PER_LANGUAGE:
                continue
            per_lang[o.lang] += 1
            through = f" via {' then '.join(o.encodings)}" if o.encodings else ""
            lines.append(f"- {o.lang} {o.source_kind}{through} ({o.split}): "
                         f"in {shown(o.input)} → got {shown(o.got)}"
                         + ("" if o.kind == CLEAN_KIND else f", want {shown(o.answers[0])}")
                         + (f", again {shown(o.again)}" if not o.idempotent else ""))
        lines.append("")
    return "\n".join(lines)


def repair_markdown(outcomes_by_host, splits, generation_check):
    summary = repair_summary(outcomes_by_host)
    parts = ["## TGlot_Repair", "",
             f"Mis-reads made with the host's own tables; checked against the host's "
             f"TGlot_Transcode on a sample: {generation_check}.", "",
             "### Overall", "", _summary_tables(summary, splits)]
    for host, outcomes in outcomes_by_host.items():
        parts += ["", f"### Host encoding {host}", "",
                  "Clean texts changed, by kind:", "", _clean_by_kind(outcomes, splits), "",
                  "Clean texts changed, by language and kind (changed/total; "
                  + " · ".join(splits) + "):", "", _clean_by_language(outcomes, splits), "",
                  "Repairs by kind (cases through dos apart):", "", _kind_detail(outcomes, splits), "",
                  "One layer by encoding:", "", _by_encoding(outcomes, splits), "",
                  "By language (clean: changed/total; others: exact; "
                  + " · ".join(splits) + "):", "", _per_language(outcomes, splits), "",
                  "Failures, the first few per language:", "", _failures(outcomes)]
    return "\n".join(parts), summary


def detect_summary(outcomes):
    """{detector: {group: {split: [right, total]}}}: overall, each size class, each encoding."""
    summary = {}
    for (detector,), group in _by(outcomes, "detector").items():
        rows = {"overall": {s: list(_count(g, lambda o: o.right))
                            for (s,), g in _by(group, "split").items()}}
        for (kind, split), g in sorted(_by(group, "kind", "split").items()):
            rows.setdefault(kind, {})[split] = list(_count(g, lambda o: o.right))
        for (encoding, split), g in sorted(_by(group, "encoding", "split").items()):
            rows.setdefault("encoding " + encoding, {})[split] = list(_count(g, lambda o: o.right))
        rows["no answer"] = {s: list(_count(g, lambda o: not o.answer))
                             for (s,), g in _by(group, "split").items()}
        summary[detector] = rows
    return summary


def detect_markdown(outcomes, splits, seconds, skipped_note):
    summary = detect_summary(outcomes)
    detectors = list(summary)
    names = list(dict.fromkeys(n for rows in summary.values() for n in rows))
    parts = ["## Detection", "", skipped_note, "",
             "Decodes right: the answer reads the bytes as the original text. Seconds taken: "
             + ", ".join(f"{d} {seconds[d]:.1f} s" for d in detectors) + ".", ""]
    for split in splits:
        rows = [[n] + [figure(*summary[d].get(n, {}).get(split, [0, 0])) for d in detectors]
                for n in names]
        parts += [f"#### {split}", "", table(["", *detectors], rows), ""]
    by_lang = _by(outcomes, "detector", "lang")
    langs = sorted({o.lang for o in outcomes})
    rows = [[lang] + [percent(*_count(by_lang.get((d, lang), []), lambda o: o.right))
                      for d in detectors] for lang in langs]
    parts += ["By language (both halves):", "", table(["lang", *detectors], rows), ""]
    return "\n".join(parts), summary
