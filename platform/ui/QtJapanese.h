#pragma once
// Qt's own texts in Japanese: the buttons of the standard dialogs
// ("キャンセル"), the print dialog, the context menus of the input fields.

class QCoreApplication;

namespace Platform {

// Installs Qt's Japanese translations on the application (once; later calls
// do nothing), with the few texts of the print dialog that Qt's catalogue
// leaves in English. Answers whether they were found and installed.
bool InstallQtJapanese(QCoreApplication* app);

} // namespace Platform
