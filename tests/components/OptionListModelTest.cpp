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
    }

    // The same options again leave the rows alone, so that an open picker stays as it is.
    void onlyAChangeResets_data()
    {
        QTest::addColumn<QList<Option>>("next");
        QTest::addColumn<bool>("resets");
        QTest::newRow("same") << microphones() << false;
        QList<Option> renamed = microphones();
        renamed[2].label = QStringLiteral("USB microphone");
        QTest::newRow("a label") << renamed << true;
        QList<Option> moved = microphones();
        moved.swapItemsAt(2, 3);
        QTest::newRow("the order") << moved << true;
        QList<Option> noLine = microphones();
        noLine.removeAt(1);
        QTest::newRow("a separator") << noLine << true;
        QTest::newRow("none left") << QList<Option>{} << true;
    }
    void onlyAChangeResets()
    {
        QFETCH(QList<Option>, next);
        QFETCH(bool, resets);
        OptionListModel model;
        model.setOptions(microphones());
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &OptionListModel::changed);
        model.setOptions(next);
        QCOMPARE(reset.count(), resets ? 1 : 0);
        QCOMPARE(changed.count(), resets ? 1 : 0);
        QCOMPARE(model.options(), next);
        QCOMPARE(model.count(), next.size());
    }
};

QTEST_GUILESS_MAIN(OptionListModelTest)
#include "OptionListModelTest.moc"
