#include "retrieval/RetrievalModel.h"

#include "core/LanguageNames.h"
#include "core/Logging.h"
#include "core/TimeFormat.h"
#include "notes/SearchText.h"

#include <QSet>

#include <algorithm>
#include <numeric>

// Notes the observers of the selection (row, note) once, after a compound change.
class RetrievalModel::SelectionWatch
{
public:
    // Create it before the first change: it copies the row and note as they are now, and the
    // destructor compares them with the state at the end of the scope.
    explicit SelectionWatch(RetrievalModel *m) : m_model(m), m_row(m->selectedRow()), m_note(m->selectedNote()) {}
    ~SelectionWatch()
    {
        if (m_model->selectedRow() != m_row)
            Q_EMIT m_model->selectedRowChanged();
        // Compares whole notes, so an edited title or text is announced even when the same id
        // stays selected in the same row.
        if (m_model->selectedNote() != m_note)
            Q_EMIT m_model->selectedNoteChanged();
    }
    SelectionWatch(const SelectionWatch &) = delete;
    SelectionWatch &operator=(const SelectionWatch &) = delete;

private:
    RetrievalModel *m_model;
    int m_row;
    std::optional<RetrievalNote> m_note;
};

RetrievalModel::RetrievalModel(RetrievalNoteSource *source, QObject *parent)
    : QAbstractListModel(parent), m_source(source), m_now([] { return QDateTime::currentDateTime(); })
{
    // The context (this) disconnects the subscription when the model goes away.
    if (source) {
        // Saves made while the panel is hidden cause no work here, since prepareForOpen reloads
        // anyway.
        connect(source, &RetrievalNoteSource::didSave, this, [this] {
            if (m_isVisible)
                reload();
        });
    }
}

int RetrievalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RetrievalModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RetrievalNote &n = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return n.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case TitleRole:
        return n.title;
    case DisplayTextRole:
        return n.displayText();
    case CreatedAtRole:
        return n.createdAt;
    case RelativeTimeRole:
        // Computed at every read and not stored, so views learn that time has passed only through
        // refreshRelativeTimes.
        return TimeFormat::relative(n.createdAt, m_now());
    case LanguageCodeRole:
        return n.languageCode;
    case IsSelectedRole:
        return m_selectedID && *m_selectedID == n.id;
    case AudioDurationRole:
        return n.audioDuration;
    default:
        return {};
    }
}

QHash<int, QByteArray> RetrievalModel::roleNames() const
{
    return {
        {IdRole, "noteId"},
        {TitleRole, "title"},
        {DisplayTextRole, "displayText"},
        {CreatedAtRole, "createdAt"},
        {RelativeTimeRole, "relativeTime"},
        {LanguageCodeRole, "languageCode"},
        {IsSelectedRole, "isSelected"},
        {AudioDurationRole, "audioDuration"},
    };
}

int RetrievalModel::rowOf(const std::optional<QUuid> &id) const
{
    return id ? m_rowOf.value(*id, -1) : -1;
}

// Must run after every change to m_rows and before the matching end call, because slots run by
// that call may already ask for the selected row.
void RetrievalModel::reindexRows()
{
    m_rowOf.clear();
    m_rowOf.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows.at(i).id, i);
}

std::optional<RetrievalNote> RetrievalModel::selectedNote() const
{
    if (m_rows.isEmpty())
        return std::nullopt;
    // An id that is unset or not among the rows falls back to the first row, so a list with rows
    // has a selected note even before the id is repaired. selectedRow follows the same rule and
    // the two must agree.
    const int row = rowOf(m_selectedID);
    return m_rows.at(row >= 0 ? row : 0);
}

int RetrievalModel::selectedRow() const
{
    if (m_rows.isEmpty())
        return -1;
    const int row = rowOf(m_selectedID);
    return row >= 0 ? row : 0;
}

QVariantMap RetrievalModel::selectedNoteMap() const
{
    const auto n = selectedNote();
    if (!n)
        return {};
    // displayText is the full text and previewText the shortened one: 25000 characters become the
    // first 20000 plus an ellipsis, while exactly 20000 stay as they are.
    return {
        {QStringLiteral("noteId"), n->id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("title"), n->title},
        {QStringLiteral("displayText"), n->displayText()},
        {QStringLiteral("details"), detailsLine(*n)},
        // Laying out megabytes of text would stall the panel; the copy still takes it all.
        {QStringLiteral("previewText"), n->displayText().size() > previewLimit
                                            ? n->displayText().left(previewLimit) + QStringLiteral("…")
                                            : n->displayText()},
        {QStringLiteral("languageCode"), n->languageCode},
    };
}

