// The cost of a text under the model of real text. A text is read as words (runs of letters and
// marks), runs of Han, Kana and Hangul, and the characters between them:
// - A word is cut into runs of one script. A run of a modeled script costs what its letters'
//   pairs cost in a model of that script (from its edge, letter after letter, to its edge), a
//   letter outside the model's alphabet costing that of a letter the model never saw; a word of
//   two letters that the model's lexicon lacks costs more, and one it holds no more than naming
//   it among the lexicon's words (French où, whose ù longer words seldom hold, is as plausible
//   as its frequency in text asks). A run costs the least of what the
//   models whose alphabets hold all its letters (all its script's models when none does) make of
//   it. A letter of a script no model covers, or of no alphabet at all, costs what real text of
//   the modeled languages never holds, and so does a combining mark that composes into no letter
//   of an alphabet. A word that changes script costs much; a capital inside a word of small letters
//   costs, and a word of capitals and a capitalized one a little.
// - Han costs by whether it is of the first level of GB 2312, Big5 or JIS X 0208 (the least of
//   the three readings over a run), Hangul by its frequency when it is one of KS X 1001's
//   syllables, Kana little; halfwidth Katakana, and Hangul and Han beyond the common sets, much.
//   Such a run glued to the letters of an alphabet costs more.
// - Every other character costs by its class: blanks and ASCII little, punctuation and the
//   symbols of ordinary text more, technical signs, modifiers, controls and strangers much; and
//   more where it is glued between two letters (a dash may join words; a symbol, or two signs
//   side by side, do not) or stands right before another sign; a mathematical sign before a
//   variable (an ASCII letter or digit, a Greek letter), not after a letter, costs less: a
//   formula. A digit of one script beside a letter of another costs as a change of script.
// Each cost is of one token, given at most its neighbours up to the nearest ASCII blank,
// punctuation or symbol (a control or DEL is a character of its stretch): the cost of a text is
// the sum of the costs of its stretches between such characters and of the characters
// themselves. Contract for odd input: an empty
// span costs 0; nothing is read beyond `count` units; a lone surrogate is a stranger. The cost is
// linear in the units.
#include "text_model.h"

#include "character_data.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Costs in units of 1/16 bit.
constexpr SBCost kBit = 16;
constexpr SBCost kQuarterBit = kBit / 4;

constexpr SBCost kSpaceCost = 3 * kBit;
constexpr SBCost kAsciiCost = 6 * kBit;
constexpr SBCost kWordInnerCost = 6 * kBit;
constexpr SBCost kPunctuationCost = 8 * kBit;
constexpr SBCost kSymbolCost = 10 * kBit;
constexpr SBCost kTechnicalCost = 14 * kBit;
constexpr SBCost kEmojiCost = 10 * kBit;
constexpr SBCost kFormatCost = 8 * kBit;
constexpr SBCost kReplacementCost = 12 * kBit;
constexpr SBCost kControlCost = 24 * kBit;
constexpr SBCost kStrangerCost = 30 * kBit;
constexpr SBCost kModifierCost = 26 * kBit;
constexpr SBCost kDigitCost = 8 * kBit;

// A mathematical sign that stands before a variable (an ASCII letter or digit, a Greek letter),
// not after a letter: a formula.
constexpr SBCost kFormulaSignCost = 8 * kBit;
constexpr fmx::uint32 kFirstMathematicalOperator = 0x2200;
constexpr fmx::uint32 kLastMathematicalOperator = 0x22FF;
// A sign glued between two letters; a sign right before another.
constexpr SBCost kInsideWordCost = 10 * kBit;
constexpr SBCost kSignPairCost = 6 * kBit;
// Han, Kana or Hangul glued to the letters of an alphabet.
constexpr SBCost kCjkGluedCost = 8 * kBit;
// A word that changes script; a digit of one script beside a letter of another.
constexpr SBCost kScriptSwitchCost = 16 * kBit;

// A letter of a script that no model covers, or of none; a letter of a modeled script that no
// alphabet holds, beyond what its pairs cost.
constexpr SBCost kUnmodeledLetterCost = 24 * kBit;
constexpr SBCost kNoAlphabetLetterCost = 8 * kBit;
// A mark composed into a letter (decomposed text); a mark that composes into none; a mark after
// no letter, or of another script than its letter's.
constexpr SBCost kComposedMarkCost = 3 * kBit;
constexpr SBCost kRareMarkCost = 24 * kBit;
constexpr SBCost kStrayMarkCost = 28 * kBit;

