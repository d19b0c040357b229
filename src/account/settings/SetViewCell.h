#pragma once

#include "platform/ui/scroll/TableViewCell.h"

#include <QStringList>

class ImageView;
class Label;
class View;

// One row of the settings page: an icon, a title, an arrow and a line under it. The row's place
// decides its decorations: no line under a section's last row, no arrow on "给个好评", and the
// image cache's size on "清除缓存".
class SetViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SetViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills the row from the icon names and titles by section, and sets its decorations. A
    // reused row gets every decoration set again.
    void loadCellViewWithIconArr(const QList<QStringList>& iconArr, const QList<QStringList>& labelArr, int secton, int row);

    ImageView* iconImg() const { return m_iconImg; }
    Label* iconLabel() const { return m_iconLabel; }
    ImageView* rightArrowheadImg() const { return m_rightArrowheadImg; }
    View* separateLine() const { return m_separateLine; }
    // The cache size of "清除缓存" (tag 160112); null on every other row.
    Label* cacheSizeLabel() const;

    // The size of the image cache on disk as the row shows it: "%.1fM".
    static QString cacheSizeText(qint64 bytes);

    static constexpr double kRowHeight = 47;
    static constexpr int kCacheSizeTag = 160112;
    static constexpr const char* kReuseIdentifier = "setTableViewCellID";

private:
    ImageView* m_iconImg = nullptr;
    Label* m_iconLabel = nullptr;
    ImageView* m_rightArrowheadImg = nullptr;
    View* m_separateLine = nullptr;
    Label* m_cacheSizeLabel = nullptr;
};
