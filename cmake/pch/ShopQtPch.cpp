// Carrier of the shared precompiled Qt headers; it compiles nothing of its own.
