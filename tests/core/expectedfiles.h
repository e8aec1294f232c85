// Reads tests/data/jpeg/expected.jsonl: one flat JSON object per file
// whose values are numbers, true/false, plain strings or arrays of plain
// strings (no escapes occur in it). Enough for the tests that compare the
// examination with it, and no more.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One parsed line: strings and bare scalars go to Values, arrays of strings to Lists, each by its
// key.
struct TExpectedFile {
    std::string Line;                                  // the line as written
    std::map<std::string, std::string> Values;         // scalars, strings unquoted
    std::map<std::string, std::vector<std::string>> Lists;

    // Values.at throws std::out_of_range for a key the line lacks or that holds an array, so a
    // test asking for it fails loudly.
    const std::string& operator[](const std::string& Key) const { return Values.at(Key); }
    long long Number(const std::string& Key) const { return std::stoll(Values.at(Key)); }
    bool Flag(const std::string& Key) const { return Values.at(Key) == "true"; }
};

inline std::string ExpectedDir()
{
    return QUILLON_TESTDATA_DIR;
}

inline TExpectedFile ParseExpectedLine(const std::string& Line)
{
    TExpectedFile file;
    file.Line = Line;
    size_t at = 0;
    // Steps over the commas, spaces and braces around pairs, so each key starts at its opening
    // quote.
    auto skip = [&] { while (at < Line.size() && (Line[at] == ' ' || Line[at] == ',' || Line[at] == '{' || Line[at] == '}')) ++at; };
    // Expects at on an opening quote, returns the text up to the next quote and leaves at just
    // past it.
    auto quoted = [&] {
        const size_t end = Line.find('"', at + 1);
        std::string text = Line.substr(at + 1, end - at - 1);
        at = end + 1;
        return text;
    };
    for (skip(); at < Line.size(); skip()) {
        const std::string key = quoted();
        // After the colon and its spaces, the first character picks a string, an array or a bare
        // scalar.
        at = Line.find(':', at) + 1;
        while (Line[at] == ' ')
            ++at;
        if (Line[at] == '"') {
            file.Values[key] = quoted();
        } else if (Line[at] == '[') {
            auto& list = file.Lists[key];
            for (++at; Line[at] != ']';) {
                if (Line[at] == '"')
                    list.push_back(quoted());
                else
                    ++at;
            }
            ++at;
        } else {
            // A bare value runs to the next comma or brace: "size": 1024} gives "1024".
            const size_t end = Line.find_first_of(",}", at);
            file.Values[key] = Line.substr(at, end - at);
            at = end;
        }
    }
    return file;
}

inline std::vector<TExpectedFile> ReadExpectedFiles()
{
    // Throws, so a missing data file fails the tests rather than leaving them an empty list.
    std::ifstream in(ExpectedDir() + "/expected.jsonl");
    if (!in)
        throw std::runtime_error("expected.jsonl not found in " + ExpectedDir());
    std::vector<TExpectedFile> files;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            files.push_back(ParseExpectedLine(line));
    return files;
}

// Two lowercase digits per byte, high nibble first: byte 0xA5 gives a5.
inline std::string Hex(const std::string& Bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : Bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}
