#include "components/OptionListModel.h"

#include <algorithm>

OptionListModel::OptionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_choices.setSourceModel(this);
}

bool OptionListModel::Choices::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    return !sourceModel()->index(row, 0, parent).data(SeparatorRole).toBool();
}

void OptionListModel::setOptions(const QList<Option> &options)
{
    if (options == m_options)
        return;
    const bool sameRows =
        std::equal(options.begin(), options.end(), m_options.begin(), m_options.end(),
                   [](const Option &a, const Option &b) { return a.value == b.value && a.separator == b.separator; });
    if (!sameRows) {
        beginResetModel();
        m_options = options;
        endResetModel();
        Q_EMIT changed();
        return;
    }
    for (int row = 0; row < count(); ++row) {
        if (options.at(row) == m_options.at(row))
            continue;
        m_options[row] = options.at(row);
        Q_EMIT dataChanged(index(row), index(row));
    }
    Q_EMIT changed();
}

QStringList OptionListModel::choiceValues() const
{
    QStringList out;
    for (const Option &o : m_options)
        if (!o.separator)
            out << o.value;
    return out;
}

int OptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant OptionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Option &o = m_options.at(index.row());
    switch (role) {
    case ValueRole:
        return o.value;
    case Qt::DisplayRole:
    case LabelRole:
        return o.label;
    case SeparatorRole:
        return o.separator;
    case SelectedRole:
        return o.selected;
    case DetailRole:
        return o.detail;
    case BadgeRole:
        return o.badge;
    default:
        return {};
    }
}

QHash<int, QByteArray> OptionListModel::roleNames() const
{
    return {{ValueRole, "value"},       {LabelRole, "label"},   {SeparatorRole, "separator"},
            {SelectedRole, "selected"}, {DetailRole, "detail"}, {BadgeRole, "badge"}};
}
