/*
 * Holds one option group while it is being edited and shows its options as list rows. load()
 * copies the group into editable fields, the setters change only those, and commit() checks them
 * and writes them back into m_group. Prices and limits of options stay as typed text until then,
 * so half-written input is not rejected. viewLines() and viewWithImages() read m_group itself and
 * therefore show the loaded or last committed options, not the typing in progress.
 */
#include "option_group_editor.h"

#include "kit/money.h"
#include "kit/money_entry.h"
#include "kit/reorder.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

OptionGroupEditor::OptionGroupEditor(QObject *parent) : QAbstractListModel(parent) {}

int OptionGroupEditor::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> OptionGroupEditor::roleNames() const
{
    return {{NameRole, "name"},   {NameErrorRole, "nameError"}, {PriceRole, "price"},
            {MaxRole, "maximum"}, {ImageRole, "image"},         {HasImageRole, "hasImage"}};
}

QVariant OptionGroupEditor::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row &row = m_rows.at(index.row());
    // A picture just picked comes first, then the stored one unless it is marked for removal.
    // HasImageRole uses the same result, so the two roles always agree.
    QString image = row.pendingPreview;
    if (image.isEmpty() && !row.option.removeImage && row.option.imageUrl) {
        image = *row.option.imageUrl;
    }
    switch (role) {
    case NameRole:
        return row.name;
    case NameErrorRole:
        return row.nameError;
    case PriceRole:
        return row.price;
    case MaxRole:
        return row.max;
    case ImageRole:
        return image;
    case HasImageRole:
        return !image.isEmpty();
    default:
        return {};
    }
}

// Replaces whatever was being edited, without saving it. With nullopt the rows are emptied, while
// the name and limits keep their last values, as there is no group to read them from.
void OptionGroupEditor::load(std::optional<CatalogOptionGroup> group)
{
    beginResetModel();
    m_group = std::move(group);
    m_rows.clear();
    if (m_group) {
        for (const CatalogOption &option : m_group->options) {
            Row row;
            // The whole option is kept beside the editable texts, so that commit() can hand back
            // the fields the rows do not edit, such as its status.
            row.option = option;
            row.name = option.name;
            // Zero is shown as an empty field, and so is a maximum below 1: a price of 0 with a
            // maximum of 3 gives "" and "3".
            row.price = option.priceCents == 0 ? QString() : MoneyEntry::text(option.priceCents);
            row.max = option.maxPermitted < 1 ? QString() : QString::number(option.maxPermitted);
            m_rows.append(row);
        }
        m_name = m_group->name;
        m_required = m_group->minPermitted > 0;
        m_min = int(m_group->minPermitted);
        m_max = int(m_group->maxPermitted);
    }
    m_nameError.clear();
    // runSaveGroup() in CatalogUi compares this number before and after its request to see whether
    // the editor still holds the same group, so every load must raise it, closing included.
    ++m_revision;
    endResetModel();
    // Both signals come after the reset has ended, so that listeners find the new rows and fields
    // in place.
    Q_EMIT groupChanged();
    Q_EMIT stateChanged();
}

QString OptionGroupEditor::title() const
{
    return saved() ? QStringLiteral("Editar grupo") : QStringLiteral("Novo grupo de complementos");
}

QString OptionGroupEditor::usedInNotice() const
{
    // One product or none needs no warning, as the change reaches nothing else. Past this check
    // usedIn holds a value of at least 2, so it can be dereferenced below.
    if (!saved() || m_group->usedIn.value_or(0) <= 1) {
        return {};
    }
    return QStringLiteral("Este grupo é usado em %1 produtos. O que você mudar aqui vale para todos eles.")
        .arg(*m_group->usedIn);
}

