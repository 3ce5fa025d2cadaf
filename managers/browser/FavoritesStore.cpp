#include "managers/browser/FavoritesStore.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/SafeReaders.h"
#include "core/bindings/filesystem/Trash.h"

#include <algorithm>

namespace
{
constexpr const char* newLine = "\r\n";

// The escape a character needs inside a JSON string, or nothing. Every character outside
// ASCII stays as it is (JUCE 7's writer turns them into \u escapes and writes escapes such as
// \a that JSON does not have).
const char* escapeFor(juce::juce_wchar c)
{
    switch (c)
    {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

// A lone surrogate (a file may hold one as an escape) has no UTF-8 form that the reader
// accepts: written raw, it made the whole file unreadable.
bool needsEscape(juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f || c == '"' || c == '\\' || (c >= 0xd800 && c <= 0xdfff);
}

// Runs of plain characters are copied whole: the text is written in time linear in its
// length, however long a key is.
void writeQuoted(juce::MemoryOutputStream& out, const juce::String& text)
{
    out << '"';
    auto p = text.getCharPointer();
    for (;;)
    {
        const auto run = p;
        while (!p.isEmpty() && !needsEscape(*p))
            ++p;
        out.write(run.getAddress(), static_cast<size_t>(p.getAddress() - run.getAddress()));
        if (p.isEmpty())
            break;

        const auto c = p.getAndAdvance();
        if (const auto* escape = escapeFor(c))
            out << escape;
        else
            out << "\\u" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4);
    }
    out << '"';
}

juce::String displayNameOf(const juce::String& key)
{
    const auto slash = key.lastIndexOfChar('/');
    if (slash < 0 || slash == key.length() - 1)
        return key;
    return key.substring(slash + 1);
}

// The layout JUCE's multi-line JSON writer gives, with CR LF line ends and no line end after
// the closing brace.
juce::String toJsonText(const std::set<juce::String>& keys)
{
    juce::MemoryOutputStream text;
    text << "{" << newLine << "  ";
    writeQuoted(text, "version");
    text << ": " << FavoritesStore::fileFormatVersion << "," << newLine << "  ";
    writeQuoted(text, "favorites");
    text << ": ";

    if (keys.empty())
    {
        text << "[]";
    }
    else
    {
        text << "[" << newLine;
        auto remaining = keys.size();
        for (const auto& key : keys)
        {
            text << "    ";
            writeQuoted(text, key);
            text << (--remaining > 0 ? "," : "") << newLine;
        }
        text << "  ]";
    }
    text << newLine << "}";
    return text.toUTF8();
}
} // namespace

FavoritesStore::FavoritesStore(const juce::File& file)
    : storeFile(file)
{
}

void FavoritesStore::load()
{
    keys.clear();

    const auto read = core::bindings::filesystem::readJsonFile(storeFile);
    if (read.status != core::bindings::filesystem::ReadStatus::ok || !read.value.isObject())
        return;

    if (const auto* favorites = read.value.getProperty("favorites", {}).getArray())
        for (const auto& element : *favorites)
            keys.insert(element.toString());
}

void FavoritesStore::save()
{
    namespace files = core::bindings::filesystem;

    // A file the reader refuses (too large, too deep, not JSON) loaded as no stars; it may
    // still hold the user's, so it goes to the Trash whole before a fresh file takes its
    // place. When it cannot be moved it stays, and nothing is written over it.
    if (files::readJsonFile(storeFile).status == files::ReadStatus::unreadable &&
        !files::moveToTrash(storeFile).wasOk())
        return;

    storeFile.getParentDirectory().createDirectory();
    files::writeTextFileAtomically(storeFile, toJsonText(keys));
}

juce::String FavoritesStore::makeKey(const juce::String& folder, const juce::String& name)
{
    return folder.isEmpty() ? name : folder + "/" + name;
}

bool FavoritesStore::isFavorite(const juce::String& key) const
{
    return keys.count(key) > 0;
}

void FavoritesStore::toggleFavorite(const juce::String& key)
{
    if (keys.erase(key) == 0)
        keys.insert(key);
    save();
}

void FavoritesStore::removeFavorite(const juce::String& key)
{
    if (keys.erase(key) > 0)
        save();
}

void FavoritesStore::retainFavorites(const std::function<bool(const juce::String&)>& keep)
{
    bool removed = false;
    for (auto it = keys.begin(); it != keys.end();)
    {
        if (keep(*it))
        {
            ++it;
        }
        else
        {
            it = keys.erase(it);
            removed = true;
        }
    }
    if (removed)
        save();
}

void FavoritesStore::renameFavorite(const juce::String& oldKey, const juce::String& newKey)
{
    if (keys.erase(oldKey) == 0)
        return;
    keys.insert(newKey);
    save();
}

void FavoritesStore::renameFolder(const juce::String& oldPath, const juce::String& newPath)
{
    // Only keys below the folder move. A key equal to the folder's path names an item of
    // that name beside the folder, which the rename leaves where it is.
    const auto oldPrefix = oldPath + "/";
    const auto newPrefix = newPath + "/";

    std::set<juce::String> renamed;
    bool changed = false;
    for (const auto& key : keys)
    {
        if (key.startsWith(oldPrefix))
        {
            renamed.insert(newPrefix + key.substring(oldPrefix.length()));
            changed = true;
        }
        else
        {
            renamed.insert(key);
        }
    }

    if (!changed)
        return;
    keys = std::move(renamed);
    save();
}

std::vector<juce::String> FavoritesStore::getSortedFavorites() const
{
    std::vector<juce::String> sorted(keys.begin(), keys.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const juce::String& a, const juce::String& b)
                     { return displayNameOf(a).compareIgnoreCase(displayNameOf(b)) < 0; });
    return sorted;
}
