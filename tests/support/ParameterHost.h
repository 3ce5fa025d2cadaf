#pragma once

#include "tools/offline/ParameterHost.h"

namespace mivo::test
{
using ParameterHost = mivo::offline::ParameterHost;
} // namespace mivo::test