// A row outside the list gives an empty map, so a view holding an outdated row number gets no note
// instead of failing.
QVariantMap RetrievalModel::noteAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const RetrievalNote &n = m_rows.at(row);
    return {
        {QStringLiteral("noteId"), n.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("title"), n.title},
        {QStringLiteral("displayText"), n.displayText()},
    };
}

QString RetrievalModel::detailsLine(const RetrievalNote &note)
{
    QString line = TimeFormat::minutesSeconds(note.audioDuration);
    if (!note.languageCode.isEmpty() && LanguageNames::hasName(note.languageCode))
        line += QStringLiteral(" · ") + LanguageNames::name(note.languageCode);
    return line;
}

void RetrievalModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Lives until after selectFirst, so observers hear of the selection once the new rows and the
    // new id agree.
    SelectionWatch watch(this);
    m_query = query;
    recomputeRows(true);
    Q_EMIT queryChanged();
    selectFirst();
}

void RetrievalModel::setSelectedID(std::optional<QUuid> id)
{
    if (id == m_selectedID)
        return;
    SelectionWatch watch(this);
    const int oldRow = rowOf(m_selectedID);
    // Set before the signals go out, since views answer dataChanged by reading IsSelectedRole
    // again. Either row can be -1, when nothing was selected or the note is filtered out, and is
    // then skipped.
    m_selectedID = id;
    const int newRow = rowOf(m_selectedID);
    for (int row : {oldRow, newRow}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
    Q_EMIT selectedIDChanged();
}

void RetrievalModel::selectFirst()
{
    setSelectedID(m_rows.isEmpty() ? std::nullopt : std::optional<QUuid>(m_rows.first().id));
}

void RetrievalModel::selectRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        setSelectedID(m_rows.at(row).id);
}

