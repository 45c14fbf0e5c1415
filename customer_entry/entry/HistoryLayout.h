#pragma once
// The design of a history form as data: each control is a row of a table
// (kind, the panel it stands on, name, position and size in twips, caption,
// limits), and one function makes and places the rows in the table's order.
// That order is the order the controls are made in: of two that overlap,
// the later stands on top, and the focus passes them in that order unless
// the form sets its own.

#include <QHash>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <span>

class QKeyEvent;
class QLineEdit;

namespace Platform { class Screen; }

namespace CustEntryLib::HistoryLayout {

enum class Kind {
    Label,    // a caption (QLabel)
    Panel,    // a panel later rows stand on (QFrame); disabling it disables them
    Line,     // a text field (QLineEdit)
    Code,     // a code field with the name of its code beside it: a label named
              // after the field with "_NM", 60 twips to its right, 1800 wide
    Date,     // a date field (InputFieldCtl::InputFieldU3)
    Lens,     // a number field with the row's lens settings (InputFieldCtl::InputFieldU5)
    Grid,     // the prescription grid (Platform::FlexGrid)
    Combo,    // a choice list (Platform::ChoiceList)
    Sales,    // the goods lines (CustSalesCtl::CustSalesU1)
    Staff,    // a staff code with its name (MasterCtlU4)
    Picture,  // a picture scaled to its box (QLabel)
};

enum Flag : unsigned {
    Digits = 1u << 0,     // a text field takes digits only
    Bytes = 1u << 1,      // a text field's limit counts Shift-JIS bytes (a double-byte character two)
    Hidden = 1u << 2,     // made hidden; the form shows it when it is wanted
    Centered = 1u << 3,   // a caption centred in its box
    Right = 1u << 4,      // a caption at the right of its box
    Quiet = 1u << 5,      // a lens field shows no message of its own check
    Framed = 1u << 6,     // a panel drawn with a frame
};

// The switches of a lens field.
enum LensSwitch : unsigned {
    InputMinus = 1u << 0,
    InputPlus = 1u << 1,
    InputComma = 1u << 2,
    InputMode = 1u << 3,
    InputAdd = 1u << 4,
    OutputZero = 1u << 5,
    MiddleDosuCheck = 1u << 6,
    EnterSendTabKey = 1u << 7,
};

// A lens field's range, display format and switches (those in off turned
// off, those in on turned on; the others keep the field's own setting).
struct Lens {
    float min = 0;
    float max = 0;
    const char* format = "";
    unsigned off = 0;
    unsigned on = 0;
};

struct Placement {
    Kind kind;
    const char* panel;  // the Panel row it stands on; null: the form itself
    const char* name;   // its objectName; null: a caption named "lbl_" + its caption
    int left, top, width, height;
    const char* caption = nullptr;  // a caption's text
    int maxLength = 0;              // a text or lens field's limit; 0: none set
    unsigned flags = 0;
    Lens lens = {};
};

// The controls made, by name.
class Placed {
public:
    template <class W>
    W* get(const QString& name) const
    {
        auto* w = qobject_cast<W*>(m_byName.value(name));
        Q_ASSERT_X(w, "HistoryLayout::Placed::get", qPrintable(name));
        return w;
    }
    template <class W>
    W* get(const char* name) const
    {
        return get<W>(QString::fromUtf8(name));
    }
    QHash<QString, QWidget*> m_byName;
};

// Makes and places the rows of the tables on form in their order (a row
// may stand on a panel of an earlier table). Every text field and choice
// list sends its keys through keyFilter first.
Placed Place(Platform::Screen& form, QObject* keyFilter, std::initializer_list<std::span<const Placement>> tables);

// Whether a character key typed into a field that holds at most limit
// Shift-JIS bytes is refused: the whole text counts with the key, a
// selection the key would replace included. Other keys pass.
bool KeyPastByteLimit(const QLineEdit* field, const QKeyEvent* key, int limit);

// The panel of an examination form (eyeglasses, contact lenses) with the
// first fields of its header: slip number, date and store.
inline constexpr Placement kExamHeader[] = {
    {Kind::Panel, nullptr, "Frame1", 120, 1860, 15120, 9540},
    {Kind::Label, "Frame1", nullptr, 120, 60, 960, 300, "伝票番号"},
    {Kind::Line, "Frame1", "txt_DenpyoNO", 1080, 60, 1800, 300, nullptr, 13, Digits},
    {Kind::Label, "Frame1", nullptr, 3060, 60, 720, 300, "年月日"},
    {Kind::Date, "Frame1", "txt_KenganDate", 3780, 60, 1500, 300},
    {Kind::Label, "Frame1", nullptr, 5460, 60, 720, 300, "取扱店"},
    {Kind::Code, "Frame1", "txt_ToriTenpoCD", 6180, 60, 600, 300, nullptr, 3, Digits},
};

} // namespace CustEntryLib::HistoryLayout
