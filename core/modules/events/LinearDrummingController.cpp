#include "core/modules/events/LinearDrummingController.h"

namespace core::modules::events
{

// The processor's three-voice instance is compiled once here.
template class LinearDrummingController<3>;

} // namespace core::modules::events