void OptionGroupEditor::setName(const QString &name)
{
    // Setting the same text again emits nothing, which also stops a two-way binding from looping.
    if (m_name != name) {
        m_name = name;
        // The error goes as soon as the name has a visible character; a new error appears only in
        // commit().
        if (!m_nameError.isEmpty() && !name.trimmed().isEmpty()) {
            m_nameError.clear();
        }
        Q_EMIT stateChanged();
    }
}

void OptionGroupEditor::setRequired(bool on)
{
    // The switch and the minimum are kept in step: on raises a minimum of 0 to 1 and leaves 3
    // alone, off sets it to 0.
    m_required = on;
    if (on && m_min < 1) {
        m_min = 1;
    }
    if (!on) {
        m_min = 0;
    }
    Q_EMIT stateChanged();
}

QString OptionGroupEditor::maximumText() const
{
    // A maximum of 0 means no limit.
    return m_max == 0 ? QStringLiteral("Sem limite") : QString::number(m_max);
}

void OptionGroupEditor::stepMinimum(int delta)
{
    // The same conditions that enable the buttons guard the step, so a call from elsewhere cannot
    // pass the limits either.
    if ((delta < 0 && !minDownEnabled()) || (delta > 0 && !minUpEnabled())) {
        return;
    }
    // Only the sign of delta counts: 5 raises the minimum by one.
    m_min += delta > 0 ? 1 : -1;
    Q_EMIT stateChanged();
}

void OptionGroupEditor::stepMaximum(int delta)
{
    if ((delta < 0 && !maxDownEnabled()) || (delta > 0 && !maxUpEnabled())) {
        return;
    }
    m_max += delta > 0 ? 1 : -1;
    Q_EMIT stateChanged();
}

void OptionGroupEditor::addOption()
{
    // The new row goes to the end, where its index equals the present count. It starts with empty
    // texts and no error until commit() checks it.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(Row());
    endInsertRows();
    Q_EMIT stateChanged();
}

void OptionGroupEditor::removeOption(int row)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    const int left = int(m_rows.size());
    // The maximum follows the number of options down: with three options and a maximum of 3,
    // removing one makes it 2. A maximum of 0 stays unlimited, and removing the last option leaves
    // the maximum unchanged.
    if (m_max > 0 && left > 0 && left < m_max) {
        m_max = left;
    }
    Q_EMIT stateChanged();
}

void OptionGroupEditor::moveOption(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size() || from == to) {
        return;
    }
    // Qt wants the row before which the moved one is placed, counted before the move. Moving 1 to
    // 3 therefore passes 4, while moving 3 to 1 passes 1. Equal positions are refused above
    // because Qt does not accept such a move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows = reorder::moveItem(m_rows, from, to);
    endMoveRows();
}

void OptionGroupEditor::rowChanged(int row)
{
    Q_EMIT dataChanged(index(row), index(row));
}

void OptionGroupEditor::setOptionName(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    m_rows[row].name = text;
    if (!text.trimmed().isEmpty()) {
        m_rows[row].nameError.clear();
    }
}

void OptionGroupEditor::setOptionPrice(int row, const QString &text)
{
    if (row >= 0 && row < m_rows.size()) {
        // Stored as typed; commit() turns it into cents.
        m_rows[row].price = text;
    }
}

void OptionGroupEditor::setOptionMax(int row, const QString &text)
{
    if (row >= 0 && row < m_rows.size()) {
        m_rows[row].max = text;
    }
}

