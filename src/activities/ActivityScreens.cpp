/*
 * Maps three destinations to factories that build their screens from a Route. The detail and the
 * order screens read the activity id from route.id. The apply form reads the shared ActDetailModel
 * that Route::infoEdit stores in route.extras.records.
 */
#include "activities/ActivityScreens.h"

#include "activities/detail/ActivityDetailViewController.h"
#include "activities/apply/InfoEditViewController.h"
#include "activities/order/ApplyViewController.h"
#include "core/navigation/ScreenRegistry.h"

void registerActivityScreens()
{
    ScreenRegistry::registerFactory(Destination::ActivityDetail, [](const Route& route) {
        auto* screen = new ActivityDetailViewController;
        screen->setActivityID(route.id);
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::InfoEdit, [](const Route& route) {
        auto* screen = new InfoEditViewController;
        // When records holds no ActDetailModel, QVariant::value yields an empty shared pointer,
        // and the form gets no model.
        screen->setActDetailModel(route.extras.records.value<std::shared_ptr<ActDetailModel>>());
        return screen;
    });
    ScreenRegistry::registerFactory(Destination::ActOrderDetail, [](const Route& route) {
        auto* screen = new ApplyViewController;
        screen->setActID(route.id);
        return screen;
    });
}
