#pragma once

// What a screen that shows a NoNetworkView answers: the user asked to load again.
// Answering is optional; the default does nothing.
class NoNetworkViewDelegate
{
public:
    virtual ~NoNetworkViewDelegate() = default;
    virtual void reloadNetworkBtnClick() {}
};
