#pragma once

#include <QVariantMap>

class ViewController;

// The inputs a screen of another area was opened with, read through its typed getters, by the
// names those inputs carry in the screens' own documentation; empty for a screen that takes none.
QVariantMap screenInputs(ViewController* screen);
