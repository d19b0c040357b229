#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"
#include "stars/media/AVPlayerView.h"
#include "content/stars/records/HighlightsModel.h"

#include <QList>
#include <QPointer>

// "资源详情": the full-screen viewer of highlights, opened on one highlight of a list the opener
// holds. On a picture it pages through every item of the list (a video by its still picture),
// each page zoomable, with a button that saves the page's picture to the photo album; on a video
// it shows that video alone, played by a tap.
class ImageDetailViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    explicit ImageDetailViewController(QObject* parent = nullptr);
    ~ImageDetailViewController() override;

    const QList<HighlightsModel>& mediaAry() const { return m_mediaAry; }
    void setMediaAry(const QList<HighlightsModel>& mediaAry) { m_mediaAry = mediaAry; }
    // The index in mediaAry of the highlight to open.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

    static QString cellIdentifier() { return QStringLiteral("ImageDetailCollectionViewCellID"); }
    static constexpr double kPageGap = 20;
    static QString savedText() { return QStringLiteral("保存成功!"); }
    static QString saveFailedText() { return QStringLiteral("保存失败!"); }

    // The pager (pictures) or the video view (a video); the other is null.
    CollectionView* imgDetailCollectionView() const { return m_imgDetailCollectionView.data(); }
    AVPlayerView* playerView() const { return m_playerView.data(); }
    QWidget* saveButton() const { return m_saveButton.data(); }

    // The page the pager shows, within the list; -1 without a pager or pages.
    int currentIndex() const;
    // Saves the current page's picture to the photo album.
    void rightBarButtonItemClick();
    // The album's answer: an empty error when saved.
    void imageDidFinishSaving(const QString& error);

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildPager(int position);
    void buildVideo(const HighlightsModel& model);
    void leftBarButtonItemClick();

    QList<HighlightsModel> m_mediaAry;
    int m_position = 0;
    QPointer<CollectionView> m_imgDetailCollectionView;
    QPointer<AVPlayerView> m_playerView;
    QPointer<QWidget> m_saveButton;
};