// Brings the rows in line with notes and query, with the fewest row signals: removals and
// insertions in runs, then changes of rows that kept their place. Both lists follow the
// order of notes, so the rows that stay keep their relative order.
void RetrievalModel::recomputeRows(bool reset)
{
    const QStringList folded = SearchText::tokens(m_query);
    // Every old token inside some new token: the new matches are among the old ones.
    bool narrows = reset && !m_matchTokens.isEmpty() && !folded.isEmpty();
    // Going from "mem" to "memo" narrows, because text containing "memo" must contain "mem"; going
    // back to "me" does not, and scans all notes. The shortcut needs m_matches to refer to the
    // current m_notes, which is why a reload, with reset false, never takes it.
    for (const QString &old : std::as_const(m_matchTokens)) {
        if (!narrows)
            break;
        narrows = std::any_of(folded.cbegin(), folded.cend(), [&](const QString &t) { return t.contains(old); });
    }
    QList<int> matches;
    if (folded.isEmpty()) {
        // Without search words every note matches, so the positions are simply 0, 1, 2 and so on.
        matches.resize(m_notes.size());
        std::iota(matches.begin(), matches.end(), 0);
    } else if (narrows) {
        for (int i : std::as_const(m_matches)) {
            if (SearchText::containsAll(m_folded.at(i), folded))
                matches.append(i);
        }
    } else {
        for (int i = 0; i < m_notes.size(); ++i) {
            if (SearchText::containsAll(m_folded.at(i), folded))
                matches.append(i);
        }
    }
    QList<RetrievalNote> next;
    next.reserve(matches.size());
    for (int i : std::as_const(matches))
        next.append(m_notes.at(i));
    // Saved in both modes, so the next query can build on the result of a reload too.
    m_matches = std::move(matches);
    m_matchTokens = folded;

    if (reset) {
        beginResetModel();
        m_rows = std::move(next);
        reindexRows();
        endResetModel();
        return;
    }

    QSet<QUuid> nextIds;
    nextIds.reserve(next.size());
    for (const auto &n : next)
        nextIds.insert(n.id);

    // Runs from the end so that a removal does not shift the rows still to be checked. With rows A
    // B C D E and new rows A D F, E goes first as 4..4, then B and C together as 1..2, leaving A
    // D.
    for (int i = int(m_rows.size()) - 1; i >= 0;) {
        if (nextIds.contains(m_rows.at(i).id)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !nextIds.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, first, i);
        m_rows.remove(first, i - first + 1);
        reindexRows();
        endRemoveRows();
        i = first - 1;
    }

    QSet<QUuid> kept;
    kept.reserve(m_rows.size());
    for (const auto &n : m_rows)
        kept.insert(n.id);
    // At each turn the rows before i already equal those of next, so a missing note can be
    // inserted at its final position. After A D, the new F goes in at 2..2.
    for (int i = 0; i < next.size();) {
        if (kept.contains(next.at(i).id)) {
            if (m_rows.at(i).id != next.at(i).id) {
                // The order itself changed (a creation time was edited): start over.
                beginResetModel();
                m_rows = next;
                reindexRows();
                endResetModel();
                return;
            }
            // Same id in the same place but some field differs: the row is replaced and announced
            // without moving.
            if (m_rows.at(i) != next.at(i)) {
                m_rows[i] = next.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < next.size() && !kept.contains(next.at(last + 1).id))
            ++last;
        beginInsertRows({}, i, last);
        for (int k = i; k <= last; ++k)
            m_rows.insert(k, next.at(k));
        reindexRows();
        endInsertRows();
        i = last + 1;
    }
}

// Keeps a selection whose note is still listed, wherever it moved, and otherwise takes the first
// row, or none when the list is empty.
void RetrievalModel::repairSelection()
{
    if (rowOf(m_selectedID) >= 0)
        return;
    selectFirst();
}

void RetrievalModel::reload()
{
    SelectionWatch watch(this);
    if (m_source) {
        auto fetched = m_source->pendingNotes();
        if (!fetched) {
            qCWarning(lcPanel).noquote() << QStringLiteral("Lecture des notes impossible : %1").arg(fetched.error());
        } else {
            if (fetched.value() != m_notes) {
                m_notes = std::move(fetched).value();
                m_folded.clear();
                m_folded.reserve(m_notes.size());
                for (const auto &n : m_notes)
                    m_folded.append(SearchText::fold(SearchText::noteText(n.title, n.displayText())));
                recomputeRows(false);
                Q_EMIT notesChanged();
            }
            auto count = m_source->processingCount();
            if (!count) {
                qCWarning(lcPanel).noquote() << QStringLiteral("Lecture des notes impossible : %1").arg(count.error());
            } else if (count.value() != m_processingCount) {
                m_processingCount = int(count.value());
                Q_EMIT processingCountChanged();
            }
        }
    }
    repairSelection();
}

void RetrievalModel::prepareForOpen()
{
    SelectionWatch watch(this);
    m_isVisible = true;
    // Clearing the query first lets the reload work on the unfiltered list. setQuery returns early
    // when the query is already empty, so the selectFirst below is still needed to drop the
    // selection of the last opening.
    setQuery(QString());
    reload();
    selectFirst();
    ++m_openCount;
    Q_EMIT openCountChanged();
}

void RetrievalModel::moveSelection(int delta)
{
    if (m_rows.isEmpty())
        return;
    const int found = rowOf(m_selectedID);
    const int i = found >= 0 ? found : 0;
    // Stops at both ends without wrapping: in 3 rows, moving by 1 from row 2 stays at row 2.
    const int j = std::clamp(i + delta, 0, int(m_rows.size()) - 1);
    setSelectedID(m_rows.at(j).id);
}

void RetrievalModel::deleteNote(const RetrievalNote &note)
{
    SelectionWatch watch(this);
    const int found = rowOf(note.id);
    // Taken before the deletion, as reloading changes the positions. The same position then
    // selects the note that followed the deleted one, or the new last row: deleting row 2 of 3
    // selects min(2, 1) = 1.
    const int i = found >= 0 ? found : 0;
    if (m_source) {
        if (auto error = m_source->deleteNote(note.id))
            qCWarning(lcPanel).noquote() << QStringLiteral("Enregistrement impossible : %1").arg(*error);
    }
    // Also runs after a failed deletion, so the rows show what the source reports and not what was
    // asked for.
    reload();
    if (m_rows.isEmpty())
        setSelectedID(std::nullopt);
    else
        setSelectedID(m_rows.at(std::min(i, int(m_rows.size()) - 1)).id);
}

std::chrono::milliseconds RetrievalModel::untilRelativeTimesChange() const
{
    return TimeFormat::untilRelativeChange(m_rows, m_now());
}

void RetrievalModel::refreshRelativeTimes()
{
    // Naming the role tells views that the other values of the rows still hold.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {RelativeTimeRole});
}
