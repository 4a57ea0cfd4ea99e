#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Finding the items of a QML view by object name and clicking them as a user would. Delegates of
// repeaters and items in layouts have no QObject parent, so these walk the visual tree.
namespace QuickItems {

// The first item of that name under root (root included); only a visible one unless told.
inline QQuickItem *find(QQuickItem *root, const QString &name, bool visibleOnly = true)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && (!visibleOnly || root->isVisible()))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *hit = find(child, name, visibleOnly))
            return hit;
    return nullptr;
}

// Every item of that name under root, visible or not, in tree order.
inline QList<QQuickItem *> findAll(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (!root)
        return out;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            out << child;
        out << findAll(child, name);
    }
    return out;
}

// The item's centre in its window.
inline QPoint centre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A left click at the item's centre; false when there is no item or it is hidden.
[[nodiscard]] inline bool click(QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window())
        return false;
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre(item));
    return true;
}

// A left click on the visible item of that name under root.
[[nodiscard]] inline bool click(QQuickItem *root, const QString &name)
{
    return click(find(root, name));
}

} // namespace QuickItems
