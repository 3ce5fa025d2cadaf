#include "managers/browser/FavoritesStore.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/SafeReaders.h"

#include <algorithm>

namespace
{
constexpr const char* newLine = "\r\n";

// JSON string escaping that keeps every character outside ASCII as it is (JUCE 7's writer
// turns them into \u escapes and writes escapes such as \a that JSON does not have).
juce::String quoted(const juce::String& text)
{
    juce::String out("\"");
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        switch (c)
        {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\b':
                out << "\\b";
                break;
            case '\f':
                out << "\\f";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f)
                    out << "\\u" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4);
                else
                    out << juce::String::charToString(c);
        }
    }
    return out << "\"";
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
    juce::String text;
    text << "{" << newLine << "  " << quoted("version") << ": " << FavoritesStore::fileFormatVersion << ","
         << newLine << "  " << quoted("favorites") << ": ";

    if (keys.empty())
    {
        text << "[]";
    }
    else
    {
        text << "[" << newLine;
        auto remaining = keys.size();
        for (const auto& key : keys)
            text << "    " << quoted(key) << (--remaining > 0 ? "," : "") << newLine;
        text << "  ]";
    }
    return text << newLine << "}";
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
    storeFile.getParentDirectory().createDirectory();
    core::bindings::filesystem::writeTextFileAtomically(storeFile, toJsonText(keys));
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
        else if (key == oldPath)
        {
            renamed.insert(newPath);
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
