#pragma once

#include <QStringList>

class Label;
class QWidget;

// Finds the labels on screen that do not hold their text. Screens size their labels as the phone
// does, in points; a label that elides or clips the text it was given on the demo content means a
// face wider than the phone's or a layout too tight for the texts it shows.
class LabelFitCheck
{
public:
    // Every shown label under the visible top-level windows whose bounds cut its text, one line
    // each: where it is, its text, and the width the text needs against the width it has.
    static QStringList cutLabels();
    static QStringList cutLabels(QWidget* root);

private:
    static bool isShown(const Label* label);
    static QString describe(Label* label);
};
