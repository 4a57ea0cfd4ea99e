#pragma once

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One entry of a picker: what is stored, what is shown, or a line between groups; `selected`
// for lists that check several entries; a card's line under its label and its badge beside it.
struct Option
{
    QString value;
    QString label;
    bool separator = false;
    bool selected = false;
    QString detail;
    QString badge;

    static Option line() { return {QString(), QString(), true}; }
    bool operator==(const Option &) const = default;
};

// The options of a picker, menu, chip grid or set of cards, with the roles "value", "label",
// "separator", "selected", "detail" and "badge". Setting the same options again changes
// nothing, and options with the same values in the same order update their rows in place, so
// that an open picker is not reset and a focused delegate is not rebuilt for nothing.
class OptionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the models that offer the options")
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    // The entries a picker lists: every option but the separators, in order.
    Q_PROPERTY(QAbstractItemModel *choices READ choices CONSTANT FINAL)
    // The values of `choices`, row for row.
    Q_PROPERTY(QStringList choiceValues READ choiceValues NOTIFY changed FINAL)

public:
    enum Role { ValueRole = Qt::UserRole + 1, LabelRole, SeparatorRole, SelectedRole, DetailRole, BadgeRole };
    Q_ENUM(Role)

    explicit OptionListModel(QObject *parent = nullptr);

    const QList<Option> &options() const { return m_options; }
    void setOptions(const QList<Option> &options);
    int count() const { return int(m_options.size()); }
    QAbstractItemModel *choices() { return &m_choices; }
    QStringList choiceValues() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    // Drops the separators: a picker does not show them, and its keyboard must not land on one.
    class Choices : public QSortFilterProxyModel
    {
    public:
        using QSortFilterProxyModel::QSortFilterProxyModel;

    protected:
        bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    };

    QList<Option> m_options;
    Choices m_choices;
};
