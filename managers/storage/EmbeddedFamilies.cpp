/*
 * Packs the generated MIDI-mapping and theme resource tables into EmbeddedSet values. Each holds a
 * count, the resource names, the original file names and the lookup function, and the installer
 * reads these lists together by index.
 */
#include "managers/storage/EmbeddedFamilies.h"

#include <FactoryMidiMappingData.h>
#include <FactoryThemeData.h>

FactoryContentInstaller::EmbeddedSet factoryMidiMappingFamily()
{
    return {FactoryMidiMappingData::namedResourceListSize, FactoryMidiMappingData::namedResourceList,
            FactoryMidiMappingData::originalFilenames, FactoryMidiMappingData::getNamedResource};
}

FactoryContentInstaller::EmbeddedSet factoryThemeFamily()
{
    return {FactoryThemeData::namedResourceListSize, FactoryThemeData::namedResourceList,
            FactoryThemeData::originalFilenames, FactoryThemeData::getNamedResource};
}
