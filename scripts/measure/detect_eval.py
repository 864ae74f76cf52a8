"""Detection judged by "decodes right": a detector's answer is right when reading the bytes in
it gives the original text back, whatever the name. The plug-in's TGlot_Detect is asked through
fmxhost (when the loaded plug-in registers it) and every answer that is one of the host's names
is read back by the host (TGlot_FromBytes); the other detectors' names also through Python's
codec of that name."""

import time
from dataclasses import dataclass

import detectors
import literals

PLUGIN_DETECTOR = "TGlot_Detect"


@dataclass
class DetectOutcome:
    case_id: str
    lang: str
    kind: str
    split: str
    encoding: str
    detector: str
    answer: object          # the detector's name, or None for no answer
    ours: object            # the host's name for it, or None
    right: bool


def _plugin_answers(host, cases):
    calculations = [literals.call(PLUGIN_DETECTOR, literals.literal(c.hex)) for c in cases]
    return host.evaluate(calculations)


def _host_reads(host, pairs):
    """{(hex, name): text} for each pair, read by the host."""
    unique = sorted(set(pairs))
    results = host.evaluate([literals.call("TGlot_FromBytes", literals.literal(h),
                                           literals.literal(n)) for h, n in unique])
    return dict(zip(unique, results))


def evaluate(host, cases, with_plugin, scratch):
    """Every available detector's outcome on every case, and the seconds each took."""
    blobs = [bytes.fromhex(c.hex) for c in cases]
    answers, seconds = {}, {}
    if with_plugin:
        started = time.monotonic()
        answers[PLUGIN_DETECTOR] = _plugin_answers(host, cases)
        seconds[PLUGIN_DETECTOR] = time.monotonic() - started
    for name in detectors.available():
        started = time.monotonic()
        if name == "uchardet":
            answers[name] = detectors.run_uchardet(blobs, scratch)
        else:
            answers[name] = detectors.run_python_detector(name, blobs)
        seconds[name] = time.monotonic() - started
    mapped = {name: [a if name == PLUGIN_DETECTOR else detectors.our_name(a) for a in got]
              for name, got in answers.items()}
    reads = _host_reads(host, [(c.hex, ours) for got in mapped.values()
                               for c, ours in zip(cases, got) if ours])
    outcomes = []
    for name, got in answers.items():
        for case, data, answer, ours in zip(cases, blobs, got, mapped[name]):
            right = bool(ours) and reads.get((case.hex, ours)) == case.text
            if not right and name != PLUGIN_DETECTOR:
                right = detectors.python_decodes_to(data, answer, case.text)
            outcomes.append(DetectOutcome(case.id, case.lang, case.kind, case.split,
                                          case.encoding, name, answer or None, ours, right))
    return outcomes, seconds
