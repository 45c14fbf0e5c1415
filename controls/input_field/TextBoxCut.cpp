#include "TextBoxCut.h"

#include "Sjis.h"
#include "Trim.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace InputFieldCtl {

bool CutTextByte(QPlainTextEdit* box, int bytes)
{
    const QString text = box->toPlainText();
    const QString trimmed = Common::Trim(text);
    const QString kept = Common::LenB(trimmed) > bytes ? Common::LeftB(trimmed, bytes) : trimmed;
    if (kept == text)
        return false;
    // What stays is one piece of the text: the pieces before and after it
    // are removed in the document itself, so the box's caret moves with
    // the text and an edit under way (a paste typed in) goes on.
    const int lead = int(text.size() - Common::LTrim(text).size());
    QTextCursor cut(box->document());
    cut.setPosition(lead + int(kept.size()));
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.setPosition(0);
    cut.setPosition(lead, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    return true;
}

} // namespace InputFieldCtl
