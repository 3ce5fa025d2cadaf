/*
 * Tests the bounded readers for text, XML and JSON. They decode a file's bytes, check the text
 * before JUCE parses it, and report ok, missing or unreadable, with a document or value only when
 * ok. The checks limit byte size and nesting depth and refuse constructs that JUCE's parsers would
 * misread, loop on or read past the end of. parseXmlText and parseJsonText are tested on text
 * directly, while the fixture writes real files for the file readers. Limits are given as byte
 * size then depth, and {} takes the defaults.
 */
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/TextDecoding.h"

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fsb = core::bindings::filesystem;

namespace
{
// Builds in a std::string with its size reserved up front, so 50,000-level documents are made
// without repeated reallocation.
juce::String repeated(const std::string& piece, int times)
{
    std::string result;
    result.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// Nesting equals depth: nestedXml(2) is <a><a></a></a>.
juce::String nestedXml(int depth)
{
    return repeated("<a>", depth) + repeated("</a>", depth);
}

// nestedJson(3) is [[[]]], three array levels.
juce::String nestedJson(int depth)
{
    return repeated("[", depth) + repeated("]", depth);
}

// A text reads as `expected`, with a document exactly when it reads.
void expectXmlTextReadsAs(const char* text, fsb::ReadStatus expected)
{
    const auto result = fsb::parseXmlText(text);
    EXPECT_EQ(result.status, expected) << text;
    if (expected == fsb::ReadStatus::ok)
        EXPECT_NE(result.xml, nullptr) << text;
    else
        EXPECT_EQ(result.xml, nullptr) << text;
}

// A text reads as `expected`, with a value exactly when it reads.
void expectJsonTextReadsAs(const char* text, fsb::ReadStatus expected)
{
    const auto result = fsb::parseJsonText(text);
    EXPECT_EQ(result.status, expected) << text;
    // A void var means no value, so it must be void exactly when reading fails.
    EXPECT_EQ(result.value.isVoid(), expected != fsb::ReadStatus::ok) << text;
}

// A text nested exactly as deep as the limit reads; one a level deeper does not.
template <typename Parse>
void expectDepthLimitHolds(Parse parse, const juce::String& atLimit, const juce::String& overLimit,
                           const fsb::ReadLimits& limits)
{
    // Labels failures with the depth checked, since the helper runs for several limits.
    SCOPED_TRACE("depth limit " + std::to_string(limits.maxDepth));
    EXPECT_EQ(parse(atLimit, limits).status, fsb::ReadStatus::ok);
    EXPECT_EQ(parse(overLimit, limits).status, fsb::ReadStatus::unreadable);
}

class SafeReaders : public testing::Test
{
protected:
    juce::File write(const juce::String& name, const juce::String& text) const
    {
        const auto file = home.path().getChildFile(name);
        file.replaceWithText(text, false, false, nullptr);
        return file;
    }

    mivo::test::TemporaryHome home;
};
} // namespace

TEST(SafeXml, ReadsWhatTheProgramAndOrdinaryEditorsWrite)
{
    // JUCE's own writer escapes the quotes, angle brackets and ampersands in these attributes and
    // text, and the reader must bring them back unchanged.
    juce::XmlElement preset("KorvelZQR");
    preset.setAttribute("presetVersion", "2.0");
    auto* param = preset.createNewChildElement("PARAM");
    param->setAttribute("id", "A \"quoted\" <name> & 'more'");
    param->setAttribute("value", 0.25);
    preset.createNewChildElement("Notes")->addTextElement("x < y & z > w");
    const auto written = preset.toString();

    const auto parsed = fsb::parseXmlText(written);
    ASSERT_EQ(parsed.status, fsb::ReadStatus::ok);
    // Passing false also requires the attributes to be in the same order.
    EXPECT_TRUE(parsed.xml->isEquivalentTo(&preset, false));

    // Hand-written forms are accepted too: declarations, comments, CDATA, single quotes, spaces
    // around =, named and numeric references, a > inside a value, a blank before a closing >, and
    // ignored text after the root.
    for (const char* text : {
             "<a/>",
             "  <?xml version=\"1.0\"?>\n<!-- made by hand -->\n<a b='1' c = \"2\"><b/>text</a>",
             "<a><![CDATA[<not><markup>]]><!-- <b> --></a>",
             "<a t=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&AMP;\">&#x1F600;</a>",
             "<a x=\"1 > 0\"><b></b ></a>",
             "<a/>trailing text that JUCE never reads <<<",
             // The comment runs from the first "<!--" to the next "-->" after it.
             "<a><!-->x<!-- y --></a>",
         })
        expectXmlTextReadsAs(text, fsb::ReadStatus::ok);
}

TEST(SafeXml, RefusesWhatJuceWouldMisreadOrChokeOn)
{
    // Besides empty, markup-free, unclosed or mismatched text, this refuses bad attributes, a < in
    // a value, unclosed comments or CDATA, and references that are unknown, zero, past U+10FFFF or
    // surrogates.
    for (const char* text : {
             "",
             "   ",
             "just text",
             "<a>",
             "<a></b>",
             "<a b=1/>",
             "<a b=\"1\"c/>",
             "< a/>",
             "<a b=\"<\"/>",
             "<a><!-- never closed</a>",
             "<a><![CDATA[never closed</a>",
             // A DOCTYPE's entities would be expanded into markup that no check has seen.
             "<!DOCTYPE a [<!ENTITY e \"<b><b><b>\">]><a>&e;</a>",
             // JUCE reads an unknown entity's name up to ";" and parses it as markup.
             "<a>&<b><b><b>;</a>",
             "<a>&unknown;</a>",
             "<a>&#0;</a>",
             "<a>&#x110000;</a>",
             "<a>&#xD800;</a>",
             "<a>&#;</a>",
             // JUCE loops forever on a processing instruction followed by text.
             "<a><?pi?>text</a>",
             // Found by fuzzing: "<!-->" and "<?>" open a section in JUCE's reading, they do
             // not close it; JUCE then looped forever on the file.
             "<a><!-->x</a>",
             "<?><a/>",
             "<!--><a/>",
         })
        expectXmlTextReadsAs(text, fsb::ReadStatus::unreadable);
}

TEST(SafeXml, NestingIsLimitedBeforeParsing)
{
    expectDepthLimitHolds(fsb::parseXmlText, nestedXml(fsb::defaultMaxNestingDepth),
                          nestedXml(fsb::defaultMaxNestingDepth + 1), {});
    // {defaultMaxFileBytes, 3} keeps the default size and lowers only the depth, so three nested
    // elements read and four do not.
    expectDepthLimitHolds(fsb::parseXmlText, nestedXml(3), nestedXml(4), {fsb::defaultMaxFileBytes, 3});
}

TEST(SafeXml, DeepNestingHiddenBehindABrokenTagIsStillCaught)
{
    // After a broken attribute JUCE parses on from the next "<"; a check that skipped to a
    // closing quote would miss the 50,000 levels that follow.
    const auto text = "<r><a \"x>" + nestedXml(50000) + "</r>";
    // 50,000 levels are far past the default depth, so the text is refused before JUCE parses it.
    EXPECT_EQ(fsb::parseXmlText(text).status, fsb::ReadStatus::unreadable);
}

TEST_F(SafeReaders, FiftyThousandDeepXmlFileIsUnreadable)
{
    // A real file with a declaration before the deep nesting goes through the same depth check as
    // plain text.
    const auto file = write("deep.xml", "<?xml version=\"1.0\"?>\n" + nestedXml(50000));
    const auto result = fsb::readXmlFile(file);
    EXPECT_EQ(result.status, fsb::ReadStatus::unreadable);
    EXPECT_EQ(result.xml, nullptr);
}

TEST(SafeJson, ReadsObjectsAndArrays)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    // The brackets, braces and quotes inside these strings must not count as nesting or end a
    // string early.
    object->setProperty("favorites", juce::Array<juce::var>{"[Factory] Complex/A Boom", "{odd} \"name\" ]["});
    object->setProperty("count", 2);
    object->setProperty("ratio", 0.125);
    const auto written = juce::JSON::toString(juce::var(object.get()));

