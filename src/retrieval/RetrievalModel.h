#pragma once

#include "retrieval/RetrievalNote.h"
#include "retrieval/RetrievalNoteSource.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

// The state behind the retrieval panel: the waiting notes, the search text, the filtered list
// (this model's rows) and the selection. Main thread only; knows nothing of windows or keys.
class RetrievalModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY notesChanged FINAL)
    Q_PROPERTY(int processingCount READ processingCount NOTIFY processingCountChanged FINAL)
    Q_PROPERTY(qint64 openCount READ openCount NOTIFY openCountChanged FINAL)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged FINAL)
    Q_PROPERTY(QVariantMap selectedNote READ selectedNoteMap NOTIFY selectedNoteChanged FINAL)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DisplayTextRole,
        CreatedAtRole,
        RelativeTimeRole,
        LanguageCodeRole,
        IsSelectedRole,
        AudioDurationRole,
    };
    Q_ENUM(Role)

    // The preview shows at most this many characters of a note.
    static constexpr int previewLimit = 20000;

    explicit RetrievalModel(RetrievalNoteSource *source, QObject *parent = nullptr);

    // QAbstractListModel: the rows are filteredNotes.
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RetrievalNote> &notes() const { return m_notes; }
    QList<RetrievalNote> filteredNotes() const { return m_rows; }
    std::optional<RetrievalNote> selectedNote() const;
    int pendingCount() const { return int(m_notes.size()); }
    int processingCount() const { return m_processingCount; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<QUuid> id);
    qint64 openCount() const { return m_openCount; }
    bool isVisible() const { return m_isVisible; }
    void setVisible(bool visible) { m_isVisible = visible; }

    void reload();
    void prepareForOpen();
    void moveSelection(int delta);
    void deleteNote(const RetrievalNote &note);

    // For the view: a click selects a row; the row index of the selection (-1 when none).
    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE QVariantMap noteAt(int row) const;
    int selectedRow() const;
    QVariantMap selectedNoteMap() const;

    // Re-renders the relative times (called while open, each time one of them changes).
    void refreshRelativeTimes();
    // How long until one of the rows' relative times reads differently (at most a minute).
    std::chrono::milliseconds untilRelativeTimesChange() const;
    // The clock behind relative times; tests pin it.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The details line of the preview: m:ss, then the language's name when the locale has one.
    static QString detailsLine(const RetrievalNote &note);

Q_SIGNALS:
    void queryChanged();
    void notesChanged();
    void processingCountChanged();
    void openCountChanged();
    void selectedIDChanged();
    void selectedNoteChanged();
    void selectedRowChanged();

private:
    class SelectionWatch;
    // Query changes reset the rows (the selection jumps to the first match anyway); reloads
    // move only the rows that changed, so the list keeps its scroll position.
    void recomputeRows(bool reset);
    void reindexRows();
    int rowOf(const std::optional<QUuid> &id) const;
    void repairSelection();
    void selectFirst();

    QPointer<RetrievalNoteSource> m_source;
    QList<RetrievalNote> m_notes;
    QList<QString> m_folded; // search text of m_notes[i], folded once per reload
    QList<RetrievalNote> m_rows;
    QHash<QUuid, int> m_rowOf; // id → position in m_rows
    // The positions in m_notes of the rows and the folded tokens that chose them: a query that
    // only narrows the last one (more letters typed) scans the last matches, not every note.
    QList<int> m_matches;
    QStringList m_matchTokens;
    int m_processingCount = 0;
    QString m_query;
    std::optional<QUuid> m_selectedID;
    qint64 m_openCount = 0;
    bool m_isVisible = false;
    std::function<QDateTime()> m_now;
};
