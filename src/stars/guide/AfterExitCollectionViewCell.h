#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/scroll/IndexPath.h"
#include "stars/guide/AfterExitCellDelegate.h"
#include "content/stars/records/MyStarModel.h"

class ImageView;
class Label;

// One star of the follow guide's grid: a round head picture that takes taps, a tinted mask with a
// tick over it while the star is picked, and the star's name below.
class AfterExitCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit AfterExitCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Keeps the record and its place, shows the mask exactly when the star is picked, loads the
    // head picture and shows the name.
    void refreshDataWithModel(const MyStarModel& model, const IndexPath& indexPath);

    AfterExitCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AfterExitCellDelegate* delegate) { m_delegate.reset(delegate); }

    // A tap on the head picture: flips the mask, then tells the delegate.
    void headClick();

    ImageView* headImg() const { return m_headImg; }
    View* maskView() const { return m_maskView; }
    ImageView* maskImg() const { return m_maskImg; }
    Label* nameLab() const { return m_nameLab; }
    MyStarModel tempModel() const { return m_tempModel; }
    IndexPath tempIndexPath() const { return m_tempIndexPath; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    ImageView* m_headImg = nullptr;
    View* m_maskView = nullptr;
    ImageView* m_maskImg = nullptr;
    Label* m_nameLab = nullptr;
    MyStarModel m_tempModel;
    IndexPath m_tempIndexPath;
    DelegatePointer<AfterExitCellDelegate> m_delegate;
};
