#include "platform/ui/QuarterTurnView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

QuarterTurnView::QuarterTurnView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    m_scene = new QGraphicsScene(this);
    m_stage = new QGraphicsView(m_scene, this);
    m_stage->setObjectName(QStringLiteral("quarterTurnStage"));
    m_stage->setFrameShape(QFrame::NoFrame);
    m_stage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stage->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_stage->setRenderHint(QPainter::SmoothPixmapTransform);
    m_stage->setBackgroundBrush(Qt::NoBrush);
    m_stage->viewport()->setAutoFillBackground(false);
    m_stage->setAutoFillBackground(false);
    m_stage->show();

    // A proxy takes only a widget without a parent; from then on the proxy owns it.
    auto* content = new View;
    content->setObjectName(QStringLiteral("quarterTurnContent"));
    m_proxy = m_scene->addWidget(content);
    // An embedded widget shows as its proxy does; the content is shown whenever this view is.
    content->show();
    m_content = content;
    placeContent();
}

QuarterTurnView::~QuarterTurnView()
{
    // The scene owns the proxy and the proxy the content: take them down while this view and the
    // stage still stand, so the content's widgets never outlive the window they were shown in.
    delete m_scene;
    m_scene = nullptr;
}

void QuarterTurnView::setTurned(bool turned)
{
    if (turned == m_turned)
        return;
    m_turned = turned;
    placeContent();
}

void QuarterTurnView::layoutSubviews() { placeContent(); }

void QuarterTurnView::placeContent()
{
    if (!m_stage || !m_proxy || !m_content)
        return;
    const QSizeF size = bounds().size();
    m_stage->setGeometry(rect());
    m_scene->setSceneRect(QRectF(QPointF(0, 0), size));
    const QSizeF contentSize = m_turned ? size.transposed() : size;
    // The proxy alone places the content (the widget follows its proxy), so no animation running
    // on this view's frame can move the content off its corner.
    m_proxy->setRotation(m_turned ? 90 : 0);
    // Turned clockwise about its origin the content would lie left of the scene; its top edge
    // moves to the right side of the view.
    m_proxy->setGeometry(QRectF(m_turned ? QPointF(size.width(), 0) : QPointF(0, 0), contentSize));
}

QPointF QuarterTurnView::mapFromContent(const QPointF& point) const { return m_proxy ? m_proxy->mapToScene(point) : point; }

QPointF QuarterTurnView::mapToContent(const QPointF& point) const { return m_proxy ? m_proxy->mapFromScene(point) : point; }
