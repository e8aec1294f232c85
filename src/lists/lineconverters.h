// Rewrites the lines of HTML table lists and comma-separated lists into
// tab-separated lines, so that one line parser reads every layout but text.
//
// HTML: a row must begin its own line (leading blanks and any letter case
// allowed) and lie on that one line; every run of text between its tags,
// trimmed, becomes a field followed by a tab, up to the row's "</TR>". Blanks
// between two tags are a run of text too, so cells written with blanks
// between them shift the columns. Lines that begin no row are dropped.
// CSV: the non-empty fields, trimmed, joined by single tabs; an empty field
// vanishes and the fields after it move up one column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tab-separated fields of one HTML line, or nothing when it begins no row.
std::optional<std::string> HtmlRowToTabLine(std::string_view line);
// Replaces each line by HtmlRowToTabLine's result and drops the others, in order.
void HtmlRowsToTabLines(std::vector<std::string>& lines);

// The tab-joined non-empty fields of one comma-separated line.
std::string CsvLineToTabLine(std::string_view line);
// Replaces each line by CsvLineToTabLine's result; no line is dropped.
void CsvLinesToTabLines(std::vector<std::string>& lines);
