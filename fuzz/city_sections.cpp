// The city list cut into sections, from any reply: every section holds at least one city, the
// sections hold exactly the cities kept, the hot cities come first when there are any, and the
// index has one title per section. The map service's city names are shortened without growing.
#include "account/city/CitySections.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>

namespace {

void checkSections(const QJsonValue& value)
{
    if (!value.isArray())
        return;
    const CitySections sections = CitySections::fromReply(value.toArray());
    if (sections.cityArray.size() != sections.sectionTitleArr.size() || sections.indexTitles().size() != sections.sectionTitleArr.size())
        FuzzSupport::fail("sections, titles and index disagree in number");
    qsizetype held = 0;
    for (const QStringList& names : sections.cityArray) {
        if (names.isEmpty())
            FuzzSupport::fail("an empty section");
        held += names.size();
    }
    if (held != sections.allCityArray.size())
        FuzzSupport::fail("the sections hold other cities than the reply kept");
    if (sections.sectionTitleArr.contains(CitySections::kHotCities) && sections.sectionTitleArr.first() != CitySections::kHotCities)
        FuzzSupport::fail("the hot cities are not first");
    for (const QString& name : sections.allCityArray) {
        if (sections.search(name).isEmpty())
            FuzzSupport::fail("a city does not find itself");
        if (judgeAreaWithName(name).size() > name.size())
            FuzzSupport::fail("a shortened name grew");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), checkSections);
    return 0;
}
