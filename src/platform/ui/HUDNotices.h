#pragma once

#include <QObject>
#include <QString>

// Every text a HUD panel puts before the user, announced as it is shown. A text panel is shared
// and a later notice takes the place of one still on screen, so what the user was told cannot be
// read off the panels afterwards: whoever must know (the tests that check that a screen said
// nothing of its own) listens here.
class HUDNotices : public QObject
{
    Q_OBJECT
public:
    static HUDNotices* shared();

Q_SIGNALS:
    void textShown(const QString& text);

private:
    HUDNotices() = default;
};
