// The report model and the run: sections and controls, the order of the
// events, the layout into pages and the text dump of the pages.

#include "Report.h"

#include "ComError.h"
#include "ReportRows.h"

#include <QTextStream>
#include <QWidget>

#include <cmath>
#include <limits>

namespace Platform::Reports {

// Supplies the kind names that Dump prints; a value outside the enumeration falls past the switch
// and gives an empty string.
QString KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return QStringLiteral("label");
    case ControlKind::Field: return QStringLiteral("field");
    case ControlKind::Line: return QStringLiteral("line");
    case ControlKind::Shape: return QStringLiteral("shape");
    case ControlKind::Mask: return QStringLiteral("mask");
    case ControlKind::Picture: return QStringLiteral("picture");
    case ControlKind::Barcode: return QStringLiteral("barcode");
    case ControlKind::SubReport: return QStringLiteral("subreport");
    case ControlKind::Data: return QStringLiteral("data");
    }
    return {};
}

// A negative width or height means "keep the present size", so a control can be moved without
// knowing its size.
void Control::Move(double left, double top, double width, double height)
{
    Left = left;
    Top = top;
    if (width >= 0) Width = width;
    if (height >= 0) Height = height;
}

Control& Section::Add(ControlKind kind, const QString& name, double left, double top, double width, double height)
{
    auto c = std::make_unique<Control>(kind, name);
    c->Move(left, top, width, height);
    if (kind == ControlKind::Mask) {
        c->BackColor = Qt::white;
        c->LineColor = Qt::white;
    }
    m_controls.push_back(std::move(c));
    // The controls are held by pointer, so this reference stays good when later additions make the
    // list grow.
    return *m_controls.back();
}

Control& Section::AddLabel(const QString& name, const QString& caption, double left, double top, double width,
                           double height, int align)
{
    Control& c = Add(ControlKind::Label, name, left, top, width, height);
    c.Text = caption;
    c.Alignment = align;
    return c;
}

Control& Section::AddField(const QString& name, double left, double top, double width, double height, int align)
{
    Control& c = Add(ControlKind::Field, name, left, top, width, height);
    c.Alignment = align;
    return c;
}

Control& Section::AddLine(const QString& name, double x1, double y1, double x2, double y2)
{
    return Add(ControlKind::Line, name, x1, y1, x2 - x1, y2 - y1);
}

// A data control prints nothing: it is hidden here, and PlaceSection skips its kind even if it is
// made visible. It serves as a name that setDataSource can check.
Control& Section::AddDataControl(const QString& name, double left, double top, double width, double height)
{
    Control& c = Add(ControlKind::Data, name, left, top, width, height);
    c.Visible = false;
    return c;
}

