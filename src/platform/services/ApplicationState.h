#pragma once

#include <QObject>

// The application's state as the desktop reports it: active (its window has the focus),
// inactive or hidden, the desktop's nearest thing to the phone's foreground and background.
//
// Tests pin the state: the offscreen platform reports a window active as soon as one shows, and
// never inactive again, so a start in the background and a return to the foreground can only be
// played through setForTesting().
class ApplicationState : public QObject
{
    Q_OBJECT
public:
    static ApplicationState* shared();

    Qt::ApplicationState current() const;

    // Reports `state`, as the desktop would (also when it is the current one), and from now on
    // ignores what the desktop reports.
    void setForTesting(Qt::ApplicationState state);
    // Follows the desktop again.
    void resetForTesting();

Q_SIGNALS:
    void changed(Qt::ApplicationState state);

private:
    explicit ApplicationState(QObject* parent);

    bool m_pinned = false;
    Qt::ApplicationState m_pinnedState = Qt::ApplicationInactive;
};
