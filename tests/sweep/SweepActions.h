// The actions the sweeps' rows send, against every action the application can ask the API server:
// an action a screen can send and no row sends is one no fault was ever played on.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The actions each row's screen sends, by the row's name, its reads and taps answered: as it opens
// and at each of its taps (its pulls among them). A row whose screen sends nothing names none.
const QMap<QString, QStringList>& sweepRowActions();
// The actions of the application's that no row sends, each with why.
const QMap<QString, QString>& actionsWithoutARow();
// Every action the application can ask: those the API client names and those a screen hands it,
// gathered from the sources when the build is configured.
QStringList applicationActions();
