#pragma once
// Customer registration behind the link this program uses.

#include "ListPrintH2.h"

namespace ListPrintApp {

// The registration of the settings' shop database; with a connection
// string, registration on that database (tests, tools).
RegistrationMaker CustomerRegistration(const QString& connectionString = {});

} // namespace ListPrintApp
