/*
 * Turns the model's level history into scene-graph nodes. A pushed level, a new model or a new
 * colour only requests an update; Qt then calls updatePaintNode(), which reads the current levels
 * and refreshes either one rectangle node per bar or a single triangle geometry, depending on the
 * graphics API. Both ways take their positions from barRect() and their fading from barOpacity(),
 * so the bars look alike.
 */
#include "hud/WaveformBars.h"

#include "hud/HUDModel.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <algorithm>

namespace {
constexpr int barCount = WaveformHistory::length;

// Oldest bars fade out towards the left.
float barOpacity(int index)
{
    // Runs from 0.35 at index 0 to about 0.98 at index 29.
    return 0.35f + 0.65f * float(index) / float(barCount);
}

QRectF barRect(int index, float level)
{
    // Bars are centred vertically in the row: at level 0 a bar is 3 high and starts at y = 10.5.
    const float h = WaveformBars::barHeight(level);
    return {double(index * (WaveformBars::barWidth + WaveformBars::barSpacing)),
            (WaveformBars::rowHeight - h) / 2.0, double(WaveformBars::barWidth), double(h)};
}
} // namespace

WaveformBars::WaveformBars(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode().
    setFlag(ItemHasContents, true);
    // There is no gap after the last bar: 30 × 3 + 29 × 2 = 148.
    setImplicitWidth(barCount * barWidth + (barCount - 1) * barSpacing);
    setImplicitHeight(rowHeight);
}

void WaveformBars::setModel(HUDModel *model)
{
    if (model == m_model)
        return;
    // Otherwise the previous model would go on triggering repaints of this item.
    disconnect(m_levels);
    m_model = model;
    if (model)
        m_levels = connect(model, &HUDModel::levelsChanged, this, &QQuickItem::update);
    update();
    Q_EMIT modelChanged();
}

void WaveformBars::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

float WaveformBars::barHeight(float level)
{
    // A silent bar keeps a height of 3; a level of 0.5 gives 3 + 21 × 0.65 = 16.65.
    return 3.0f + 21.0f * std::min(1.3f * std::max(level, 0.0f), 1.0f);
}

QSGNode *WaveformBars::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Zeros draw the lowest bars when no model is set or it has been destroyed. Qt blocks the GUI
    // thread during this call, so the model can be read without a lock.
    WaveformHistory::Values levels{};
    if (m_model)
        levels = m_model->waveform().values();

    // The software renderer draws no custom geometry: one rectangle node per bar there.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        QSGNode *root = old ? old : new QSGNode;
        if (!old) {
            for (int i = 0; i < barCount; ++i) {
                QSGRectangleNode *bar = window()->createRectangleNode();
                // Deleting the root then deletes its bars too.
                bar->setFlag(QSGNode::OwnedByParent);
                root->appendChildNode(bar);
            }
        }
        QSGNode *child = root->firstChild();
        for (int i = 0; i < barCount; ++i, child = child->nextSibling()) {
            auto *bar = static_cast<QSGRectangleNode *>(child);
            QColor c = m_color;
            // Multiplying keeps any transparency the item's own colour has.
            c.setAlphaF(c.alphaF() * barOpacity(i));
            bar->setRect(barRect(i, levels[i]));
            bar->setColor(c);
        }
        return root;
    }

    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        // Six vertices per bar, as two triangles without an index buffer: 180 in all.
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), barCount * 6);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry::ColoredPoint2D *v = node->geometry()->vertexDataAsColoredPoint2D();
    for (int i = 0; i < barCount; ++i) {
        const QRectF r = barRect(i, levels[i]);
        // Premultiplied, as the vertex colour material expects.
        const float a = float(m_color.alphaF()) * barOpacity(i);
        // Adding 0.5 rounds to the nearest byte. A full channel at a = 0.35 becomes 89, the same
        // as the alpha.
        const auto ch = [a](float c) { return uchar(std::clamp(c * a * 255.0f + 0.5f, 0.0f, 255.0f)); };
        const uchar cr = ch(float(m_color.redF())), cg = ch(float(m_color.greenF())), cb = ch(float(m_color.blueF()));
        const uchar ca = uchar(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
        const float x0 = float(r.left()), y0 = float(r.top()), x1 = float(r.right()), y1 = float(r.bottom());
        v[0].set(x0, y0, cr, cg, cb, ca);
        v[1].set(x1, y0, cr, cg, cb, ca);
        v[2].set(x0, y1, cr, cg, cb, ca);
        v[3].set(x1, y0, cr, cg, cb, ca);
        v[4].set(x1, y1, cr, cg, cb, ca);
        v[5].set(x0, y1, cr, cg, cb, ca);
        v += 6;
    }
    // The vertices were changed in place, which the renderer does not notice without this mark.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
