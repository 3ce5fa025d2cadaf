/*
 * Reads and writes the update check's JSON files and turns a fetched manifest body into an
 * UpdateManifest. Every reader goes through the lenient field readers here, so a value of the
 * wrong JSON type counts as missing and takes its default instead of failing the whole file; only
 * a missing or blank version rejects a manifest. Writers build a fresh object and replace the file
 * whole through the atomic writer, creating the folder first, and swallow failures, so callers
 * keep their in-memory state either way.
 */
#include "core/bindings/update/ManifestFiles.h"

#include "core/bindings/filesystem/AtomicFileWriter.h"
#include "core/bindings/filesystem/NumberParsing.h"
#include "core/bindings/filesystem/SafeReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core::bindings::update
{
namespace
{
namespace files = core::bindings::filesystem;

// JUCE counts an array as an object too.
bool isJsonObject(const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

bool isFiniteNumber(const juce::var& value)
{
    // Integer and double values both count; a double that is infinite or not a number is rejected,
    // so it never reaches the conversions in the readers below.
    return (value.isInt() || value.isInt64() || value.isDouble()) &&
           std::isfinite(static_cast<double>(value));
}

// Strings as they are and numbers as their decimal text; every other value counts as
// missing, as does a number that is not finite.
juce::String readText(const juce::var& object, const juce::Identifier& key)
{
    const auto& value = object[key];
    // A number such as 2 becomes the text "2", so a manifest giving its version as a bare number
    // still has one.
    if (value.isString() || isFiniteNumber(value))
        return value.toString();
    return {};
}

// A boolean, a number (not 0 is on) or the text "true" or "false" (trimmed, in any case), as
// hand-written manifests give it; anything else counts as missing.
bool readFlag(const juce::var& object, const juce::Identifier& key, bool fallback)
{
    const auto& value = object[key];
    if (value.isBool())
        return static_cast<bool>(value);
    if (isFiniteNumber(value))
        return static_cast<double>(value) != 0.0;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.equalsIgnoreCase("true"))
            return true;
        if (text.equalsIgnoreCase("false"))
            return false;
    }
    return fallback;
}

juce::int64 readInt64(const juce::var& object, const juce::Identifier& key, juce::int64 fallback)
{
    const auto& value = object[key];
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64>(value);
    if (!isFiniteNumber(value))
        return fallback;

    // The double nearest to the int64 maximum is 2^63, one past it, so any double at or above it
    // saturates instead of overflowing the cast: 1e19 gives the maximum, -1e19 the minimum, and
    // 12.7 truncates to 12.
    constexpr auto largest = static_cast<double>(std::numeric_limits<juce::int64>::max());
    const auto number = static_cast<double>(value);
    if (number >= largest)
        return std::numeric_limits<juce::int64>::max();
    if (number <= -largest)
        return std::numeric_limits<juce::int64>::min();
    return static_cast<juce::int64>(number);
}

// The manifest's fields when the object has a non-empty version. The cache file keeps the
// url and min_version as stored; a fetched manifest has them trimmed.
std::optional<UpdateManifest> readManifestFields(const juce::var& object, bool trimTexts)
{
    UpdateManifest manifest;
    // The version is trimmed in both modes, so a version of only spaces rejects the object just as
    // a missing one does.
    manifest.version = readText(object, "version").trim();
    if (manifest.version.isEmpty())
        return std::nullopt;

    manifest.url = readText(object, "url");
    manifest.minVersion = readText(object, "min_version");
    if (trimTexts)
    {
        manifest.url = manifest.url.trim();
        manifest.minVersion = manifest.minVersion.trim();
    }
    // A missing or unreadable flag leaves an offer switched on and not critical.
    manifest.enabled = readFlag(object, "enabled", true);
    manifest.critical = readFlag(object, "critical", false);
    return manifest;
}

std::optional<juce::var> readObjectFile(const juce::File& file)
{
    auto read = files::readJsonFile(file);
    // A file that fails to read or parse and a value that is not an object both give nothing;
    // callers cannot tell these cases apart.
    if (read.status != files::ReadStatus::ok || !isJsonObject(read.value))
        return std::nullopt;
    return read.value;
}

void writeObjectFile(const juce::File& configFolder, const char* fileName, juce::DynamicObject::Ptr object)
{
    // If the folder cannot be created nothing is written, and the write's own result is dropped
    // too, so a failed save is silent.
    if (!configFolder.createDirectory())
        return;
    (void)files::writeTextFileAtomically(configFolder.getChildFile(fileName),
                                         juce::JSON::toString(juce::var(object.get())));
}
} // namespace

std::optional<UpdateManifest> parseManifest(const juce::String& body)
{
    // An empty body is rejected before parsing; a longer one is bounded by maxManifestBytes and
    // the default nesting depth inside the parser.
    if (body.isEmpty())
        return std::nullopt;
    const auto parsed = files::parseJsonText(body, {maxManifestBytes, files::defaultMaxNestingDepth});
    if (parsed.status != files::ReadStatus::ok || !isJsonObject(parsed.value))
        return std::nullopt;
    return readManifestFields(parsed.value, true);
}

std::optional<CachedState> loadCacheFile(const juce::File& configFolder)
{
    const auto object = readObjectFile(configFolder.getChildFile(cacheFileName));
    if (!object)
        return std::nullopt;
    // A cache file whose version is missing or blank is dropped whole, so its stored check time
    // and acknowledgement are lost with it.
    auto manifest = readManifestFields(*object, false);
    if (!manifest)
        return std::nullopt;

    CachedState state;
    state.manifest = std::move(*manifest);
    // A missing or non-numeric last_check_ms reads as 0, which the check treats as never fetched.
    state.lastCheckMs = std::clamp(readInt64(*object, "last_check_ms", 0), -maxStoredTimeMs, maxStoredTimeMs);
    state.acknowledgedVersion = readText(*object, "acknowledged_version").trim();
    return state;
}

void saveCacheFile(const juce::File& configFolder, const CachedState& state)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    // These key names must match what loadCacheFile and readManifestFields read back, or a saved
    // value is lost on the next load.
    object->setProperty("last_check_ms", state.lastCheckMs);
    object->setProperty("version", state.manifest.version);
    object->setProperty("url", state.manifest.url);
    object->setProperty("enabled", state.manifest.enabled);
    object->setProperty("critical", state.manifest.critical);
    object->setProperty("min_version", state.manifest.minVersion);
    object->setProperty("acknowledged_version", state.acknowledgedVersion);
    writeObjectFile(configFolder, cacheFileName, object);
}

std::optional<bool> readMarkerFile(const juce::File& configFolder)
{
    const auto object = readObjectFile(configFolder.getChildFile(markerFileName));
    if (!object)
        return std::nullopt;
    // A marker object without the key, or with a value readFlag cannot read, counts as not sent.
    return readFlag(*object, "install_flag_sent", false);
}

void writeMarkerFile(const juce::File& configFolder, bool installFlagSent)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty("install_flag_sent", installFlagSent);
    writeObjectFile(configFolder, markerFileName, object);
}

} // namespace core::bindings::update
