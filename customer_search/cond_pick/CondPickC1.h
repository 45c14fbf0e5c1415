#pragma once
// The class of the condition program that shows the reference screen for
// a caller: the menu and the processing kind it is given are only kept,
// and JyokenSansyo shows the screen modally until the clerk leaves it.
// Nothing in the system creates it.

#include "CondProgram.h"

#include <QtGlobal>

namespace CondPickApp {

class CondPickC1 {
public:
    // The reference screen opens on the connection of the settings.
    CondPickC1();
    // The reference screen opens as program says (tests).
    explicit CondPickC1(CondProgram program);

    qint16 Menu() const { return m_menu; }
    void setMenu(qint16 value) { m_menu = value; }
    qint16 Syorikbn() const { return m_syorikbn; }
    void setSyorikbn(qint16 value) { m_syorikbn = value; }

    // Shows the reference screen modally, unloads it when the clerk has
    // left it, and answers false.
    bool JyokenSansyo();

private:
    CondProgram m_program;
    qint16 m_menu = 0;
    qint16 m_syorikbn = 0;
};

} // namespace CondPickApp
