// The routes that hand records of this area to its screens; declared with the other routes.
#include "activities/records/ActDetailModel.h"
#include "core/navigation/Route.h"

Route Route::infoEdit(const std::shared_ptr<ActDetailModel>& actDetailModel)
{
    Route route = to(Destination::InfoEdit);
    route.extras.records = QVariant::fromValue(actDetailModel);
    return route;
}
