#pragma once

#include "core/comments/EditToolbar.h"

// The live room's bottom bar: the detail screens' toolbar with the room's titles and icons. The
// write button opens the comment box ("发弹幕"), the second button sends a flower ("鸡腿"), the
// first opens the chat list and the third switches the barrage ("弹幕").
class LiveToolbar : public EditToolbar
{
    Q_OBJECT
public:
    explicit LiveToolbar(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
};
