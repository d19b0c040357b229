// The application's own actions: the version check and the recommendation positions (the launch
// advertisement "0", the home screen's banners and lists "2", "3", "5" and its stars "6").
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class AppActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
