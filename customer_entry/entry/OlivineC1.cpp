/*
 * Loads a tab-separated postal file into memory at construction and answers address queries from
 * that list. GetAddressName searches by code, while AddressDsp lets the clerk choose in a modal
 * dialog; both leave the address they found in m_found, which the accessors read. The dialog
 * receives one row for each entry in the same order, so the index it gives back points straight
 * into m_entries. A code search that finds nothing empties m_found, but a dialog closed without a
 * choice leaves it alone.
 */
#include "OlivineC1.h"

#include "CentredDialog.h"
#include "Settings.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace CustEntryLib {

namespace {

// A postal code without its separator; full-width digits read as digits.
QString codeDigits(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'-' || c == u'－' || c == u' ')
            continue;
        // １２３－４５６７ becomes 1234567. Characters that are not digits pass through, so that allDigits
        // can tell an address from a code.
        out += c.isDigit() ? QChar(u'0' + c.digitValue()) : c;
    }
    return out;
}

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text is not a code, so a blank search line does not count as a search by code.
    return !s.isEmpty();
}

// The address choice: a search line over the list of addresses. Typing
// narrows the list to the addresses whose postal code, or whose address,
// begins with what was typed; Up and Down move in the list, Enter takes
// the row shown current, Escape closes without a choice. It stands
// centred over the window the clerk works in.
class AddressChoice : public Platform::CentredDialog<QDialog> {
public:
    AddressChoice(const QList<QStringList>& rows, const QString& typed, QWidget* parent)
        : CentredDialog(parent), m_rows(rows)
    {
        setObjectName(QStringLiteral("OlivineF1"));
        setWindowTitle(QStringLiteral("住所選択"));
        auto* col = new QVBoxLayout(this);
        auto* caption = new QLabel(QStringLiteral("郵便番号または住所の先頭"), this);
        m_find = new QLineEdit(this);
        m_find->setObjectName(QStringLiteral("txtFind"));
        caption->setBuddy(m_find);
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("lstAddress"));
        col->addWidget(caption);
        col->addWidget(m_find);
        col->addWidget(m_list);
        resize(640, 420);
        m_find->installEventFilter(this);
        m_list->installEventFilter(this);
        // Set before textChanged is connected, so the list is filled once, by the call below.
        m_find->setText(typed);
        connect(m_find, &QLineEdit::textChanged, this, [this] { fill(); });
        connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { take(); });
        fill();
        m_find->setFocus();
    }
    // The index into the rows of the address taken, or -1.
    int chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Handled here for both widgets, so Enter takes the current row whether the focus is
            // in the search line or in the list.
            take();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (watched == m_find) {
                // The list gets a copy of the key while the focus stays in the search line. The
                // copy passes this filter again with the list as the watched object, and the false
                // below lets the list act on it.
                QKeyEvent copy(k->type(), k->key(), k->modifiers());
                QApplication::sendEvent(m_list, &copy);
                return true;
            }
            return false;
        default:
            return QDialog::eventFilter(watched, event);
        }
    }

private:
    // A long list is cut: the clerk narrows it by typing.
    static constexpr int kShown = 500;

    void fill()
    {
        m_list->clear();
        m_shown.clear();
        const QString typed = m_find->text().trimmed();
        const QString digits = codeDigits(typed);
        const bool byCode = allDigits(digits);
        // Typing 150-0 gives the digits 1500 and keeps the codes that begin with them; typing 東京
        // is no code and is compared with the start of the address. Blank text keeps every row.
        // The loop stops at the limit of matches, not of rows read.
        for (int i = 0; i < m_rows.size() && m_shown.size() < kShown; ++i) {
            const QStringList& r = m_rows[i];  // digits, code as written, address
            if (!typed.isEmpty() && !(byCode ? r[0].startsWith(digits) : r[2].startsWith(typed)))
                continue;
            m_list->addItem(shownCode(r[1]) + QStringLiteral("  ") + r[2]);
            m_shown << i;
        }
        // With the first match current, Enter takes it without a move into the list.
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    static QString shownCode(const QString& code)
    {
        // 1000001 is shown as 100-0001; a code already written with its separator is shown as it
        // stands.
        return allDigits(code) && code.size() == 7 ? code.left(3) + u'-' + code.mid(3) : code;
    }
    void take()
    {
        const int row = m_list->currentRow();
        // An empty list has the current row -1, so Enter then does nothing and the dialog stays
        // open.
        if (row < 0 || row >= m_shown.size())
            return;
        m_chosen = m_shown[row];
        accept();
    }

    // A reference, not a copy: the caller's list must outlive the dialog, as the local one in
    // AddressDsp does.
    const QList<QStringList>& m_rows;
    QLineEdit* m_find;
    QListWidget* m_list;
    // For each list row, its index in m_rows; the two differ as soon as the filter skips an
    // address.
    QList<int> m_shown;
    int m_chosen = -1;
};

} // namespace

OlivineC1::OlivineC1() { read(Platform::Settings::Common(QStringLiteral("ZipData"))); }

OlivineC1::OlivineC1(const QString& path) { read(path); }

void OlivineC1::read(const QString& path)
{
    QFile f(path);
    // An empty path counts as unreadable too; the entries then stay empty and searches find
    // nothing.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_fail = true;
        return;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Code, area and the first address part are the least a line must have; shorter lines are
        // passed over.
        if (cells.size() < 3)
            continue;
        Entry e;
        e.zip = cells.at(0).trimmed();
        e.digits = codeDigits(e.zip);
        e.area = cells.at(1).trimmed();
        // A line of four fields fills the first two parts and leaves the third empty.
        for (int i = 0; i < 3; ++i)
            e.parts[i] = i + 2 < cells.size() ? cells.at(i + 2).trimmed() : QString();
        m_entries.append(e);
    }
}

QString OlivineC1::Address(int part) const
{
    // Parts are numbered from 1 for callers; any other number gives an empty text.
    return part >= 1 && part <= 3 ? m_found.parts[part - 1] : QString();
}

QString OlivineC1::GetAddressName(const QString& zip, int)
{
    // Emptied before the length test, so a code of the wrong length also clears the previous
    // address.
    m_found = Entry{};
    const QString digits = QString(zip).remove(QLatin1Char('-')).trimmed();
    if (digits.size() != 7 && digits.size() != 3)
        return {};
    for (const Entry& e : std::as_const(m_entries)) {
        // Seven digits must match whole. Three digits such as 100 take the first entry in file
        // order that begins with them, which then stands for the whole group.
        if (digits.size() == 7 ? e.digits == digits : e.digits.startsWith(digits)) {
            m_found = e;
            return e.parts[0] + e.parts[1] + e.parts[2];
        }
    }
    return {};
}

bool OlivineC1::AddressDsp(const QString& typed)
{
    if (m_fail)
        return false;
    QList<QStringList> rows;
    rows.reserve(m_entries.size());
    for (const Entry& e : std::as_const(m_entries))
        rows.append({e.digits, e.zip, e.parts[0] + e.parts[1] + e.parts[2]});
    // Over the window the clerk works in, which has the keys again after.
    QWidget* owner = QApplication::focusWidget() ? QApplication::focusWidget()->window() : QApplication::activeWindow();
    AddressChoice choice(rows, typed, owner);
    const int answer = choice.exec();
    if (owner)
        owner->activateWindow();
    // Leaving here does not touch m_found, so the address found before stays current.
    if (answer != QDialog::Accepted || choice.chosen() < 0)
        return false;
    m_found = m_entries[choice.chosen()];
    return true;
}

} // namespace CustEntryLib
