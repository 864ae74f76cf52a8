"""TGlot_Repair, called through fmxhost as a user would: every clean text and every damaged
case of one host encoding in one batch, then once more on each answer that changed its input
(to see whether repairing a repair changes it again), and each answer judged."""

import difflib
from dataclasses import dataclass

import literals

CLEAN_KIND = "clean"
HOST_FAILED = None


@dataclass
class Outcome:
    """One call's result and how it is judged."""
    case_id: str
    lang: str
    kind: str
    source_kind: str
    split: str
    encodings: list
    input: str
    answers: list
    got: object            # the text, or None where the evaluation failed
    again: object = None   # TGlot_Repair of `got`, where `got` differs from the input

    @property
    def exact(self):
        return self.got in self.answers

    @property
    def changed(self):
        return self.got != self.input

    @property
    def idempotent(self):
        return self.again is None or self.again == self.got

    @property
    def partly(self):
        """The answer changed the input and came closer to a right answer than it was."""
        if self.got is None or not self.changed:
            return False
        if self.exact:
            return True
        return _closeness(self.got, self.answers) > _closeness(self.input, self.answers)


def _closeness(text, answers):
    return max(difflib.SequenceMatcher(None, text, a, autojunk=False).ratio() for a in answers)


def _repair_call(text):
    return literals.call("TGlot_Repair", literals.literal(text))


def _clean_outcome(clean):
    return Outcome(case_id=clean.id, lang=clean.lang, kind=CLEAN_KIND, source_kind=clean.kind,
                   split=clean.split, encodings=[], input=clean.text, answers=[clean.text],
                   got=HOST_FAILED)


def _case_outcome(case):
    return Outcome(case_id=case.id, lang=case.lang, kind=case.kind,
                   source_kind=case.source_kind, split=case.split, encodings=case.encodings,
                   input=case.input, answers=case.answers, got=HOST_FAILED)


def evaluate_on_host(host, clean_texts, cases):
    """Every clean text and every case meant for this host, repaired and judged."""
    outcomes = [_clean_outcome(c) for c in clean_texts]
    outcomes += [_case_outcome(c) for c in cases if host.default_encoding in c.hosts]
    results = host.evaluate([_repair_call(o.input) for o in outcomes])
    for outcome, got in zip(outcomes, results):
        outcome.got = got
    changed = [o for o in outcomes if o.got is not None and o.changed]
    again = host.evaluate([_repair_call(o.got) for o in changed])
    for outcome, result in zip(changed, again):
        outcome.again = result
    return outcomes
