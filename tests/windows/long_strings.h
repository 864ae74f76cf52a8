// The numbers of the long strings in long_strings.rc, shared by the resource script and the
// test. Each text is the letters a to z over and over, with a "(" in some.
#ifndef TGLOT_TESTS_WINDOWS_LONG_STRINGS_H
#define TGLOT_TESTS_WINDOWS_LONG_STRINGS_H

// 1100 letters, no "(".
#define kLongPlain 901
// 1000 letters, "(", 100 letters: the "(" lies within the 1023 units the text loader keeps.
#define kLongParenInside 902
// 1030 letters, then "(x)": the "(" lies beyond the 1023 units kept.
#define kLongParenBeyond 903

#endif // TGLOT_TESTS_WINDOWS_LONG_STRINGS_H
