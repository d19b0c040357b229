#include "activities/ActivityDetailViewController.h"

#include "core/style/Palette.h"

#include "platform/foundation/NotificationCenter.h"

ActivityDetailViewController::ActivityDetailViewController(QObject* parent)
    : ViewController(parent)
{
    // The registration ends with the screen.
    NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("PAY_FINISH"), [this](const Notification&) { requestData(); });
}

void ActivityDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    requestData();
}

void ActivityDetailViewController::requestData()
{
    // The detail request and its sections arrive with the activity screens; this screen so far
    // only carries the id that push routing and the other areas' screens open it with.
}
