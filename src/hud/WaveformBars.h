#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class HUDModel;

// The recording row's 30 level bars as one item: a single geometry node holding the 30
// rectangles (one rectangle node each on the software renderer), rebuilt only when the model
// pushes a level, so a frame costs one update and no bindings.
class WaveformBars : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HUDModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)

public:
    static constexpr int barWidth = 3;
    static constexpr int barSpacing = 2;
    static constexpr int rowHeight = 24;

    explicit WaveformBars(QQuickItem *parent = nullptr);

    HUDModel *model() const { return m_model; }
    void setModel(HUDModel *model);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The drawn height of a bar for a level (levels above 1/1.3 fill the row).
    static float barHeight(float level);

Q_SIGNALS:
    void modelChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<HUDModel> m_model;
    QMetaObject::Connection m_levels;
    QColor m_color = Qt::red;
};
