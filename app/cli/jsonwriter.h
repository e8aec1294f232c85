// TJsonWriter builds one JSON object on one line, member by member, in the
// layout of the project's .jsonl files: {"key": value, "key": value}. Strings
// are byte strings; text that is not valid UTF-8 has each bad byte replaced by
// U+FFFD so that every line stays valid JSON. That loses bytes, and two names
// differing only in their bad bytes would print alike, so a file system name
// that is not valid UTF-8 also gets its exact bytes in base64 (AddName).
// Keys are the program's own names in plain ASCII and are written as given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter final {
public:
    // Room for a file entry's line at once, rather than growing to it step by step.
    TJsonWriter()
    {
        m_text.reserve(512);
        m_text += '{';
    }

    TJsonWriter& AddString(std::string_view Key, std::string_view Value);
    // A path or file name: as AddString; when Value is not valid UTF-8, then
    // also Key + "_bytes" with Value's bytes in base64 (standard alphabet,
    // padded). A valid name gets no second member.
    TJsonWriter& AddName(std::string_view Key, std::string_view Value);
    TJsonWriter& AddNumber(std::string_view Key, int64_t Value);
    TJsonWriter& AddBool(std::string_view Key, bool Value);
    TJsonWriter& AddNull(std::string_view Key);
    TJsonWriter& AddStringArray(std::string_view Key, const std::vector<std::string>& Values);

    // The object so far, closed, with a line feed.
    std::string Line() const { return m_text + "}\n"; }
    // The same appended to Out, without a string of its own.
    void AppendLine(std::string& Out) const
    {
        Out += m_text;
        Out += "}\n";
    }

private:
    void AppendKey(std::string_view Key);
    void AppendQuoted(std::string_view Text);

    std::string m_text;
    bool m_first = true;
};
