#pragma once
// Whether putting parameter values into an expression can never end, told without doing it.
//
// Substitution replaces every occurrence of each parameter's name, in the table's order, by its
// value text ("(value)" unless the value is numeric text), pass after pass until no name is left.
// A parameter that refers to itself, directly or through others, makes every pass put its name
// back, and each pass may multiply the text's length: "A+A+A+1" for A grows threefold a pass.
// This finds such a cycle on the text as written, so that it is refused before it grows.
//
// It answers only where the answer is certain. A name is taken to occur where it stands whole:
// the characters beside it are no name's characters (letters, digits, '_', bytes of 128 or
// more, and whatever other character a name of the table holds). Such an occurrence stays until
// its own name is replaced: no other name can take part of it. That fails when a name holds
// another one ("H" and "H2": replacing H turns H2 into a number) or a function's name (removed
// before the test for a finished text): where a name on the way is one of those, the answer is
// false and substitution runs as it always did.
#include <string>
#include <vector>

struct SubstitutedParameter {
    std::string name;
    std::string value;  // the value text put in its place, as substitution puts it
};

// True when `text` leads, through whole occurrences of the names, to parameters that refer to
// each other (or one to itself), and none of the names on the way holds another name of the
// table or a function's name. `parameters` are in the table's order; for a name given twice the
// first counts.
bool SubstitutionNeverEnds(const std::vector<SubstitutedParameter>& parameters, const std::string& text);
