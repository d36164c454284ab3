#include "core/box_id.h"

#include <array>

QStringView boxName(BoxId box)
{
    static constexpr std::array<QStringView, kBoxCount> names = {
        u"txtEn",  u"txtTTS",    u"txtRiritsu", u"txtMonth", u"txtYear", u"txtTesu",
        u"txtGan", u"txtRisoku", u"txtMotori",  u"txtBunki", u"txtTTM",
    };
    return names[static_cast<std::size_t>(box)];
}
