#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class GestureRecognizer;
class QWidget;
class View;

// Feeds the application's mouse and wheel events to the gesture recognisers of the views under
// them. One filter on the application sees each event once, at the widget it is sent to, whatever
// that widget does with it; the recognisers of that widget and of all its ancestors get it.
class GestureDispatcher : public QObject
{
    Q_OBJECT
public:
    static GestureDispatcher* instance();
    // The dispatcher if one was made; views and recognisers going away make none.
    static GestureDispatcher* existingInstance();

    void attach(GestureRecognizer* recognizer, View* view);
    void detach(GestureRecognizer* recognizer);
    void detachAll(const View* view);
    QList<GestureRecognizer*> recognizersOf(const View* view) const;

    bool isTouching() const { return m_touching; }
    bool isInTouch(const GestureRecognizer* recognizer) const;
    // A recogniser of the current touch recognised: the others watching it fail.
    void recognized(GestureRecognizer* winner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GestureDispatcher(QObject* parent);
    // The recognisers that watch a touch starting on `receiver`, innermost first.
    QList<GestureRecognizer*> candidates(QWidget* receiver) const;
    bool isDuplicate(QWidget* receiver, QEvent* event);
    void endTouch();

    QHash<const View*, QList<GestureRecognizer*>> m_attached;
    QList<QPointer<GestureRecognizer>> m_touch;
    bool m_touching = false;
    // The last event seen: Qt hands an unaccepted event on to each parent in turn.
    QPointer<QWidget> m_lastReceiver;
    int m_lastType = 0;
    quint64 m_lastTimestamp = 0;
    QPointF m_lastGlobalPosition;
};
