/*
 * Decides, line by line, whether a text begins like an HTML document, skipping blanks, comments
 * and "<? ?>" declarations, which may span lines. State fields carry an open comment or
 * declaration from one Feed call to the next. WithoutByteOrderMark strips a leading UTF-8 mark.
 */
#include "lists/htmldocument.h"

#include "model/asciicase.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // The comparison ignores ASCII case, so "<HTML" matches "<html".
    return text.size() >= prefix.size() && AsciiCase::Equal(text.substr(0, prefix.size()), prefix);
}

// A tag name ends at a blank, a ">" or the end of the line ("<html>", "<HTML lang=en>").
bool StartsWithTag(std::string_view text, std::string_view tag)
{
    if (!StartsWith(text, tag))
        return false;
    if (text.size() == tag.size())
        return true;
    const char next = text[tag.size()];
    return next == '>' || next == ' ' || next == '\t' || next == '/';
}

} // namespace

bool THtmlDocumentStart::Feed(std::string_view line)
{
    // Feed returns false while more lines are needed and true once decided; later calls return
    // true without reading.
    while (!m_decided) {
        if (m_inComment || m_inDeclaration) {
            const std::string_view end = m_inComment ? "-->" : "?>";
            const size_t at = line.find(end);
            if (at == std::string_view::npos)
                return false;
            // Text after the end marker is read on the same line, so "<!-- x --> <html>" decides
            // on that line.
            line.remove_prefix(at + end.size());
            m_inComment = m_inDeclaration = false;
        }
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ')
            line.remove_prefix(1);
        if (line.empty())
            return false;
        if (StartsWith(line, "<!--")) {
            line.remove_prefix(4);
            m_inComment = true;
        } else if (StartsWith(line, "<?")) {
            line.remove_prefix(2);
            m_inDeclaration = true;
        } else {
            // The first other text decides: a doctype or html tag makes m_html true, and anything
            // else makes it false.
            m_html = StartsWithTag(line, "<!DOCTYPE html") || StartsWithTag(line, "<html");
            m_decided = true;
        }
    }
    return true;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.substr(0, mark.size()) == mark)
        text.remove_prefix(mark.size());
    return text;
}
