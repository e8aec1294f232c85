/*
 * Builds the fixed-width lines of the plain-text layouts. Each method starts from the name column
 * and adds every enabled column after two blanks, in the same order. Fixed column widths line the
 * lines up under one another: size 10, dimensions 11, check figure 8.
 */
#include "lists/textcolumns.h"

#include "lists/imagecrcfield.h"
#include "lists/tokenizer.h"
#include "model/checklist.h"

#include <cstdio>

std::string TTextColumns::HeadingLine() const
{
    std::string line = PadRight("Filename", NameWidth);
    if (Size)
        line += "  " + CenterText("Filesize", 10);
    if (Dimension)
        line += "  " + CenterText("W x H", 11);
    // The title is centred in eight places, the width of the eight-dash rule.
    if (CheckFigure && !CheckTitle.empty())
        line += "  " + CenterText(CheckTitle, 8);
    if (ImageCRC)
        line += "  " + CenterText("Image CRC", ImageCRCFieldWidth);
    if (Description)
        line += "  Description";
    return line;
}

std::string TTextColumns::RuleLine() const
{
    // PadRight does not cut a name longer than NameWidth, so that line runs past the rule.
    std::string line(NameWidth, '-');
    if (Size)
        line += "  ----------";
    if (Dimension)
        line += "  -----------";
    if (CheckFigure)
        line += "  --------";
    if (ImageCRC)
        line += "  " + std::string(ImageCRCFieldWidth, '-');
    // Descriptions are not padded, so the rule length comes from DescriptionWidth alone.
    if (Description)
        line += "  " + std::string(DescriptionWidth, '-');
    return line;
}

std::string TTextColumns::EntryLine(std::string_view name, int64_t size, int32_t width, int32_t height,
                                    uint32_t figure, std::string_view description,
                                    const TLocaleFormat& locale, std::optional<uint32_t> imageCRC) const
{
    std::string line = PadRight(name, NameWidth);
    // A size of SizeNotListed becomes ten blanks, so the later columns keep their places. In a
    // locale grouping with commas, 1234567 gives " 1,234,567".
    if (Size)
        line += "  " + PadLeft(size == SizeNotListed ? std::string() : FormatThousands(size, locale), 10);
    if (Dimension)
        line += "  " + DimensionText(width, height);
    if (CheckFigure)
        line += "  " + FormatCheckFigure(figure);
    if (ImageCRC)
        line += "  " + (imageCRC ? ImageCRCField(*imageCRC) : std::string(ImageCRCFieldWidth, ' '));
    if (Description) {
        line += "  ";
        line += description;
    }
    return line;
}

std::string DimensionText(int32_t width, int32_t height)
{
    // One non-positive side zeroes both: 640 by 0 prints "   0 x    0". With both sides at or
    // above 0, "%4d x %4d" fits the 32-byte buffer.
    if (width <= 0 || height <= 0)
        width = height = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%4d x %4d", width, height);
    return text;
}

std::string CountOfFilesLine(int64_t count, const TLocaleFormat& locale)
{
    return "Count of files: " + PadRight(FormatThousands(count, locale), 4);
}

std::string TotalOfSizesLine(int64_t total, const TLocaleFormat& locale)
{
    return "Total of sizes: " + PadRight(FormatThousands(total, locale), 10);
}

std::string_view ListedName(std::string_view name)
{
    // The cut ignores case: "Pic.jpg.bak" gives "Pic.jpg", while "Pic.JPG" comes back unchanged
    // because nothing follows the suffix.
    return CutAfterSuffix(name, ".JPG");
}
