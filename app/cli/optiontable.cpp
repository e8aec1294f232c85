/*
 * Turns one description of a command's options into its parsing, its usage line and its help rows.
 * ParseCliArguments walks the arguments through the chosen form's rows, calling each Set and
 * gathering operands, then checks required options, operand counts and Finish. UsageText and
 * OptionRows read the same rows, joining consecutive rows of one name into one choice.
 */
#include "optiontable.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The column the help text of every row starts at, and the widest label that
// still leaves two blanks before it.
constexpr size_t HelpColumn = 21;
// A 17-character label gives a 19-character row padded with 2 blanks; an 18-character one moves
// the help to the next line.
constexpr size_t WidestLabel = HelpColumn - 4;

// Of an option listed once per value, parsing uses the first row's Value and Set.
const TCliOption* OptionNamed(const TCliForm& Form, const std::string& Name)
{
    for (const TCliOption& option : Form.Options)
        if (option.Name == Name)
            return &option;
    return nullptr;
}

// "--sort 1|2|3|4" for the rows of Form named as the one at First, joined.
std::string UsageOf(const TCliForm& Form, size_t First)
{
    const TCliOption& option = Form.Options[First];
    std::string values;
    for (size_t i = First; i < Form.Options.size() && Form.Options[i].Name == option.Name; ++i) {
        const TCliOption& row = Form.Options[i];
        values += (values.empty() ? "" : "|") + (row.Choices.empty() ? row.Value : row.Choices);
    }
    return values.empty() ? option.Name : option.Name + ' ' + values;
}

} // namespace

const TCliForm* ChosenForm(const TCliSyntax& Syntax, const std::vector<std::string>& Arguments)
{
    // An argument after "--" is an operand, so a selector spelled there does not choose its form.
    const auto end = std::find(Arguments.begin(), Arguments.end(), "--");
    for (const TCliForm& form : Syntax)
        if (!form.Selector.empty() && std::find(Arguments.begin(), end, form.Selector) != end)
            return &form;
    return Syntax.empty() ? nullptr : &Syntax.front();
}

const TCliForm* ParseCliArguments(const TCliSyntax& Syntax, const std::vector<std::string>& Arguments)
{
    const TCliForm* form = ChosenForm(Syntax, Arguments);
    if (!form)
        return nullptr;
    std::set<std::string> given;
    std::vector<std::string> operands;
    bool optionsOpen = true;
    for (size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& argument = Arguments[i];
        // Once options are closed, by "--" or with OptionsFirst by the first operand, even an
        // argument starting with "--" is an operand.
        if (!optionsOpen || argument.rfind("--", 0) != 0) {
            operands.push_back(argument);
            optionsOpen = optionsOpen && !form->OptionsFirst;
            continue;
        }
        const TCliOption* option = OptionNamed(*form, argument);
        if (!option)
            return nullptr;
        if (argument == "--") {
            optionsOpen = false;
            continue;
        }
        std::string value;
        // A row with a Value takes the next argument whatever it looks like: "--list --yes" makes
        // "--yes" the list file.
        if (!option->Value.empty()) {
            if (i + 1 >= Arguments.size())
                return nullptr;
            value = Arguments[++i];
        }
        if (!option->Set(value))
            return nullptr;
        given.insert(argument);
    }
    for (const TCliOption& option : form->Options)
        if (option.Place == opRequired && !given.count(option.Name))
            return nullptr;
    if (operands.size() < form->MinOperands || operands.size() > form->MaxOperands)
        return nullptr;
    if (form->OperandsTo)
        form->OperandsTo->insert(form->OperandsTo->end(), operands.begin(), operands.end());
    // Finish runs last, after the operands are stored, so it can judge options and operands
    // together.
    return !form->Finish || form->Finish() ? form : nullptr;
}

std::string UsageText(const char* Name, const TCliForm& Form)
{
    std::string required;
    std::string optional;
    for (size_t i = 0; i < Form.Options.size(); ++i) {
        const TCliOption& option = Form.Options[i];
        if (i > 0 && Form.Options[i - 1].Name == option.Name)
            continue;  // shown with the row before
        const std::string text = UsageOf(Form, i);
        // An opOr row goes into the last bracketed group, before its "]": "[--percent N" becomes
        // "[--percent N | --budget D]"; with no group yet it opens its own brackets.
        if (option.Place == opRequired)
            required += ' ' + text;
        else if (option.Place == opOr && !optional.empty())
            optional.insert(optional.size() - 1, " | " + text);
        else
            optional += " [" + text + ']';
    }
    std::string usage = Name;
    if (!Form.Leading.empty())
        usage += ' ' + Form.Leading;
    usage += required + optional;
    if (!Form.Operands.empty())
        usage += ' ' + Form.Operands;
    return usage;
}

TCliOption SwitchOption(std::string Name, std::string Help, bool& Flag, bool To)
{
    // The setter ignores its value and captures Flag by reference, so Flag must outlive parsing.
    return {std::move(Name), "", std::move(Help), "", opOptional, [&Flag, To](const std::string&) {
                Flag = To;
                return true;
            }};
}

std::string OptionRow(const std::string& Label, const std::string& Help)
{
    std::string row = "  " + Label;
    if (Label.size() > WidestLabel)
        row += '\n' + std::string(HelpColumn, ' ');
    else
        row += std::string(HelpColumn - row.size(), ' ');
    for (const char c : Help) {
        row += c;
        if (c == '\n')
            row += std::string(HelpColumn, ' ');
    }
    return row + '\n';
}

std::string OptionRows(const TCliSyntax& Syntax)
{
    std::set<std::string> shownBefore;  // by an earlier form
    std::string rows;
    for (const TCliForm& form : Syntax) {
        for (const TCliOption& option : form.Options)
            if (!shownBefore.count(option.Name))
                rows += OptionRow(option.Value.empty() ? option.Name : option.Name + ' ' + option.Value, option.Help);
        // Names are recorded after the whole form, so per-value rows of one form each get a row,
        // while later forms skip names shown earlier.
        for (const TCliOption& option : form.Options)
            shownBefore.insert(option.Name);
    }
    return rows;
}

TCliSyntax DescriptionOnly(TCliSyntax Syntax)
{
    // Set, OperandsTo and Finish refer into an options object; clearing them lets the copy outlive
    // it.
    for (TCliForm& form : Syntax) {
        for (TCliOption& option : form.Options)
            option.Set = nullptr;
        form.OperandsTo = nullptr;
        form.Finish = nullptr;
    }
    return Syntax;
}
