#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// What a screen shows in the navigation bar while it is on top of a navigation stack:
// a title (or a title view in its place) and the bar buttons on either side.
// The item keeps the widgets it is given: those still in a navigation bar (or without a parent)
// when the item is released go with it; a widget replaced by another stays alive, to be set again.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const;
    void setTitle(const QString& title);

    QWidget* titleView() const;
    void setTitleView(QWidget* view);

    QList<QWidget*> leftBarButtonItems() const;
    void setLeftBarButtonItem(QWidget* item);
    void setLeftBarButtonItems(const QList<QWidget*>& items);

    QList<QWidget*> rightBarButtonItems() const;
    void setRightBarButtonItem(QWidget* item);
    void setRightBarButtonItems(const QList<QWidget*>& items);

    bool hidesBackButton() const;
    void setHidesBackButton(bool hides);

Q_SIGNALS:
    void changed();

private:
    void keep(QWidget* widget);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<QWidget>> m_left;
    QList<QPointer<QWidget>> m_right;
    bool m_hidesBackButton = false;
    // Every widget ever given to the item, for its release.
    QList<QPointer<QWidget>> m_kept;
};
