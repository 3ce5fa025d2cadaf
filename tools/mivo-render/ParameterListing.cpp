#include "tools/mivo-render/ParameterListing.h"

#include <locale>

namespace mivo::render
{

void writeParameterValues(std::ostream& out, KorvelZQRMivoProcessor& processor)
{
    const auto previousLocale = out.imbue(std::locale::classic());
    for (auto* each : processor.getParameters())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(each);
        if (parameter == nullptr)
            continue;
        const auto id = parameter->getParameterID();
        out << id << '=' << processor.apvts.getRawParameterValue(id)->load() << '\n';
    }
    out.imbue(previousLocale);
}

} // namespace mivo::render