// Reads the file at once, so a later save does not depend on it still being there. A bad row, an
// unreadable file or an empty one returns false and changes nothing.
bool OptionGroupEditor::pickOptionImage(int row, const QUrl &file)
{
    if (row < 0 || row >= m_rows.size()) {
        return false;
    }
    QFile picked(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (!picked.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = picked.readAll();
    if (bytes.isEmpty()) {
        return false;
    }
    Row &target = m_rows[row];
    target.option.pendingImageBytes = bytes;
    target.option.pendingImageName = QFileInfo(picked.fileName()).fileName();
    // Picking a picture takes back an earlier removal, otherwise both requests would go out with
    // the option.
    target.option.removeImage = false;
    // The preview has to be a URL for QML, while QFile keeps a plain path.
    target.pendingPreview = QUrl::fromLocalFile(picked.fileName()).toString();
    rowChanged(row);
    return true;
}

void OptionGroupEditor::removeOptionImage(int row)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    // Drops the picked picture as well as marking the stored one for removal, so neither is shown
    // again. Picking another file undoes the mark.
    Row &target = m_rows[row];
    target.option.pendingImageBytes.reset();
    target.option.pendingImageName.reset();
    target.option.removeImage = true;
    target.pendingPreview.clear();
    rowChanged(row);
}

// Checks every name and, if all are filled in, writes the edited fields into m_group and returns a
// copy. On an error it returns nullopt and leaves m_group as it was, with the messages set for the
// view.
std::optional<CatalogOptionGroup> OptionGroupEditor::commit()
{
    if (!m_group) {
        return std::nullopt;
    }
    bool valid = true;
    m_nameError = m_name.trimmed().isEmpty() ? QStringLiteral("Informe o nome") : QString();
    valid = m_nameError.isEmpty();
    for (int i = 0; i < m_rows.size(); ++i) {
        // The error is set for each row before the results are combined, so all empty names are
        // marked at once, not just the first. Rows that are now in order lose their old message.
        m_rows[i].nameError =
            m_rows.at(i).name.trimmed().isEmpty() ? QStringLiteral("Informe o nome") : QString();
        valid = valid && m_rows.at(i).nameError.isEmpty();
    }
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {NameErrorRole});
    }
    Q_EMIT stateChanged();
    if (!valid) {
        return std::nullopt;
    }
    CatalogOptionGroup &group = *m_group;
    group.name = m_name.trimmed();
    // The switch decides over the number: off always gives 0, and on gives at least 1.
    group.minPermitted = m_required ? std::max(m_min, 1) : 0;
    group.maxPermitted = std::max(m_max, 0);
    group.options.clear();
    for (const Row &row : m_rows) {
        // Starts from the kept option, so a picked picture or a removal mark travels along with
        // the new texts.
        CatalogOption option = row.option;
        option.name = row.name.trimmed();
        // A text that is no price counts as 0.
        option.priceCents = Money::parse(row.price).value_or(0);
        bool ok = false;
        const qint64 max = row.max.trimmed().toLongLong(&ok);
        // An empty or non-numeric limit becomes 0, which load() shows as an empty field again.
        option.maxPermitted = ok ? max : 0;
        group.options.append(option);
    }
    return group;
}

QVariantList OptionGroupEditor::viewLines() const
{
    QVariantList lines;
    if (!m_group) {
        return lines;
    }
    for (const CatalogOption &option : m_group->options) {
        // A paused option shows "Pausado" in place of its price; one that is available and costs
        // nothing shows an empty text on the right.
        const bool unavailable = option.status == CatalogStatusEnum::unavailable;
        QString right;
        if (unavailable) {
            right = QStringLiteral("Pausado");
        } else if (option.priceCents > 0) {
            right = Money::format(option.priceCents);
        }
        lines.append(QVariantMap{{QStringLiteral("name"), option.name},
                                 {QStringLiteral("unavailable"), unavailable},
                                 {QStringLiteral("included"), option.defaultQuantity > 0},
                                 {QStringLiteral("right"), right},
                                 {QStringLiteral("image"), option.imageUrl.value_or(QString())}});
    }
    return lines;
}

bool OptionGroupEditor::viewWithImages() const
{
    if (!m_group) {
        return false;
    }
    // One option with a picture is enough, and an empty URL counts as none. A group without
    // options gives false.
    return std::any_of(m_group->options.begin(), m_group->options.end(), [](const CatalogOption &option) {
        return option.imageUrl && !option.imageUrl->isEmpty();
    });
}
