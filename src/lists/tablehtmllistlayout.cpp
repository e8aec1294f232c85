/*
 * Writes a list as an HTML table. Head writes the page head and opens a centred table whose first
 * row group holds the heading row. Each Entry adds one row, and Tail closes the table, adds the
 * optional stop notice and the totals, then ends the page. The heading and every row test the same
 * option flags in the same order: name, size, dimensions, check figure, image CRC, description.
 * This keeps the cells under their headings. Tail closes the table that Head opened, so Head must
 * come first and Tail last.
 */
#include "lists/tablehtmllistlayout.h"

#include "lists/htmlentities.h"
#include "lists/imagecrcfield.h"

#include <string>

namespace {

// Titles of the check-figure column, indexed by m_in.Kind, so Kind must be below gkCount.
const char* const CheckTitles[gkCount] = {"CRC-32", "Checksum", "32K Checksum"};

} // namespace

void TTableHtmlListLayout::Head()
{
    TLineOutput& out = m_in.Out;
    ListLayout::WriteHtmlHead(out, m_in.Stamp);
    out.Line("<BR><BR>");
    out.Line("<CENTER>");
    out.Line("<TABLE BORDER=1 CELLSPACING=1 RULES=GROUPS>");
    out.Line("<TBODY>");
    std::string heading = "<TR><TH ALIGN=\"LEFT\"><B>File name</B></TH>";
    if (m_in.Options.IncludeSize)
        heading += "<TH><B>Size (bytes)</B></TH>";
    if (m_in.Options.IncludeDimension)
        heading += "<TH><B>Width X Height</B></TH>";
    // The check-figure column is written whatever the options say, so every row has at least a
    // name and a figure.
    heading += std::string("<TH><B>") + CheckTitles[m_in.Kind] + "</B></TH>";
    if (m_in.Options.IncludeImageCRC)
        heading += "<TH><B>Image CRC</B></TH>";
    if (m_in.Options.IncludeDescriptions)
        heading += "<TH ALIGN=\"LEFT\"><B>Description</B></TH>";
    heading += "</TR>";
    out.Line(heading);
    // The second group holds the entries, so the rules set the heading apart.
    out.Line("<TBODY>");
}

void TTableHtmlListLayout::Entry(const TFileEntry& entry, std::string_view name, uint32_t figure)
{
    // Each entry must carry a header; it is read even when no dimension or image CRC cell is
    // wanted.
    const TJFIFHeader& header = *entry.Header;
    std::string line = "<TR><TD ALIGN=\"LEFT\">" + EscapeHtmlCell(name) + "</TD>";
    if (m_in.Options.IncludeSize)
        line += "<TD>  " + PadLeft(FormatThousands(entry.Size, m_in.Stamp.Locale), 10) + "</TD>";
    if (m_in.Options.IncludeDimension)
        line += "<TD>  " + DimensionText(header.FWidth, header.FHeight) + "</TD>";
    line += "<TD>  " + FormatCheckFigure(figure) + "</TD>";
    // An empty cell gives the reader no field at all, so the description
    // moves up and is not taken for an image CRC.
    if (m_in.Options.IncludeImageCRC)
        line += header.FHasImageCRC ? "<TD>  " + ImageCRCField(header.FImageCRC32) + "</TD>" : "<TD></TD>";
    if (m_in.Options.IncludeDescriptions)
        line += "<TD ALIGN=\"LEFT\">" + EscapeHtml(entry.Description) + "</TD>";
    line += "</TR>";
    m_in.Out.Line(line);
}

void TTableHtmlListLayout::Tail(bool stopped, int64_t count, int64_t total)
{
    TLineOutput& out = m_in.Out;
    out.Line("</TABLE>");
    out.Line("</CENTER>");
    out.Line("<BR><BR>");
    if (stopped)
        out.Line(std::string("<HR>") + ListLayout::StopNotice);
    // Both totals use the same locale grouping as the size cells.
    out.Line("Count of files: <B>" + FormatThousands(count, m_in.Stamp.Locale) + "</B><BR>");
    out.Line("Total of sizes: <B>" + FormatThousands(total, m_in.Stamp.Locale) + "</B><BR>");
    ListLayout::WriteHtmlEnd(out);
}
