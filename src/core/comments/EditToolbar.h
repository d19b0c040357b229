#pragma once

#include "platform/ui/View.h"

class Button;
class ImageView;
class Label;

// The bar along the bottom of a detail screen: three icon buttons on the left (view comments,
// want to go with its count, share) and the write-comment box on the right. It lays itself out
// once from the screen's width and has no actions of its own: the host attaches its actions,
// keeps attentionBtn() selected while the content is collected and writes the counts.
//
// A subclass (the live room's toolbar) replaces titles and icons only; frames, insets and the
// count labels keep what was computed for the titles and icons here.
class EditToolbar : public View
{
    Q_OBJECT
public:
    // The frame's origin is kept; its size becomes the screen's width × 49.
    explicit EditToolbar(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    Button* editBtn() const { return m_editBtn; }
    Button* commentBtn() const { return m_commentBtn; }
    Button* attentionBtn() const { return m_attentionBtn; }
    Button* shareBtn() const { return m_shareBtn; }
    Label* commentCountLab() const { return m_commentCountLab; }
    Label* attentionCountLab() const { return m_attentionCountLab; }
    ImageView* shadowView() const { return m_shadowView; }

    // The distance between the icon buttons: narrower on a narrow screen.
    static double buttonStep();

    static constexpr double kHeight = 49;
    static constexpr double kIconButtonWidth = 48;
    static constexpr double kEditButtonWidth = 120;
    static constexpr double kEditButtonHeight = 34;

private:
    Button* makeIconButton(int index, const QString& title, const char* icon);
    Label* makeCountLabel(Button* button);
    void buildEditButton();

    ImageView* m_shadowView = nullptr;
    Button* m_editBtn = nullptr;
    Button* m_commentBtn = nullptr;
    Button* m_attentionBtn = nullptr;
    Button* m_shareBtn = nullptr;
    Label* m_commentCountLab = nullptr;
    Label* m_attentionCountLab = nullptr;
};