// A capitalized word, a word of capitals (two letters or more), any other mix of cases.
constexpr SBCost kTitleCost = 3 * kBit / 2;
constexpr SBCost kCapitalsCost = 5 * kBit / 2;
constexpr SBCost kMixedCaseCost = 10 * kBit;

// A word of two letters that the model's lexicon lacks.
constexpr SBCost kUnknownShortWordCost = 8 * kBit;

constexpr SBCost kCommonHanCost = 12 * kBit;
constexpr SBCost kRareHanCost = 22 * kBit;
constexpr SBCost kKanaCost = 6 * kBit;
constexpr SBCost kHalfwidthKanaCost = 14 * kBit;
constexpr SBCost kRareHangulCost = 24 * kBit;

constexpr SBCost kNoCost = std::numeric_limits<SBCost>::max() / 4;

SBCost ClassCost(unsigned char modelClass) {
    switch (modelClass) {
    case kSBClassSpace:
        return kSpaceCost;
    case kSBClassAscii:
        return kAsciiCost;
    case kSBClassWordInner:
        return kWordInnerCost;
    case kSBClassPunctuation:
        return kPunctuationCost;
    case kSBClassSymbol:
        return kSymbolCost;
    case kSBClassEmoji:
        return kEmojiCost;
    case kSBClassFormat:
        return kFormatCost;
    case kSBClassReplacement:
        return kReplacementCost;
    case kSBClassControl:
        return kControlCost;
    case kSBClassStranger:
        return kStrangerCost;
    case kSBClassModifier:
        return kModifierCost;
    case kSBClassDigit:
        return kDigitCost;
    default:
        return kTechnicalCost;
    }
}

// Signs that cost more glued inside a word whatever their neighbours.
bool BreaksWords(unsigned char modelClass) {
    return modelClass == kSBClassSymbol || modelClass == kSBClassTechnical ||
           modelClass == kSBClassEmoji || modelClass == kSBClassReplacement ||
           modelClass == kSBClassControl || modelClass == kSBClassStranger ||
           modelClass == kSBClassModifier;
}

// What a word may be glued to another by: the dashes.
bool IsJoiningDash(fmx::uint32 codePoint) {
    return codePoint >= 0x2012 && codePoint <= 0x2015;
}

// Characters that end a glue of signs: blanks, ASCII, what stands inside words, digits.
bool EndsGlue(const SBCharacter& character) {
    return character.modelClass == kSBClassSpace || character.modelClass == kSBClassAscii ||
           character.modelClass == kSBClassWordInner || character.modelClass == kSBClassDigit;
}

// A sign: what is neither part of a word, nor Han, Kana or Hangul, nor ends a glue.
bool IsSign(const SBCharacter& character) {
    return !SBIsWordPart(character) && !SBIsCjk(character) && !EndsGlue(character);
}

// A text's characters, decoded as they are needed; a position is a unit index.
class Text {
public:
    Text(const fmx::unichar16* units, fmx::uint32 count) : units_(units), count_(count) {}

    // The character at `at`; `next` is where the one after it starts.
    SBCharacter At(fmx::uint32 at, fmx::uint32& next) const {
        next = at;
        return SBCharacterOf(SBNextCodePoint(units_, count_, next));
    }

    // The character that ends just before `at`, which must be past the first.
    SBCharacter Before(fmx::uint32 at) const {
        fmx::uint32 start = at - 1;
        if (start > 0 && units_[start] >= 0xDC00 && units_[start] <= 0xDFFF &&
            units_[start - 1] >= 0xD800 && units_[start - 1] <= 0xDBFF) {
            --start;
        }
        fmx::uint32 next = 0;
        return At(start, next);
    }

    fmx::uint32 Count() const { return count_; }

private:
    const fmx::unichar16* units_;
    fmx::uint32 count_;
};

