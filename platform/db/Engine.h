#pragma once
// The engines behind a connection. Kept apart from the layer's main header
// so that the translator can name an engine without knowing connections.

namespace Ado {

enum class Engine { SQLite, PostgreSQL };

} // namespace Ado
