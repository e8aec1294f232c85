/*
 * Turns HTML table rows and comma-separated lines into tab-separated lines. Each in-place vector
 * function calls its single-line converter on every line. The HTML one also drops lines that begin
 * no row and keeps the rest in order.
 */
#include "lists/lineconverters.h"

#include "lists/tokenizer.h"
#include "model/asciicase.h"

std::optional<std::string> HtmlRowToTabLine(std::string_view line)
{
    const std::string_view trimmed = TrimControls(line);
    // The length test needs at least five characters, so a line holding only "<TR>" is no row.
    if (trimmed.size() < 5 || !AsciiCase::Equal(trimmed.substr(0, 4), "<TR>"))
        return std::nullopt;

    std::string fields;
    std::string_view rest = line;
    size_t nextClose = rest.find('>');
    // The row's start tag, or the blanks in front of it.
    std::string_view token = TakeHtmlToken(rest, nextClose);
    // The scan stops at "</TR>" or at the line's end. "</TR>" itself is taken as a tag, so it adds
    // no field.
    while (!AsciiCase::Equal(token, "</TR>") && !rest.empty()) {
        token = TakeHtmlToken(rest, nextClose);
        // A token of one character is text, even a lone "<".
        if (token.size() >= 2 && token[0] == '<')
            continue;  // a tag
        fields += TrimControls(token);
        fields += '\t';
    }
    return fields;
}

void HtmlRowsToTabLines(std::vector<std::string>& lines)
{
    // kept never passes the loop position, so each converted row moves forward in order, and the
    // resize cuts off what is left.
    size_t kept = 0;
    for (std::string& line : lines)
        if (std::optional<std::string> fields = HtmlRowToTabLine(line))
            lines[kept++] = std::move(*fields);
    lines.resize(kept);
}

std::string CsvLineToTabLine(std::string_view line)
{
    std::string fields;
    std::string_view rest = TrimControls(line);
    std::string_view previous;
    // previous holds the last field taken, and it is appended only once the next field is taken.
    // For "a,,b" the result is "a\tb": the empty field adds nothing, and the last field gets no
    // trailing tab.
    while (!rest.empty()) {
        if (!previous.empty()) {
            fields += previous;
            fields += '\t';
        }
        previous = TrimControls(TakeCsvField(rest));
    }
    fields += previous;
    return fields;
}

void CsvLinesToTabLines(std::vector<std::string>& lines)
{
    for (std::string& line : lines)
        line = CsvLineToTabLine(line);
}