    const auto parsed = fsb::parseJsonText(written);
    ASSERT_EQ(parsed.status, fsb::ReadStatus::ok);
    // Writing the parsed value again gives the same text, so nothing was lost or changed.
    EXPECT_EQ(juce::JSON::toString(parsed.value), written);

    // Also accepted are text after the value, single-quoted strings, a blank between minus and
    // digits, 18 integer digits, a long fraction, and exponents that fit 32 bits despite many
    // leading zeros.
    for (const char* text : {
             "[]",
             " {} trailing text JUCE never reads",
             "[\"a\\\"[[[\", 'single [quoted', -  5, 1.5e-3, 123456789012345678, 0.12345678901234567890123]",
             "{\"a\": {\"b\": [true, false, null]}}",
             "[1e999999999, 1e0000000000005]",
         })
        expectJsonTextReadsAs(text, fsb::ReadStatus::ok);
}

TEST(SafeJson, EscapedSurrogatePairsReadAsOneCharacter)
{
    const juce::String drum = juce::String::charToString(static_cast<juce::juce_wchar>(0x1f941));
    // A high and a low surrogate escape join into one character in either letter case; after an
    // odd run of backslashes the u still starts an escape, after an even run it does not.
    const std::pair<const char*, juce::String> cases[] = {
        {R"(["\ud83e\udd41"])", drum},
        {R"(["\uD83E\uDD41 and \u00e9"])", drum + " and " + juce::String::charToString(0xe9)},
        // An escaped backslash followed by "u" is no escape.
        {R"(["\\ud83e\\udd41"])", "\\ud83e\\udd41"},
        {R"(["\\\ud83e\udd41"])", "\\" + drum},
        {R"(["a\"\ud83e\udd41\"b"])", "a\"" + drum + "\"b"},
    };
    for (const auto& [text, expected] : cases)
    {
        const auto result = fsb::parseJsonText(text);
        ASSERT_EQ(result.status, fsb::ReadStatus::ok) << text;
        // Each case is a one-element array, so its first string is compared.
        EXPECT_EQ(result.value[0].toString(), expected) << text;
    }

    // What JUCE's writer makes of such a character reads back as it was.
    const auto written = juce::JSON::toString(juce::var(juce::Array<juce::var>{drum + "x"}));
    EXPECT_EQ(fsb::parseJsonText(written).value[0].toString(), drum + "x");
    // Keys too.
    EXPECT_TRUE(fsb::parseJsonText(R"({"\ud83e\udd41": 1})").value.hasProperty(juce::Identifier(drum)));
}

