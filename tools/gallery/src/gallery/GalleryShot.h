#pragma once

#include <QString>
#include <QStringList>

// One stop of the gallery walk: the screen it meant to reach and, once taken, its picture.
struct GalleryShot
{
    QString name;    // file name stem, e.g. "03-tab-home"
    QString caption; // what the picture shows, for the index page
    QString file;    // the PNG written, empty when no folder was given or the stop failed
    bool reached = false;
    QString problem;       // why the stop was not reached
    QStringList cutLabels; // labels on the screen that elide or clip their text (LabelFitCheck)
};
