#pragma once

#include "managers/FactoryContentInstaller.h"

// The embedded factory families as the installer and the built-in colour schemes read them.
FactoryContentInstaller::EmbeddedSet factoryMidiMappingFamily();
FactoryContentInstaller::EmbeddedSet factoryThemeFamily();