TEST(SafeJson, RefusesWhatJuceWouldMisreadOrChokeOn)
{
    // Refused are a top level that is not an array or object, unclosed arrays and strings, 19
    // integer digits, an exponent past 32 bits, and a lone minus at the end.
    for (const char* text : {
             "",
             "5",
             "\"text\"",
             "[1, 2",
             "[\"never closed]",
             // JUCE's integer reading overflows past 18 digits.
             "[1234567890123456789]",
             "[-1234567890123456789.5]",
             // JUCE's exponent is a 32-bit integer.
             "[1e1234567890]",
             // JUCE reads past the end of the text after a lone minus.
             "[-",
         })
        expectJsonTextReadsAs(text, fsb::ReadStatus::unreadable);
}

TEST(SafeJson, NestingIsLimitedBeforeParsing)
{
    expectDepthLimitHolds(fsb::parseJsonText, nestedJson(fsb::defaultMaxNestingDepth),
                          nestedJson(fsb::defaultMaxNestingDepth + 1), {});
    // The object holds objects three deep and reads; replacing the innermost with [[]] makes four
    // levels, so objects and arrays count together.
    expectDepthLimitHolds(fsb::parseJsonText, "{\"a\": {\"b\": {}}}", "{\"a\": {\"b\": [[]]}}",
                          {fsb::defaultMaxFileBytes, 3});
}

