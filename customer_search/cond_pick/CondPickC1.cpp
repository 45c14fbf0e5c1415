/*
 * Runs a heap-allocated screen in a local event loop, blocking the caller until that screen is
 * destroyed.
 */
#include "CondPickC1.h"

#include "CondPickF1.h"

#include <QEventLoop>
#include <QPointer>

namespace CondPickApp {

CondPickC1::CondPickC1() : CondPickC1(SettingsProgram()) {}

CondPickC1::CondPickC1(CondProgram program) : m_program(std::move(program)) {}

bool CondPickC1::JyokenSansyo()
{
    QPointer<CondPickF1> screen = new CondPickF1(m_program);
    // Closing has to delete the screen, because the loop quits on destroyed; a merely hidden
    // screen would keep the caller waiting.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(screen.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    screen->move(0, 0);
    screen->show();
    loop.exec();
    return false;
}

} // namespace CondPickApp