int ModeledScriptIndex(unsigned char script) {
    if (script == 0) {
        return -1;
    }
    for (fmx::uint32 at = 0; at < kSBModeledScriptCount; ++at) {
        if (kSBModeledScripts[at].script == script) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

// The letters of a run of one script, composed, one after the other: a letter followed by marks
// that compose with it into a letter of an alphabet is that letter.
class RunLetters {
public:
    RunLetters(const Text& text, fmx::uint32 at, fmx::uint32 end)
        : text_(text), at_(at), end_(end) {
        Advance();
    }

    bool Done() const { return !have_; }
    const SBCharacter& Letter() const { return letter_; }
    void Next() { Advance(); }

private:
    void Advance() {
        have_ = false;
        while (at_ < end_) {
            fmx::uint32 next = 0;
            const SBCharacter character = text_.At(at_, next);
            at_ = next;
            if (character.modelClass != kSBClassLetter) {
                continue; // a mark that composes into nothing is counted apart
            }
            letter_ = character;
            have_ = true;
            ComposeMarks();
            return;
        }
    }

    void ComposeMarks() {
        while (at_ < end_) {
            fmx::uint32 next = 0;
            const SBCharacter mark = text_.At(at_, next);
            if (mark.modelClass != kSBClassMark) {
                return;
            }
            const fmx::uint32 composed = SBComposedLetter(letter_.codePoint, mark.codePoint);
            if (composed == 0) {
                return;
            }
            letter_ = SBCharacterOf(composed);
            at_ = next;
        }
    }

    const Text& text_;
    fmx::uint32 at_;
    fmx::uint32 end_;
    SBCharacter letter_{};
    bool have_ = false;
};

// The letters of a run that are kept for its models' passes; a longer run's are read again from
// the text for each model.
constexpr fmx::uint32 kKeptLetters = 64;

// What a run holds: its letters' slots (when it has at most kKeptLetters), and what it costs
// besides its letters' pairs.
struct RunShape {
    fmx::uint32 letters = 0;
    fmx::uint16 slots[kKeptLetters] = {};
    SBCost extra = 0;         // marks, case, letters of no alphabet
    std::uint64_t models = 0; // the models that judge it
};

SBCost MarkCost(const SBCharacter& mark, bool afterLetter, unsigned char script,
                const SBCharacter& base) {
    if (!afterLetter || !SBMarkFitsScript(mark.codePoint, script)) {
        return kStrayMarkCost;
    }
    return SBComposedLetter(base.codePoint, mark.codePoint) != 0 ? kComposedMarkCost
                                                                 : kRareMarkCost;
}

SBCost CaseCost(fmx::uint32 letters, fmx::uint32 capitals, bool firstCapital) {
    if (capitals == 0) {
        return 0;
    }
    if (capitals == letters && letters >= 2) {
        return kCapitalsCost;
    }
    if (capitals == 1 && firstCapital) {
        return kTitleCost;
    }
    return kMixedCaseCost;
}

// Measures the run of one script from `at` to `end`: its letters (composed with the marks
// after them, as RunLetters reads them), its marks and its case.
void MeasureRun(const Text& text, fmx::uint32 at, fmx::uint32 end, unsigned char script,
                const SBModeledScript* modeled, RunShape& shape) {
    shape.letters = 0;
    shape.extra = 0;
    shape.models = ~std::uint64_t{0};
    fmx::uint32 capitals = 0;
    bool firstCapital = false;
    SBCharacter letter{};
    bool haveLetter = false;
    auto endLetter = [&] {
        if (!haveLetter) {
            return;
        }
        if (shape.letters < kKeptLetters) {
            shape.slots[shape.letters] = letter.slot;
        }
        firstCapital = shape.letters == 0 ? letter.capital : firstCapital;
        ++shape.letters;
        capitals += letter.capital ? 1 : 0;
        if (modeled == nullptr) {
            return;
        }
        if (letter.slot == 0) {
            shape.extra += kNoAlphabetLetterCost;
            shape.models = 0;
        } else {
            shape.models &= modeled->slotModels[letter.slot];
        }
    };
    bool composing = false; // the marks after the letter compose into it so far
    for (fmx::uint32 position = at; position < end;) {
        fmx::uint32 next = 0;
        const SBCharacter character = text.At(position, next);
        position = next;
        if (character.modelClass != kSBClassMark) {
            endLetter();
            letter = character;
            haveLetter = true;
            composing = true;
            continue;
        }
        SBCost cost = MarkCost(character, haveLetter, script, letter);
        if (cost == kComposedMarkCost && composing) {
            letter = SBCharacterOf(SBComposedLetter(letter.codePoint, character.codePoint));
        } else {
            // After a mark that did not compose, none does: the letter is read as it stands.
            composing = false;
            cost = cost == kComposedMarkCost ? kRareMarkCost : cost;
        }
        shape.extra += cost;
    }
    endLetter();
    shape.extra += CaseCost(shape.letters, capitals, firstCapital);
    if (modeled == nullptr || shape.models == 0) {
        shape.models = modeled != nullptr ? modeled->models : 0;
    }
}

std::uint32_t LexiconHash(int model, const RunShape& shape) {
    std::uint32_t value = kSBHashBasis;
    auto mix = [&](std::uint32_t byte) { value = (value ^ byte) * kSBHashPrime; };
    mix(static_cast<std::uint32_t>(model));
    for (fmx::uint32 at = 0; at < static_cast<fmx::uint32>(kSBLexiconLetters); ++at) {
        mix(shape.slots[at] & 0xFFu);
        mix(shape.slots[at] >> 8);
    }
    return value;
}

bool InLexicon(int model, const RunShape& shape) {
    const SBModel& each = kSBModels[model];
    const std::uint32_t hash = LexiconHash(model, shape);
    const fmx::uint32* const end = each.lexicon + each.lexiconCount;
    const fmx::uint32* const found = std::lower_bound(each.lexicon, end, hash);
    return found != end && *found == hash;
}

// What a word of the model's lexicon costs at most: that of naming it among the lexicon's words,
// however rare its letters are in longer words.
SBCost KnownShortWordCost(const SBModel& model) {
    SBCost bits = 0;
    while ((fmx::uint32{1} << bits) < model.lexiconCount) {
        ++bits;
    }
    return bits * kBit;
}

// The cost of the run's letters in the model, or `bound` as soon as it reaches it; a word of the
// lexicon costs no more than KnownShortWordCost.
SBCost PairsCost(const Text& text, fmx::uint32 at, fmx::uint32 end, int model,
                 const RunShape& shape, SBCost bound) {
    const SBModel& each = kSBModels[model];
    const bool shortWord = shape.letters == static_cast<fmx::uint32>(kSBLexiconLetters);
    const bool known = shortWord && InLexicon(model, shape);
    if (known) {
        bound = std::min(bound, KnownShortWordCost(each));
    }
    const unsigned width = each.letters + 2u;
    const unsigned edge = each.letters + 1u;
    const SBCost quarterBound = bound / kQuarterBit;
    unsigned previous = edge;
    SBCost cost = 0;
    auto add = [&](fmx::uint16 slot) {
        const unsigned local = each.localOfSlot[slot];
        cost += each.pairs[previous * width + local];
        previous = local;
    };
    if (shape.letters <= kKeptLetters) {
        for (fmx::uint32 letter = 0; letter < shape.letters && cost < quarterBound; ++letter) {
            add(shape.slots[letter]);
        }
    } else {
        for (RunLetters letters(text, at, end); !letters.Done() && cost < quarterBound;
             letters.Next()) {
            add(letters.Letter().slot);
        }
    }
    if (cost >= quarterBound) {
        return bound;
    }
    cost += each.pairs[previous * width + edge];
    cost *= kQuarterBit;
    if (shortWord && !known) {
        cost += kUnknownShortWordCost;
    }
    return std::min(cost, bound);
}

// The least cost of the run's letters over the models that judge it, trying `first` first (the
// model that judged the last run of the script best, which is most often this one's best too, so
// that the others stop early); `first` becomes this run's best.
SBCost LeastPairsCost(const Text& text, fmx::uint32 at, fmx::uint32 end, const RunShape& shape,
                      int& first) {
    SBCost least = kNoCost;
    int best = -1;
    if (first >= 0 && ((shape.models >> first) & 1u)) {
        least = PairsCost(text, at, end, first, shape, kNoCost);
        best = first;
    }
    for (int model = 0; model < kSBModelCount; ++model) {
        if (model != first && ((shape.models >> model) & 1u)) {
            const SBCost cost = PairsCost(text, at, end, model, shape, least);
            if (cost < least) {
                least = cost;
                best = model;
            }
        }
    }
    first = best;
    return least;
}

bool HasBit(const unsigned char* bitmap, fmx::uint32 offset) {
    return ((bitmap[offset / 8] >> (offset % 8)) & 1u) != 0;
}

// The least of the three readings of a run of Han, Kana and Hangul (by GB 2312, Big5 and
// JIS X 0208's first levels).
SBCost CjkRunCost(const Text& text, fmx::uint32 at, fmx::uint32 end) {
    SBCost simplified = 0;
    SBCost traditional = 0;
    SBCost japanese = 0;
    for (fmx::uint32 position = at; position < end;) {
        fmx::uint32 next = 0;
        const SBCharacter character = text.At(position, next);
        position = next;
        const fmx::uint32 point = character.codePoint;
        if (character.modelClass == kSBClassHangul) {
            const unsigned char cost = kSBHangulCosts[point - kSBFirstHangul];
            const SBCost each = cost != 0 ? cost * kQuarterBit : kRareHangulCost;
            simplified += each;
            traditional += each;
            japanese += each;
        } else if (character.modelClass == kSBClassKana) {
            simplified += kRareHanCost;
            traditional += kRareHanCost;
            japanese += kKanaCost;
        } else if (character.modelClass == kSBClassHalfwidthKana) {
            simplified += kHalfwidthKanaCost;
            traditional += kHalfwidthKanaCost;
            japanese += kHalfwidthKanaCost;
        } else {
            const bool unified = point >= kSBFirstUnifiedHan && point <= kSBLastUnifiedHan;
            const fmx::uint32 offset = point - kSBFirstUnifiedHan;
            simplified +=
                unified && HasBit(kSBGb2312Level1, offset) ? kCommonHanCost : kRareHanCost;
            traditional += unified && HasBit(kSBBig5Level1, offset) ? kCommonHanCost : kRareHanCost;
            japanese += unified && HasBit(kSBJisLevel1, offset) ? kCommonHanCost : kRareHanCost;
        }
    }
    return std::min(simplified, std::min(traditional, japanese));
}

// The scoring of one text, character by character.
class Scorer {
public:
    explicit Scorer(const Text& text) : text_(text) {
        std::fill(std::begin(best_), std::end(best_), -1);
    }

    SBCost Score() {
        for (fmx::uint32 at = 0; at < text_.Count();) {
            fmx::uint32 next = 0;
            const SBCharacter character = text_.At(at, next);
            if (SBIsWordPart(character)) {
                at = ScoreWord(at);
                previousLetter_ = true;
            } else if (SBIsCjk(character)) {
                at = ScoreCjk(at);
                previousLetter_ = false;
            } else {
                ScoreOther(at, next, character);
                at = next;
                previousLetter_ = false;
            }
        }
        return cost_;
    }

private:
    // A word: its runs of one script, a mark that starts it being a run of its own.
    fmx::uint32 ScoreWord(fmx::uint32 at) {
        fmx::uint32 runs = 0;
        while (at < text_.Count()) {
            fmx::uint32 next = 0;
            const SBCharacter first = text_.At(at, next);
            if (!SBIsWordPart(first)) {
                break;
            }
            const fmx::uint32 end = RunEnd(first, next);
            ScoreRun(at, end, first);
            ++runs;
            at = end;
        }
        cost_ += kScriptSwitchCost * (runs - 1);
        return at;
    }

    // Where the run that starts with `first` ends: at the first letter of another script, or
    // anything but a letter or mark.
    fmx::uint32 RunEnd(const SBCharacter& first, fmx::uint32 at) const {
        if (first.modelClass == kSBClassMark) {
            // A mark after no letter, and the marks after it, are a run of no script.
            while (at < text_.Count()) {
                fmx::uint32 next = 0;
                if (text_.At(at, next).modelClass != kSBClassMark) {
                    break;
                }
                at = next;
            }
            return at;
        }
        while (at < text_.Count()) {
            fmx::uint32 next = 0;
            const SBCharacter character = text_.At(at, next);
            const bool sameRun =
                character.modelClass == kSBClassMark ||
                (character.modelClass == kSBClassLetter && character.script == first.script);
            if (!sameRun) {
                break;
            }
            at = next;
        }
        return at;
    }

    void ScoreRun(fmx::uint32 at, fmx::uint32 end, const SBCharacter& first) {
        if (first.modelClass == kSBClassMark) {
            MeasureRun(text_, at, end, 0, nullptr, shape_);
            cost_ += shape_.extra;
            return;
        }
        const int scriptIndex = ModeledScriptIndex(first.script);
        const SBModeledScript* modeled =
            scriptIndex >= 0 ? &kSBModeledScripts[scriptIndex] : nullptr;
        RunShape& shape = shape_;
        MeasureRun(text_, at, end, first.script, modeled, shape);
        if (modeled == nullptr) {
            cost_ += shape.extra + kUnmodeledLetterCost * shape.letters;
            return;
        }
        cost_ += shape.extra + LeastPairsCost(text_, at, end, shape, best_[scriptIndex]);
    }

    fmx::uint32 ScoreCjk(fmx::uint32 at) {
        fmx::uint32 end = at;
        while (end < text_.Count()) {
            fmx::uint32 next = 0;
            if (!SBIsCjk(text_.At(end, next))) {
                break;
            }
            end = next;
        }
        cost_ += CjkRunCost(text_, at, end);
        bool gluedAfter = false;
        if (end < text_.Count()) {
            fmx::uint32 next = 0;
            gluedAfter = SBIsWordPart(text_.At(end, next));
        }
        if (previousLetter_ || gluedAfter) {
            cost_ += kCjkGluedCost;
        }
        return end;
    }

    void ScoreOther(fmx::uint32 at, fmx::uint32 next, const SBCharacter& character) {
        cost_ +=
            StartsFormula(next, character) ? kFormulaSignCost : ClassCost(character.modelClass);
        if (character.modelClass == kSBClassDigit && character.script != 0) {
            ScoreDigitNeighbours(at, next, character);
        }
        if (EndsGlue(character)) {
            return;
        }
        fmx::uint32 glueLength = 0;
        if (IsGlued(at, next, glueLength) && (BreaksWords(character.modelClass) || glueLength > 1 ||
                                              !IsJoiningDash(character.codePoint))) {
            cost_ += kInsideWordCost;
        } else if (next < text_.Count()) {
            fmx::uint32 beyond = 0;
            if (IsSign(text_.At(next, beyond))) {
                cost_ += kSignPairCost;
            }
        }
    }

    bool StartsFormula(fmx::uint32 next, const SBCharacter& character) const {
        if (character.modelClass != kSBClassTechnical || previousLetter_ ||
            character.codePoint < kFirstMathematicalOperator ||
            character.codePoint > kLastMathematicalOperator || next >= text_.Count()) {
            return false;
        }
        fmx::uint32 beyond = 0;
        const SBCharacter variable = text_.At(next, beyond);
        const fmx::uint32 point = variable.codePoint;
        const bool asciiVariable = (point >= '0' && point <= '9') ||
                                   (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z');
        return asciiVariable ||
               (variable.modelClass == kSBClassLetter && variable.script == kSBGreekScript);
    }

    void ScoreDigitNeighbours(fmx::uint32 at, fmx::uint32 next, const SBCharacter& digit) {
        auto differs = [&](const SBCharacter& near) {
            return near.modelClass == kSBClassLetter && near.script != 0 &&
                   near.script != digit.script;
        };
        if (at > 0 && differs(text_.Before(at))) {
            cost_ += kScriptSwitchCost;
        }
        if (next < text_.Count()) {
            fmx::uint32 beyond = 0;
            if (differs(text_.At(next, beyond))) {
                cost_ += kScriptSwitchCost;
            }
        }
    }

    // Whether the sign at `at` is in a glue of signs between two letters, and the glue's length
    // in characters.
    bool IsGlued(fmx::uint32 at, fmx::uint32 next, fmx::uint32& length) const {
        length = 1;
        bool letterBefore = false;
        for (fmx::uint32 position = at; position > 0;) {
            const SBCharacter before = text_.Before(position);
            if (SBIsWordPart(before)) {
                letterBefore = true;
                break;
            }
            if (EndsGlue(before)) {
                break;
            }
            position -= before.codePoint >= 0x10000 ? 2 : 1;
            ++length;
        }
        bool letterAfter = false;
        for (fmx::uint32 position = next; position < text_.Count();) {
            fmx::uint32 beyond = 0;
            const SBCharacter after = text_.At(position, beyond);
            if (SBIsWordPart(after)) {
                letterAfter = true;
                break;
            }
            if (EndsGlue(after)) {
                break;
            }
            position = beyond;
            ++length;
        }
        return letterBefore && letterAfter;
    }

    const Text& text_;
    SBCost cost_ = 0;
    RunShape shape_;
    // The model that judged the last run of each modeled script best, tried first for the next.
    int best_[kSBMostModeledScripts];
    bool previousLetter_ = false;
};

} // namespace

SBCost SBTextCost(const fmx::unichar16* units, fmx::uint32 count) {
    const Text text(units, count);
    return Scorer(text).Score();
}
