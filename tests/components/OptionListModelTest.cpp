#include "components/OptionListModel.h"

#include <QSignalSpy>
#include <QTest>

class OptionListModelTest : public QObject
{
    Q_OBJECT

    static QStringList column(const QAbstractItemModel *m, const QByteArray &role)
    {
        const int id = m->roleNames().key(role, -1);
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->index(row, 0).data(id).toString();
        return out;
    }

    static QList<Option> microphones()
    {
        return {{QString(), QStringLiteral("System default")},
                Option::line(),
                {QStringLiteral("usb"), QStringLiteral("USB mic")},
                {QStringLiteral("jack"), QStringLiteral("Headset")}};
    }

private Q_SLOTS:
    // Every row keeps its roles; the picker's rows are the same without the separator, and
    // their values line up with choiceValues row for row.
    void choicesLeaveOutSeparators()
    {
        OptionListModel model;
        model.setOptions(microphones());
        QCOMPARE(column(&model, "label"), (QStringList{"System default", "", "USB mic", "Headset"}));
        QCOMPARE(column(&model, "separator"), (QStringList{"false", "true", "false", "false"}));
        QAbstractItemModel *choices = model.choices();
        QCOMPARE(column(choices, "label"), (QStringList{"System default", "USB mic", "Headset"}));
        QCOMPARE(column(choices, "value"), (QStringList{"", "usb", "jack"}));
        QCOMPARE(model.choiceValues(), column(choices, "value"));

        model.setOptions({Option::line(), {QStringLiteral("jack"), QStringLiteral("Headset")}});
        QCOMPARE(column(choices, "label"), QStringList{"Headset"});
        QCOMPARE(model.choiceValues(), QStringList{"jack"});

        // A card's lines under and beside its label, through the picker's rows too.
        model.setOptions({{.value = QStringLiteral("small"), .label = QStringLiteral("Small")},
                          {.value = QStringLiteral("turbo"),
                           .label = QStringLiteral("Turbo"),
                           .detail = QStringLiteral("Best accuracy"),
                           .badge = QStringLiteral("Recommended")}});
        QCOMPARE(column(choices, "detail"), (QStringList{"", "Best accuracy"}));
        QCOMPARE(column(choices, "badge"), (QStringList{"", "Recommended"}));
    }

    // The same options again leave the rows alone, so that an open picker stays as it is; the
    // same values in the same order change their rows in place, so that delegates stay.
    void onlyAChangeResets_data()
    {
        QTest::addColumn<QList<Option>>("next");
        QTest::addColumn<bool>("resets");
        QTest::addColumn<QList<int>>("changedRows");
        QTest::newRow("same") << microphones() << false << QList<int>{};
        QList<Option> renamed = microphones();
        renamed[2].label = QStringLiteral("USB microphone");
        QTest::newRow("a label") << renamed << false << QList<int>{2};
        QList<Option> checked = microphones();
        checked[0].selected = true;
        checked[3].selected = true;
        QTest::newRow("two checked") << checked << false << QList<int>{0, 3};
        QList<Option> moved = microphones();
        moved.swapItemsAt(2, 3);
        QTest::newRow("the order") << moved << true << QList<int>{};
        QList<Option> noLine = microphones();
        noLine[1] = {QString(), QStringLiteral("Other")}; // a separator's value is "" as well
        QTest::newRow("a separator becomes an entry") << noLine << true << QList<int>{};
        QList<Option> more = microphones();
        more.append({QStringLiteral("hdmi"), QStringLiteral("Monitor")});
        QTest::newRow("one more") << more << true << QList<int>{};
        QTest::newRow("none left") << QList<Option>{} << true << QList<int>{};
    }
    void onlyAChangeResets()
    {
        QFETCH(QList<Option>, next);
        QFETCH(bool, resets);
        QFETCH(QList<int>, changedRows);
        OptionListModel model;
        model.setOptions(microphones());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy rowChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy changed(&model, &OptionListModel::changed);
        model.setOptions(next);
        QCOMPARE(reset.count(), resets ? 1 : 0);
        QList<int> rows;
        for (const QList<QVariant> &args : rowChanged) {
            const auto from = args.at(0).toModelIndex(), to = args.at(1).toModelIndex();
            for (int row = from.row(); row <= to.row(); ++row)
                rows << row;
        }
        QCOMPARE(rows, changedRows);
        QCOMPARE(changed.count(), next == microphones() ? 0 : 1);
        QCOMPARE(model.options(), next);
        QCOMPARE(model.count(), next.size());
        const int selected = model.roleNames().key("selected", -1);
        for (int row = 0; row < model.count(); ++row)
            QCOMPARE(model.index(row).data(selected).toBool(), next.at(row).selected);
        // The picker's rows follow too.
        QCOMPARE(column(model.choices(), "label").size(), model.choiceValues().size());
    }
};

QTEST_GUILESS_MAIN(OptionListModelTest)
#include "OptionListModelTest.moc"
