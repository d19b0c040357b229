// The trail screens the shell opens by class name, with their inputs set by name.
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerRegistry.h"
#include "trails/TrailScreens.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

TEST(TrailScreensTest, TheShellMakesTheScreensByNameAndSetsTheirInputs)
{
    struct Case
    {
        const char* className;
        QVariantMap inputs;
    };
    const Case cases[] = {
        { "TraceDetailViewController", { { "starTrailID", QStringLiteral("1024") }, { "isSeachIn", true } } },
        { "TravelViewController",
          { { "starID", QStringLiteral("42") }, { "starName", QStringLiteral("甲") }, { "starHeadURL", QStringLiteral("http://h/1.png") } } },
        { "AllStarTrailViewController", { { "typeID", QStringLiteral("25") } } },
    };
    registerTrailScreens();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<ViewController> screen(ViewControllerRegistry::create(QLatin1String(c.className)));
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->metaObject()->className(), c.className);
        for (auto it = c.inputs.cbegin(); it != c.inputs.cend(); ++it) {
            ASSERT_TRUE(screen->setProperty(it.key().toUtf8().constData(), it.value())) << it.key().toStdString();
            EXPECT_EQ(screen->property(it.key().toUtf8().constData()), it.value());
        }
    }
}
