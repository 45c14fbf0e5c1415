#pragma once
// The raw side of a bench: the engine's own C API (sqlite3_prepare_v2 /
// bind / step, libpq PQprepare / PQexecPrepared), each statement prepared
// once and run with its values bound by their types, every column of
// every row read taken in its own type. Nothing of the database layer runs
// on this side beyond the registration of the SQLite functions and
// collation the engine texts use.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace BenchRaw {

// Values bound by their types: an invalid QVariant is NULL, qlonglong a
// whole number, double a decimal, QString a text (dates as the engine
// text the layer writes, "yyyy-mm-dd hh:mm:ss").
using Values = QList<QVariant>;

class Engine {
public:
    // Opens the database a layer connection string names ("Provider=SQLite;
    // Data Source=...[;Synchronous=Normal]" or "Provider=PostgreSQL;<conninfo>"),
    // with the settings the layer's own connection takes.
    static std::unique_ptr<Engine> open(const QString& connectionString);
    virtual ~Engine() = default;

    virtual bool postgres() const = 0;
    // Prepares an engine text whose values are "?" placeholders; its handle.
    virtual int prepare(const QString& engineText) = 0;
    // Runs a prepared statement. Reads every column of every row in its
    // own type; first (when given) gets the first row's first column, rows
    // (when given) every row's values. Returns the rows read or changed.
    // Exits the program on a failure.
    virtual long run(int statement, const Values& values = {}, QVariant* first = nullptr,
                     QList<Values>* rows = nullptr) = 0;
    // A text without values (BEGIN, COMMIT).
    virtual void exec(const char* text) = 0;
    void begin() { exec(postgres() ? "BEGIN" : "BEGIN IMMEDIATE"); }
    void commit() { exec("COMMIT"); }
};

// The literals of an engine text lifted into "?" placeholders, their values
// (texts as QString, whole numbers as qlonglong, others as double) added to
// values: how a program that writes prepared statements would have sent
// the same statement. Quoted identifiers, LIMIT counts and the numbers of
// names stay.
QString Lift(const QString& engineText, Values& values);

// Keeps the compiler from dropping the values read.
extern volatile long g_sink;

} // namespace BenchRaw