TEST_F(SafeReaders, FiftyThousandDeepJsonFileIsUnreadable)
{
    // The deep array sits inside an object, so the depth check applies after a key too.
    const auto file = write("deep.json", "{\"a\": " + nestedJson(50000) + "}");
    const auto result = fsb::readJsonFile(file);
    EXPECT_EQ(result.status, fsb::ReadStatus::unreadable);
    EXPECT_TRUE(result.value.isVoid());
}

TEST_F(SafeReaders, MissingFilesAndFoldersAreMissing)
{
    EXPECT_EQ(fsb::readTextFile(home.path().getChildFile("none.txt")).status, fsb::ReadStatus::missing);
    EXPECT_EQ(fsb::readXmlFile(home.path().getChildFile("none.xml")).status, fsb::ReadStatus::missing);
    EXPECT_EQ(fsb::readJsonFile(home.path().getChildFile("none.json")).status, fsb::ReadStatus::missing);

    const auto folder = home.path().getChildFile("folder.xml");
    folder.createDirectory();
    EXPECT_EQ(fsb::readXmlFile(folder).status, fsb::ReadStatus::missing);
}

TEST_F(SafeReaders, SizeCapCountsBytes)
{
    // Two brackets, two quotes and 96 letters make exactly 100 bytes.
    const auto file = write("sized.json", "[\"" + repeated("x", 96) + "\"]");
    ASSERT_EQ(file.getSize(), 100);

    // The byte limit is inclusive: 100 passes and 99 fails, for files, plain text and
    // already-loaded text alike.
    EXPECT_EQ(fsb::readJsonFile(file, {100, fsb::defaultMaxNestingDepth}).status, fsb::ReadStatus::ok);
    EXPECT_EQ(fsb::readJsonFile(file, {99, fsb::defaultMaxNestingDepth}).status, fsb::ReadStatus::unreadable);
    EXPECT_EQ(fsb::readTextFile(file, 99).status, fsb::ReadStatus::unreadable);
    EXPECT_EQ(fsb::parseJsonText(file.loadFileAsString(), {99, fsb::defaultMaxNestingDepth}).status,
              fsb::ReadStatus::unreadable);
}

TEST_F(SafeReaders, APipeIsUnreadableInsteadOfBlocking)
{
    const auto pipe = home.path().getChildFile("pipe.xml");
    // Opening a FIFO with no writer would block an ordinary read, so the reader must refuse it
    // instead.
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(fsb::readXmlFile(pipe).status, fsb::ReadStatus::unreadable);
}

TEST_F(SafeReaders, TextIsDecodedLikeJuceDecodesFiles)
{
    const auto file = home.path().getChildFile("bom.txt");
    // A UTF-8 byte-order mark and then text: the mark is dropped and the rest decoded as UTF-8.
    const unsigned char bytes[] = {0xef, 0xbb, 0xbf, '1', '.', '0', 0xc3, 0xa9};
    file.replaceWithData(bytes, sizeof(bytes));

    const auto result = fsb::readTextFile(file);
    ASSERT_EQ(result.status, fsb::ReadStatus::ok);
    EXPECT_EQ(result.text, juce::String::fromUTF8("1.0\xc3\xa9"));
}

