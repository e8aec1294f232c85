/*
 * Writes a text list inside one HTML pre block. Head opens the page and the block and writes the
 * column headings, each Entry adds one escaped column line, and Tail closes both after the totals,
 * so the page is whole only when Head comes first and Tail last.
 */
#include "lists/prehtmllistlayout.h"

#include "lists/htmlentities.h"

#include <string>

void TPreHtmlListLayout::Head()
{
    ListLayout::WriteHtmlHead(m_in.Out, m_in.Stamp);
    m_in.Out.Line("<HR>");
    m_in.Out.Line("<PRE>");
    ListLayout::WriteColumnHeadings(m_in.Out, m_in.Columns);
}

void TPreHtmlListLayout::Entry(const TFileEntry& entry, std::string_view name, uint32_t figure)
{
    // The header is dereferenced unchecked, so each entry handed in must carry one.
    const TJFIFHeader& header = *entry.Header;
    m_in.Out.Line(EscapeHtml(m_in.Columns.EntryLine(name, entry.Size, header.FWidth, header.FHeight, figure,
                                                    entry.Description, m_in.Stamp.Locale, ListLayout::ImageCRCOf(header))));
}

void TPreHtmlListLayout::Tail(bool stopped, int64_t count, int64_t total)
{
    if (stopped)
        m_in.Out.Line(std::string("<HR>") + ListLayout::StopNotice);
    ListLayout::WriteColumnTotals(m_in.Out, m_in.Columns, count, total, m_in.Stamp.Locale);
    m_in.Out.Line("</PRE>");
    ListLayout::WriteHtmlEnd(m_in.Out);
}
