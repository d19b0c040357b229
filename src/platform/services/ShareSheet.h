#pragma once

#include "platform/ui/dialogs/DialogOverlay.h"

#include <QStringList>

class QIcon;

// The share service's sheet: a white panel that slides up from the bottom of the window with a
// row of target tiles (an icon drawn here and the target's name) and a cancel button below. The
// buttons are the targets in the order given, then the cancel button; a tap on the dimmed area
// counts as cancel.
class ShareSheet : public DialogOverlay
{
    Q_OBJECT
public:
    explicit ShareSheet(const QStringList& targets, QWidget* parent = nullptr);

    QStringList targets() const { return m_targets; }
    // The target of a button, empty for the cancel button or an index out of range.
    QString targetAtIndex(int index) const { return m_targets.value(index); }
    // The on-screen tile of a target while the sheet is shown, for taps in tests; else null.
    QPushButton* tileForTarget(const QString& target) const;

    void showInView(QWidget* view) { presentOver(view); }

    QRectF panelRect() const override;

    // The name shown under a target's tile.
    static QString displayName(const QString& target);
    // The target's round icon, drawn at the given side length.
    static QIcon targetIcon(const QString& target, int side);

    static constexpr qreal kHeaderHeight = 44;
    static constexpr qreal kTileHeight = 96;
    static constexpr qreal kCancelHeight = 50;
    static constexpr int kIconSide = 52;

protected:
    void buildPanel() override;
    void placePanel(qreal progress) override;
    void tappedOutsidePanel() override;

private:
    QStringList m_targets;
    QWidget* m_panel = nullptr;
    qreal m_panelHeight = 0;
};
