/*
 * Scans XML or JSON text with one cursor and explicit counters instead of recursion, so nesting
 * costs no stack. XmlCheck keeps a vector of open element names, pushing at each start tag,
 * popping at the matching end tag and stopping once the root closes. JsonCheck only counts bracket
 * depth, skipping strings whole and measuring each number as it passes. The loops treat the
 * string's terminating zero as the end of input.
 */
#include "core/bindings/filesystem/StructureCheck.h"

#include <cstring>
#include <vector>

namespace core::bindings::filesystem
{
namespace
{
using Cursor = juce::String::CharPointerType;

// Compares one character at a time; at the text's terminating zero the literal's next character
// differs, so the cursor never moves past the end.
bool startsWith(Cursor p, const char* literal)
{
    for (; *literal != 0; ++literal, ++p)
        if (*p != static_cast<juce::juce_wchar>(*literal))
            return false;
    return true;
}

// Moves past the next occurrence of literal; false when there is none.
bool skipPast(Cursor& p, const char* literal)
{
    const auto index = p.indexOf(juce::CharPointer_ASCII(literal));
    if (index < 0)
        return false;
    p += index + static_cast<int>(std::strlen(literal));
    return true;
}

// Moves past a section that starts at p with opening and ends with the next closing after
// it, as JUCE reads one: "<!-->" and "<?>" open a section, they do not close it.
bool skipSection(Cursor& p, const char* opening, const char* closing)
{
    p += static_cast<int>(std::strlen(opening));
    return skipPast(p, closing);
}

class XmlCheck
{
public:
    XmlCheck(const juce::String& text, int depthLimit)
        : p(text.getCharPointer())
        , maxDepth(depthLimit)
    {
    }

    bool run()
    {
        if (!skipMisc())
            return false;
        // Refuses text before the root and any "<!" that is not a comment, which covers a DOCTYPE
        // and a CDATA section outside the root.
        if (*p != '<' || startsWith(p, "<!"))
            return false;

        // Names of the elements open at the cursor, innermost last; its size is the current depth.
        std::vector<juce::String> open;
        for (;;)
        {
            if (*p == '<')
            {
                if (startsWith(p, "</"))
                {
                    p += 2;
                    const auto name = readName();
                    // An end tag must name the innermost open element, so "<a><b></a>" fails at
                    // "</a>".
                    if (open.empty() || name != open.back())
                        return false;
                    skipWhitespace();
                    if (*p != '>')
                        return false;
                    ++p;
                    open.pop_back();
                    if (open.empty())
                        return true;
                }
                else if (startsWith(p, "<!--"))
                {
                    if (!skipSection(p, "<!--", "-->"))
                        return false;
                }
                else if (startsWith(p, "<![CDATA["))
                {
                    // The section's contents, including any "<" or "&", are skipped unread.
                    if (!skipPast(p, "]]>"))
                        return false;
                }
                else if (startsWith(p, "<!") || startsWith(p, "<?"))
                {
                    // JUCE loops forever on a processing instruction followed by text
                    // inside an element.
                    return false;
                }
                else
                {
                    ++p;
                    bool selfClosing = false;
                    const auto name = readName();
                    // A "<" not directly followed by a name character, as in "< a>", is refused.
                    if (name.isEmpty() || !readAttributes(selfClosing))
                        return false;
                    if (selfClosing)
                    {
                        if (open.empty())
                            return true;
                    }
                    else
                    {
                        // With maxDepth 64, the 65th nested start tag fails, while a self-closing
                        // element at that level is still accepted because it is never pushed.
                        if (static_cast<int>(open.size()) >= maxDepth)
                            return false;
                        open.push_back(name);
                    }
                }
            }
            else if (*p == '&')
            {
                // In text content an "&" must start a reference that readReference accepts; other
                // characters are passed over one at a time.
                if (!readReference())
                    return false;
            }
            else if (*p == 0)
            {
                // The text ended with an element still open.
                return false;
            }
            else
            {
                ++p;
            }
        }
    }

private:
    // JUCE's own set of name characters, so that a name ends exactly where JUCE's does.
    static bool isNameChar(juce::juce_wchar c)
    {
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' ||
                   c == '.';
        if (c < 160)
            return false;
        return juce::CharacterFunctions::isLetterOrDigit(c);
    }

