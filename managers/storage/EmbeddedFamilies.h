#pragma once

#include "managers/storage/FactoryContentInstaller.h"

// The embedded factory families as the installer and the built-in colour schemes read them.
FactoryContentInstaller::EmbeddedSet factoryMidiMappingFamily();
FactoryContentInstaller::EmbeddedSet factoryThemeFamily();
