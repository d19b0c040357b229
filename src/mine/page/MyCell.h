#pragma once

#include "platform/ui/scroll/TableViewCell.h"

#include <QList>
#include <QStringList>

class ImageView;
class Label;
struct IndexPath;

// A menu row of the mine page (and of another user's page): an icon, a title and an arrow, with a
// divider under every row but the last of its section.
class MyCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // `array` is the whole menu, section by section; `isMsgNew` draws nothing (no row is marked).
    void refreshCellWithIconImg(
        const QString& iconImg, const QString& iconLab, const QList<QStringList>& array, const IndexPath& index, bool isMsgNew);

    ImageView* iconImg() const { return m_iconImg; }
    Label* iconLabel() const { return m_iconLabel; }
    View* separator() const { return m_separator; }

    static constexpr double kRowHeight = 47;

private:
    ImageView* m_iconImg = nullptr;
    Label* m_iconLabel = nullptr;
    ImageView* m_rightArrowheadImg = nullptr;
    View* m_separator = nullptr;
};