// Ignores case and returns the first match in the order of adding, or null.
Control* Section::Find(const QString& name) const
{
    for (const auto& c : m_controls)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

Control& Section::operator[](const QString& name) const
{
    if (Control* c = Find(name)) return *c;
    throw ComError(9, QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(name), m_name);
}

// The index is clamped to 0..Count, so one past the end appends and a negative one inserts at the
// front.
void Pages::Insert(int index, const Page& page)
{
    m_pages.insert(qBound(0, index, Count()), page);
}

// Only size 9 sets the measures; another size keeps the width and height already stored.
void PrinterSetup::setPaperSize(int size)
{
    PaperSize = size;
    if (size == 9) {  // A4
        PaperWidth = 11906;
        PaperHeight = 16838;
    }
}

QSizeF PrinterSetup::OrientedSize() const
{
    // Sorting the two sides first makes the result depend on Orientation alone, even if the stored
    // sides are swapped. A4 with Orientation 2 gives 16838 x 11906.
    const double w = std::min(PaperWidth, PaperHeight), h = std::max(PaperWidth, PaperHeight);
    if (PaperSize == 256) {
        // User-defined paper keeps its width and height; landscape turns it.
        return Orientation == 2 ? QSizeF(PaperHeight, PaperWidth) : QSizeF(PaperWidth, PaperHeight);
    }
    return Orientation == 2 ? QSizeF(h, w) : QSizeF(w, h);
}

Report::Report()
    : m_reportHeader(std::make_unique<Section>(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 0)),
      m_pageHeader(std::make_unique<Section>(SectionKind::PageHeader, QStringLiteral("PageHeader"), 0)),
      m_detail(std::make_unique<Section>(SectionKind::Detail, QStringLiteral("Detail"), 0)),
      m_pageFooter(std::make_unique<Section>(SectionKind::PageFooter, QStringLiteral("PageFooter"), 0)),
      m_reportFooter(std::make_unique<Section>(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0))
{
}

Report::~Report() = default;

// Header and footer are appended together and share one index, which GroupFooter and RunBody rely
// on. The order of the calls is the nesting: the first group added is the outermost.
Section& Report::AddGroup(const QString& headerName, const QString& footerName, const QString& field,
                          double headerHeight, double footerHeight)
{
    m_groupHeaders.push_back(std::make_unique<Section>(SectionKind::GroupHeader, headerName, headerHeight));
    m_groupHeaders.back()->GroupField = field;
    m_groupFooters.push_back(std::make_unique<Section>(SectionKind::GroupFooter, footerName, footerHeight));
    return *m_groupHeaders.back();
}

// Looks the footer up by the name of its header, and with case significant, unlike Find.
Section& Report::GroupFooter(const QString& headerName)
{
    for (size_t i = 0; i < m_groupHeaders.size(); ++i)
        if (m_groupHeaders[i]->Name() == headerName) return *m_groupFooters[i];
    throw ComError(9, QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(headerName), Name);
}

QList<Section*> Report::Sections() const
{
    QList<Section*> all{m_reportHeader.get(), m_pageHeader.get()};
    for (const auto& g : m_groupHeaders) all.append(g.get());
    all.append(m_detail.get());
    // Footers run backwards so that groups nest: with groups A and B the order is header A, header
    // B, detail, footer B, footer A.
    for (auto it = m_groupFooters.rbegin(); it != m_groupFooters.rend(); ++it) all.append(it->get());
    all.append({m_pageFooter.get(), m_reportFooter.get()});
    return all;
}

Control* Report::Find(const QString& name) const
{
    for (Section* s : Sections())
        if (Control* c = s->Find(name)) return c;
    return nullptr;
}

Control& Report::operator[](const QString& name) const
{
    if (Control* c = Find(name)) return *c;
    throw ComError(9, QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(name), Name);
}

void Report::setDataSource(Ado::Connection* connection, const QString& source)
{
    m_dataConnection = connection;
    m_dataSource = source;
}

void Report::setDataSource(const QString& dataControl, Ado::Connection* connection, const QString& source)
{
    // The control is only checked for existence and kind. The source itself belongs to the whole
    // report, so a later call replaces an earlier one, whichever data control it names.
    const Control* c = Find(dataControl);
    if (!c || c->Kind() != ControlKind::Data)
        throw ComError(9, QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(dataControl), Name);
    setDataSource(connection, source);
}

// Sets a flag that the run looks at after ReportStart and after each FetchData. An unload in the
// middle of a row therefore lets that row finish, and the closing footers are still placed.
void Report::Unload()
{
    m_unloaded = true;
    if (m_viewer) m_viewer->close();
}

QString Report::PrintToolCaption()
{
    return QStringLiteral("印刷(&P)...");
}

namespace {

// Copies the control's present text and look into the page, since the same control is refilled for
// the next row. The rectangle becomes the section's origin plus the control's own offset.
PageItem ItemOf(const Control& c, double left, double top)
{
    PageItem it;
    it.Name = c.Name();
    it.Kind = c.Kind();
    it.Rect = QRectF(left + c.Left, top + c.Top, c.Width, c.Height);
    it.Text = c.Text;
    it.Font = c.Font;
    it.ForeColor = c.ForeColor;
    it.BackColor = c.BackColor;
    it.LineColor = c.LineColor;
    it.LineWeight = c.LineWeight;
    it.Alignment = c.Alignment;
    it.WordWrap = c.WordWrap;
    it.Symbology = c.Symbology;
    it.ShowText = c.ShowText;
    it.Picture = c.Picture;
    it.SpecialField = c.SpecialField;
    return it;
}

} // namespace

void PlaceSection(const Section& section, double left, double top, Page& page)
{
    for (const auto& cp : section.Controls()) {
        const Control& c = *cp;
        if (!c.Visible || c.Kind() == ControlKind::Data) continue;
        if (c.Kind() == ControlKind::SubReport) {
            if (!c.SubReport) continue;
            // The subreport runs afresh each time its section is placed, with its events, after
            // the parent section's Format and BeforePrint. Those handlers can therefore still set
            // its data.
            const Page inner = c.SubReport->RunInline(c.Width, c.Height);
            const QRectF box(left + c.Left, top + c.Top, c.Width, c.Height);
            for (PageItem it : inner.Items) {
                // Inline items are laid out from 0,0 and move to the box here. The test below
                // allows one unit of slack: with the box at 500, an item starting at 499 stays and
                // one at 498 goes. An item that starts inside but runs over the edge is kept
                // whole.
                it.Rect.translate(box.topLeft());
                // What does not start inside the rectangle does not print.
                if (!box.adjusted(-1, -1, 1, 1).contains(it.Rect.topLeft())) continue;
                page.Items.append(it);
            }
            continue;
        }
        page.Items.append(ItemOf(c, left, top));
    }
}

// One run's layout: the current page, the place on it, the page numbers.
class Layout {
public:
    // Paper and margins are read once, here. Run creates the layout after ReportStart, so changes
    // made in that event still count, while later ones do not move the margins of this run.
    Layout(Report& r, bool inlineRun, double width, double height)
        : m_r(r), m_inline(inlineRun)
    {
        if (m_inline) {
            m_size = QSizeF(width, height);
            m_left = 0;
            m_top = 0;
            // An inline run has no bottom, so it stays on one page of unlimited length;
            // PlaceSection drops what falls outside the control.
            m_bottom = std::numeric_limits<double>::max();
        } else {
            m_size = r.Printer.OrientedSize();
            m_left = r.LeftMargin;
            m_top = r.TopMargin;
            m_bottom = m_size.height() - r.BottomMargin;
        }
        // Pages kept from earlier runs lie before this index and are left out of the page count.
        m_firstPage = r.m_pages.Count();
    }

    void place(Section& s)
    {
        if (!m_open) startPage();
        // Format comes before the tests below because a handler may change the section's Visible
        // or Height. It runs for hidden sections too, and is not repeated when the section moves
        // to a new page.
        m_r.Format(s);
        if (!s.Visible) return;
        // A group that asks for a new page gets one only if the page already holds a body section;
        // otherwise the first group would leave a page with nothing but its header and footer.
        const bool wantsNewPage = s.Kind() == SectionKind::GroupHeader && s.NewPage && m_placedBody;
        // With m_y at 15000, a section 1000 high and a body bottom of 15500, the section moves to
        // the next page. One taller than a whole page is placed on a fresh page and runs over,
        // since m_placedBody is false there.
        if (!m_inline && (wantsNewPage || (m_y + s.Height > bodyBottom() && m_placedBody))) {
            endPage();
            startPage();
        }
        // Comes after the page break, so BeforePrint sees the number of the page the section lands
        // on.
        m_r.BeforePrint(s);
        PlaceSection(s, m_left, m_y, m_page);
        stampPageNumbers();
        m_y += s.Height;
        m_placedBody = true;
    }

    // Closes the last page, then fills in the page count, which is known only now. With 3 kept
    // pages and 2 new ones the new pages show 2. If no section was placed, no page is open and
    // none is added.
    void finish()
    {
        if (m_open) endPage();
        const int count = m_r.m_pages.Count() - m_firstPage;
        for (int i = m_firstPage; i < m_r.m_pages.Count(); ++i)
            for (PageItem& it : m_r.m_pages[i].Items)
                if (it.SpecialField == Special::PageCount) it.Text = QString::number(count);
    }

    // Takes the page without endPage, so an inline run adds nothing to the report's own pages. The
    // size is set again because no page was started if there was no data.
    Page takeInline()
    {
        Page p = m_page;
        p.Size = m_size;
        return p;
    }

    bool open() const { return m_open; }

private:
    // Reserves room for the page footer. It is worked out at each test, so a footer hidden or
    // resized by a handler counts from the next section on.
    double bodyBottom() const
    {
        const Section& f = m_r.PageFooter();
        return m_bottom - (f.Visible ? f.Height : 0);
    }

    void startPage()
    {
        m_open = true;
        // The page header does not count as body, or an oversized first section would push out an
        // empty page.
        m_placedBody = false;
        m_page = Page{};
        m_page.Size = m_size;
        m_y = m_top;
        // Inline runs stop here: they have neither page number nor page header and footer.
        if (m_inline) return;
        // Raised before the header's Format, so that its handlers work with the new number.
        ++m_r.m_pageNumber;
        Section& h = m_r.PageHeader();
        m_r.Format(h);
        if (h.Visible) {
            m_r.BeforePrint(h);
            PlaceSection(h, m_left, m_y, m_page);
            m_y += h.Height;
        }
    }

    void endPage()
    {
        m_open = false;
        if (!m_inline) {
            Section& f = m_r.PageFooter();
            m_r.Format(f);
            if (f.Visible) {
                m_r.BeforePrint(f);
                // The footer hangs from the bottom margin, not from m_y, so it keeps its place on
                // a page that is not full.
                PlaceSection(f, m_left, m_bottom - f.Height, m_page);
            }
            stampPageNumbers();
            m_r.m_pages.Add(m_page);
        }
    }

    // Goes over the whole page again, so items copied in from a subreport also get the number of
    // the page they are printed on.
    void stampPageNumbers()
    {
        for (PageItem& it : m_page.Items)
            if (it.SpecialField == Special::PageNumber) it.Text = QString::number(m_r.m_pageNumber);
    }

    Report& m_r;
    bool m_inline;
    QSizeF m_size;
    double m_left = 0, m_top = 0, m_bottom = 0, m_y = 0;
    int m_firstPage = 0;
    bool m_open = false;
    bool m_placedBody = false;
    Page m_page;
};

namespace {

// Gives an invalid value, such as a missing field, a key of its own, so that it does not share a
// group with an empty string.
QString KeyOf(const QVariant& v) { return v.isValid() ? v.toString() : QStringLiteral("\x01null"); }

void FillBoundFields(Report& r)
{
    for (Section* s : r.Sections())
        for (const auto& c : s->Controls())
            if (!c->DataField.isEmpty() && c->Kind() != ControlKind::Label) {
                // Looks up the upper-case name, so normaliseFields has to run first. A field that
                // is not there clears the text instead of leaving the last row's.
                const auto it = r.Fields.constFind(c->DataField.toUpper());
                c->Text = it == r.Fields.constEnd() ? QString() : Ado::Field::TextOf(*it);
            }
}

} // namespace

// The body of a run, shared by a page run and an inline (subreport) run.
static void RunBody(Report& r, Layout& layout, QList<Section*> groupHeaders, QList<Section*> groupFooters)
{
    ReportRows rs;
    const bool bound = r.DataConnection() && !r.DataSource().isEmpty();
    if (bound) rs = ReportRows::Open(*r.DataConnection(), r.DataSource());
    bool first = true;
    // Steps to the next row and answers whether there is one. The first call does not move, as the
    // rows open on the first record. FetchData runs after the row is loaded, and once more at the
    // end with eof set, when Fields still holds the last row.
    auto fetch = [&]() -> bool {
        bool eof = false;
        if (bound) {
            if (!first && !rs.Eof()) rs.MoveNext();
            // Leaves before FetchData, so an empty query raises NoData alone.
            if (first && rs.Eof()) return false;  // an empty query: no data at all
            eof = rs.Eof();
            if (!eof) rs.LoadInto(r.Fields);
        }
        first = false;
        r.FetchData(eof);
        return !eof && !r.Unloaded();
    };

    // Fields keyed as given and in upper case, so that handlers may write
    // either spelling.
    auto normaliseFields = [&] {
        QHash<QString, QVariant> up;
        for (auto it = r.Fields.cbegin(); it != r.Fields.cend(); ++it) up.insert(it.key().toUpper(), it.value());
        r.Fields = up;
    };

    // Without a first row no section is placed, not even the report header, so the run adds no
    // page. An Unload during the first fetch ends here too.
    if (!fetch()) {
        r.NoData();
        return;
    }
    // The first row is loaded before the report header is placed, so fields bound in the header
    // show that row.
    normaliseFields();
    FillBoundFields(r);
    layout.place(r.ReportHeader());
    QStringList lastKeys;
    QHash<QString, QVariant> previous;
    bool any = false;
    while (true) {
        QStringList keys;
        for (Section* g : groupHeaders) keys.append(KeyOf(r.Fields.value(g->GroupField.toUpper())));
        // The outermost group whose key changed; all groups inside it break with it. From keys [A,
        // 1] to [A, 2] it is 1 and only the inner group turns over; from [A, 1] to [B, 1] it is 0
        // and both do, though the inner key is the same. The first row gives 0, so every header
        // prints.
        int breakAt = any ? groupHeaders.size() : 0;
        for (int i = 0; any && i < keys.size(); ++i)
            if (keys[i] != lastKeys[i]) { breakAt = i; break; }
        if (any && breakAt < groupHeaders.size()) {
            // The footers print with the fields of the group's last row.
            const QHash<QString, QVariant> current = r.Fields;
            r.Fields = previous;
            FillBoundFields(r);
            // Innermost footer first. The headers of the new groups follow only after the new
            // row's fields are back in place.
            for (int i = groupFooters.size() - 1; i >= breakAt; --i) layout.place(*groupFooters[i]);
            r.Fields = current;
            FillBoundFields(r);
        }
        for (int i = breakAt; i < groupHeaders.size(); ++i) layout.place(*groupHeaders[i]);
        layout.place(r.Detail());
        lastKeys = keys;
        // Saved after the detail is placed, so what its handlers wrote into Fields is there for
        // the group footers.
        previous = r.Fields;
        any = true;
        if (!fetch()) break;
        normaliseFields();
        FillBoundFields(r);
    }
    // No swap of fields is needed here: the loop ends before FillBoundFields, so the bound
    // controls still show the last row.
    for (int i = groupFooters.size() - 1; i >= 0; --i) layout.place(*groupFooters[i]);
    layout.place(r.ReportFooter());
}

// Makes the pages. With keepPages the new ones go behind those already there, but their numbers
// start again at 1.
void Report::Run(bool keepPages)
{
    if (!keepPages) m_pages.Clear();
    m_unloaded = false;
    m_hasRun = true;
    m_pageNumber = 0;
    // Cleared before ReportStart, so values the event puts into Fields last into the run.
    Fields.clear();
    ReportStart();
    // An Unload during ReportStart skips the layout, but Commit and ReportEnd still follow.
    if (!m_unloaded) {
        Layout layout(*this, false, 0, 0);
        QList<Section*> gh, gf;
        for (const auto& g : m_groupHeaders) gh.append(g.get());
        for (const auto& g : m_groupFooters) gf.append(g.get());
        RunBody(*this, layout, gh, gf);
        layout.finish();
    }
    // Comes after finish, when the page counts are filled in, and before ReportEnd.
    m_pages.Commit();
    ReportEnd();
}

// Runs the report as a subreport for PlaceSection and returns its single page, leaving m_pages
// alone. The height only sets the size of that page and does not limit the layout.
Page Report::RunInline(double width, double height)
{
    m_unloaded = false;
    m_hasRun = true;
    Fields.clear();
    ReportStart();
    Layout layout(*this, true, width, height);
    if (!m_unloaded) {
        QList<Section*> gh, gf;
        for (const auto& g : m_groupHeaders) gh.append(g.get());
        for (const auto& g : m_groupFooters) gf.append(g.get());
        RunBody(*this, layout, gh, gf);
    }
    // Copied before ReportEnd, so changes to the controls in that event do not reach the page.
    Page p = layout.takeInline();
    ReportEnd();
    return p;
}

namespace {

QString Num(double v) { return QString::number(std::lround(v)); }

} // namespace

// Writes a heading for each page and one line for each item, in the order they were placed, with
// measures rounded to whole units.
QString Report::Dump() const
{
    QString out;
    QTextStream ts(&out);
    for (int i = 0; i < m_pages.Count(); ++i) {
        const Page& p = m_pages[i];
        ts << "page " << (i + 1) << " " << Num(p.Size.width()) << "x" << Num(p.Size.height()) << "\n";
        for (const PageItem& it : p.Items) {
            ts << "  " << it.Name << " " << KindName(it.Kind) << " [" << Num(it.Rect.left()) << ","
               << Num(it.Rect.top()) << " " << Num(it.Rect.width()) << "x" << Num(it.Rect.height()) << "]";
            if (it.Kind == ControlKind::Label || it.Kind == ControlKind::Field || it.Kind == ControlKind::Barcode) {
                QString text = it.Text;
                // Line breaks in the text are written as \n, so that an item stays on one line of
                // the dump.
                text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                ts << " \"" << text << "\"";
            }
            if (it.Kind == ControlKind::Label || it.Kind == ControlKind::Field) {
                ts << " {" << it.Font.Name << " " << it.Font.Size << (it.Font.Bold ? " bold" : "")
                   << (it.Alignment == AlignRight ? " right" : it.Alignment == AlignCenter ? " centre" : "");
                // Black text and a fully transparent background are left out, so a colour in the
                // dump marks a departure from them.
                if (it.ForeColor != QColor(Qt::black)) ts << " " << it.ForeColor.name();
                ts << "}";
            }
            if (it.BackColor.alpha() != 0) ts << " back " << it.BackColor.name();
            ts << "\n";
        }
    }
    return out;
}

} // namespace Platform::Reports
