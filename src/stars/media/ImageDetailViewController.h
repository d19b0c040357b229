#pragma once

#include "platform/ui/ViewController.h"
#include "stars/records/HighlightsModel.h"

#include <QList>

// "资源详情": the full-screen viewer of highlights, opened on one highlight of a list the opener
// holds. For now it shows its title over an empty page; the pager and the video view come later.
class ImageDetailViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ImageDetailViewController(QObject* parent = nullptr);

    const QList<HighlightsModel>& mediaAry() const { return m_mediaAry; }
    void setMediaAry(const QList<HighlightsModel>& mediaAry) { m_mediaAry = mediaAry; }
    // The index in mediaAry of the highlight to open.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QList<HighlightsModel> m_mediaAry;
    int m_position = 0;
};
