/*
 * Prints the parameter values in the parameter table's order.
 */
#include "tools/mivo-render/ParameterListing.h"

#include "core/bindings/parameters/ParameterTable.h"

#include <locale>

namespace mivo::render
{

void writeParameterValues(std::ostream& out, KorvelZQRMivoProcessor& processor)
{
    // The classic locale keeps a '.' decimal point, as in 70.5; the caller's locale is put back
    // afterwards.
    const auto previousLocale = out.imbue(std::locale::classic());
    for (const auto& row : core::bindings::parameters::parameterTable)
        if (const auto* value = processor.apvts.getRawParameterValue(row.id))
            out << row.id << '=' << value->load() << '\n';
    out.imbue(previousLocale);
}

} // namespace mivo::render