    static bool isSpace(juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipWhitespace()
    {
        while (isSpace(*p))
            ++p;
    }

    // White space, comments and processing instructions before the root element.
    bool skipMisc()
    {
        for (;;)
        {
            skipWhitespace();
            if (startsWith(p, "<?"))
            {
                // A declaration or processing instruction before the root must be closed, or the
                // whole text fails.
                if (!skipSection(p, "<?", "?>"))
                    return false;
            }
            else if (startsWith(p, "<!--"))
            {
                if (!skipSection(p, "<!--", "-->"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    juce::String readName()
    {
        const auto start = p;
        while (isNameChar(*p))
            ++p;
        return juce::String(start, p);
    }

    bool readAttributes(bool& selfClosing)
    {
        for (;;)
        {
            skipWhitespace();
            // Tested before the plain ">" case so that "/>" marks the element as self-closing.
            if (startsWith(p, "/>"))
            {
                p += 2;
                selfClosing = true;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                return true;
            }
            // Every attribute must have the form name = quoted value; "<a b>" reads the name b and
            // then fails at the "=" test.
            if (readName().isEmpty())
                return false;
            skipWhitespace();
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace();
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;
            while (*p != quote)
            {
                // A missing closing quote runs into the end of the text or a "<", and both are
                // refused, so it cannot swallow the rest of the document.
                if (*p == 0 || *p == '<')
                    return false;
                if (*p == '&')
                {
                    if (!readReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }

    // "&amp;" and its four siblings (in any case, as JUCE reads them) or a numeric
    // reference to a valid character. JUCE would read anything else up to the next ";" as
    // an entity name and parse it as markup when it begins with "<".
    bool readReference()
    {
        // Steps over the "&"; both callers call this only with the cursor on one.
        ++p;
        if (*p == '#')
        {
            ++p;
            const bool hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;

            juce::uint32 code = 0;
            int digits = 0;
            // Digits run up to ";", and any other character, the terminating zero included, fails;
            // so does a ninth digit, which keeps code within 32 bits even for "FFFFFFFF".
            for (; *p != ';'; ++p)
            {
                const auto c = *p;
                const int value = hex ? juce::CharacterFunctions::getHexDigitValue(c)
                                      : (c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1);
                if (value < 0 || ++digits > 8)
                    return false;
                code = code * (hex ? 16u : 10u) + static_cast<juce::uint32>(value);
            }
            ++p;
            // Zero, surrogates and values above U+10FFFF name no character: "&#xD800;" and "&#;"
            // fail, "&#65;" passes.
            return digits > 0 && code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        }

        // Each name is matched together with its ";", so "&amp" without one, or "&ampx;", is
        // refused.
        for (const char* entity : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        {
            const auto length = static_cast<int>(std::strlen(entity));
            if (p.compareIgnoreCaseUpTo(juce::CharPointer_ASCII(entity), length) == 0)
            {
                p += length;
                return true;
            }
        }
        return false;
    }

    Cursor p;
    const int maxDepth;
};

class JsonCheck
{
public:
    JsonCheck(const juce::String& text, int depthLimit)
        : p(text.getCharPointer())
        , maxDepth(depthLimit)
    {
    }

    bool run()
    {
        // Only an object or an array may start the text; a bare number or string is refused.
        p = p.findEndOfWhitespace();
        if (*p != '{' && *p != '[')
            return false;

        // Both kinds of bracket count toward one depth, so "[{" is depth 2 whichever kind opens or
        // closes.
        int depth = 0;
        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return depth == 0;

            if (c == '{' || c == '[')
            {
                if (++depth > maxDepth)
                    return false;
                ++p;
            }
            else if (c == '}' || c == ']')
            {
                if (--depth < 0)
                    return false;
                ++p;
                // Closing the outermost bracket ends the check; text after it is not looked at.
                if (depth == 0)
                    return true;
            }
            else if (c == '"' || c == '\'')
            {
                // Strings are skipped whole, so brackets, digits and minus signs inside them are
                // not counted; single quotes delimit strings as well.
                if (!skipString(c))
                    return false;
            }
            else if (c == '-' || (c >= '0' && c <= '9'))
            {
                // A digit or "-" anywhere outside a string starts a number check.
                if (!readNumber())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

private:
    static bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

    bool skipString(juce::juce_wchar quote)
    {
        ++p;
        for (;;)
        {
            const auto c = *p;
            // An unterminated string, or a backslash as the last character, fails.
            if (c == 0)
                return false;
            ++p;
            if (c == quote)
                return true;
            if (c == '\\')
            {
                if (*p == 0)
                    return false;
                // The character after a backslash is skipped unread, so the escaped quote in
                // "a\"b" does not end the string.
                ++p;
            }
        }
    }

    // Follows JUCE's reading of a number: after a "-" and white space it takes the next
    // character as the first digit whatever it is, then every digit that follows into a
    // 64-bit integer; a ".", "e" or "E" then hands the text to the double reader, whose
    // exponent is a 32-bit integer.
    bool readNumber()
    {
        int integerDigits = 0;
        if (*p == '-')
        {
            ++p;
            p = p.findEndOfWhitespace();
            // A "-" as the last character passes here; the bracket loop then refuses the text
            // because a bracket is still open.
            if (*p == 0)
                return true;
            ++p;
            ++integerDigits;
        }
        while (isDigit(*p))
        {
            ++p;
            ++integerDigits;
        }
        // The character taken after a "-" counts as one digit, so "-" with 18 digits passes and
        // with 19 fails; 18 digits stay below 2^63, so the 64-bit accumulation cannot overflow.
        if (integerDigits > 18)
            return false;

        if (*p == '.')
        {
            ++p;
            while (isDigit(*p))
                ++p;
        }
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '-' || *p == '+')
                ++p;
            // Leading zeros of the exponent are skipped uncounted, so "1e0000000000005" passes
            // while "1e1234567890", with ten digits, fails; nine digits stay below 2^31.
            while (*p == '0')
                ++p;
            int exponentDigits = 0;
            while (isDigit(*p))
            {
                ++p;
                if (++exponentDigits > 9)
                    return false;
            }
        }
        return true;
    }

    Cursor p;
    const int maxDepth;
};
} // namespace

bool isWellFormedXml(const juce::String& text, int maxDepth)
{
    return XmlCheck(text, maxDepth).run();
}

bool isSafeJson(const juce::String& text, int maxDepth)
{
    return JsonCheck(text, maxDepth).run();
}

} // namespace core::bindings::filesystem
