#pragma once
// Makes the compiled-in data of this library (message catalogue, slip code
// rules, shared table definitions) available; safe to call repeatedly.
void outsideInitResources();
