#include "news/NewsScreens.h"

#include "news/NewsDetailViewController.h"
#include "platform/ui/ViewControllerRegistry.h"

void registerNewsScreens()
{
    ViewControllerRegistry::registerClass(QStringLiteral("NewsDetailViewController"), [] { return new NewsDetailViewController; });
}