// Regression: a file of a byte-order mark alone (or a mark and one byte) made JUCE's decoder
// read past the end of the data.
TEST_F(SafeReaders, ShortAndBadlyEncodedFilesNeverReadPastTheirBytes)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        std::optional<juce::String> text;
    };
    // Each case gives the decoded text, or nullopt where decoding must fail. Text ends at the
    // first NUL, but bytes before it must be valid, and UTF-16 follows its byte-order mark in
    // either order. UTF-16 must have an even length and paired surrogates, and bytes that are not
    // valid UTF-8, such as Latin-1 text, fail.
    const Case cases[] = {
        {"empty", {}, juce::String()},
        {"BOM only", {0xef, 0xbb, 0xbf}, juce::String()},
        {"BOM and one byte", {0xef, 0xbb, 0xbf, '{'}, juce::String("{")},
        {"one byte", {'x'}, juce::String("x")},
        {"two bytes of a BOM", {0xef, 0xbb}, std::nullopt},
        {"BOM and a cut sequence", {0xef, 0xbb, 0xbf, 0xe2, 0x82}, std::nullopt},
        {"BOM and a stray continuation byte", {0xef, 0xbb, 0xbf, 0x80}, std::nullopt},
        {"a lone lead byte", {0xc3}, std::nullopt},
        {"an overlong encoding", {'<', 0xc0, 0xbc}, std::nullopt},
        {"an encoded surrogate", {0xed, 0xa0, 0x80}, std::nullopt},
        {"beyond U+10FFFF", {0xf4, 0x90, 0x80, 0x80}, std::nullopt},
        {"text ending at a NUL byte", {'<', 'a', 0, '/', '>', 0xff}, juce::String("<a")},
        {"invalid UTF-8 before a NUL byte", {'<', 0xff, 0, 'a'}, std::nullopt},
        {"UTF-16 ending at a NUL", {0xff, 0xfe, 'a', 0, 0, 0, 0x3d, 0xd8}, juce::String("a")},
        {"Latin-1 text", {'c', 'a', 'f', 0xe9}, std::nullopt},
        {"UTF-16 BOM only", {0xff, 0xfe}, juce::String()},
        {"UTF-16 LE",
         {0xff, 0xfe, 'a', 0, 0x3d, 0xd8, 0x00, 0xde},
         juce::String::fromUTF8("a\xf0\x9f\x98\x80")},
        {"UTF-16 BE", {0xfe, 0xff, 0, 'a', 0, 0xe9}, juce::String::fromUTF8("a\xc3\xa9")},
        {"UTF-16 of an odd length", {0xff, 0xfe, 'a'}, std::nullopt},
        {"UTF-16 with an unpaired surrogate", {0xff, 0xfe, 0x3d, 0xd8, 'a', 0}, std::nullopt},
        {"UTF-16 ending in a high surrogate", {0xfe, 0xff, 0xd8, 0x3d}, std::nullopt},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Exactly sized heap copies, so that AddressSanitizer sees any read past the end.
        const auto decoded = fsb::decodeText(std::vector<unsigned char>(c.bytes).data(), c.bytes.size());
        EXPECT_EQ(decoded, c.text);

        const auto file = home.path().getChildFile("short.txt");
        // Empty data need not leave a file behind, so the empty case creates one explicitly.
        ASSERT_TRUE(file.replaceWithData(c.bytes.data(), c.bytes.size()) || c.bytes.empty());
        if (c.bytes.empty())
        {
            ASSERT_TRUE(file.create().wasOk());
        }
        const auto read = fsb::readTextFile(file);
        // The file reader agrees with decodeText: ok with the same text, or unreadable with an
        // empty text.
        EXPECT_EQ(read.status, c.text ? fsb::ReadStatus::ok : fsb::ReadStatus::unreadable);
        EXPECT_EQ(read.text, c.text.value_or(juce::String()));
        // None of these short texts is a whole document, so XML and JSON reading both fail.
        EXPECT_EQ(fsb::readXmlFile(file).status, fsb::ReadStatus::unreadable);
        EXPECT_EQ(fsb::readJsonFile(file).status, fsb::ReadStatus::unreadable);
        file.deleteFile();
    }

    // A whole document padded with NUL bytes reads as it always has.
    const auto padded = home.path().getChildFile("padded.xml");
    // NUL padding after the root ends the text, so the document before it is read whole.
    const unsigned char bytes[] = {0xef, 0xbb, 0xbf, '<', 'a', '/', '>', 0, 0, 0};
    ASSERT_TRUE(padded.replaceWithData(bytes, sizeof(bytes)));
    EXPECT_EQ(fsb::readXmlFile(padded).status, fsb::ReadStatus::ok);
}
