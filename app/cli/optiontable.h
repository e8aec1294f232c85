// The options of a command, described once: each one's name, the name of its
// value, what --help says of it and what it sets. The parsing, the usage line
// and the option rows of --help all come from this description, and a test
// holds the manual page's option list to it, so none of them can drift from
// the others.
//
// A command has one or more forms (verify reads a list, or validates a bag
// when --bag is given); each form lists its options in the order --help
// shows them. An option whose values each deserve a row of their own is
// listed once per value; the usage line joins such rows into one choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// How the usage line shows an option.
enum TOptionPlace {
    opOptional,  // in brackets: [--sort 1|2|3|4]
    opRequired,  // bare and ahead of the optional ones: --list FILE
    opOr,        // inside the brackets of the option before it: [--percent N | --budget D]
};

struct TCliOption {
    std::string Name;     // "--sort"; "--" takes no value and makes every later argument an operand
    std::string Value;    // the value as --help names it ("N"), empty for a switch
    std::string Help;     // what --help says; lines after the first are indented under it
    std::string Choices;  // the value as the usage line shows it ("1|2|3|4"), when not Value
    TOptionPlace Place = opOptional;
    // Takes the value (empty for a switch); false refuses it. Empty for "--"
    // and in a description made for the help alone.
    std::function<bool(const std::string& value)> Set;
};

struct TCliForm {
    std::string Selector;  // the option that chooses this form; empty for the usual one
    std::string Leading;   // a word the usage line shows before the options ("bad|missing|wanted")
    std::vector<TCliOption> Options;
    std::string Operands;  // the usage line's last word: "DIR...", "FILE...", "[DIR]"
    size_t MinOperands = 1;
    size_t MaxOperands = SIZE_MAX;
    bool OptionsFirst = false;  // the first operand ends the options (examine: every later word is a file)
    std::vector<std::string>* OperandsTo = nullptr;
    // Checks what the options say together once all are taken; false refuses them.
    std::function<bool()> Finish;
};

// The forms of a command, the usual one first.
using TCliSyntax = std::vector<TCliForm>;

// The form Arguments use: the first whose selector is among them before a
// "--", else the first form. Null for an empty syntax.
const TCliForm* ChosenForm(const TCliSyntax& Syntax, const std::vector<std::string>& Arguments);

// Takes Arguments into the options of the chosen form and returns it; null
// for an unknown option, a missing or refused value, a required option not
// given, too few or too many operands, or a refusal by Finish. An argument
// beginning with "--" is an option; every other one is an operand.
const TCliForm* ParseCliArguments(const TCliSyntax& Syntax, const std::vector<std::string>& Arguments);

// "NAME LEADING --required V [--optional V] ... OPERANDS" for one form.
std::string UsageText(const char* Name, const TCliForm& Form);

// The option rows of --help: those of the first form, then those of later
// forms not yet shown. Each row is "  --name VALUE" padded to a column, then
// the help; a label too wide for the column puts the help on the next line.
std::string OptionRows(const TCliSyntax& Syntax);

// A switch: sets Flag to To.
TCliOption SwitchOption(std::string Name, std::string Help, bool& Flag, bool To = true);

// One row as OptionRows makes it.
std::string OptionRow(const std::string& Label, const std::string& Help);

// Syntax with every setter dropped: a description for the help alone, which
// outlives the options it was made with.
TCliSyntax DescriptionOnly(TCliSyntax Syntax);

// The description of the syntax Syntax gives for options of type TOptions,
// made with options of its own that it then drops.
template <typename TOptions, TCliSyntax (*Syntax)(TOptions&)>
TCliSyntax DescribedSyntax()
{
    TOptions unused;
    return DescriptionOnly(Syntax(unused));
}
