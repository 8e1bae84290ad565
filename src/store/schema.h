#pragma once

#include <QString>
#include <QStringList>
#include <span>

// The evaluation database: its eight tables with every column, in the order the data module opens
// them. This is the one description of the file; statements, models and new databases are built
// from it.

// The schema version of the database this program writes. Older numbers (from backups) drive the
// upgrades.
inline constexpr int SchemaVersion = 7011;

// Tables in opening order.
enum class Table {
    Avaliados,
    Grupos,
    Protocolos,
    ProtocolosEstagios,
    Avaliacoes,
    AvaliacoesDados,
    Laboratorio,
    Avaliadores,
};
inline constexpr int TableCount = 8;

enum class ColumnKind { Integer, Real, Text, Date, Blob };

struct ColumnDef
{
    const char* name;
    ColumnKind kind;
    const char* label = "";  // caption in grids when it differs from the name
    const char* format = ""; // display mask of the grids
    bool hidden = false;     // present in the table but never shown (or never given a value)
};

struct TableDef
{
    Table table;
    const char* name;
    std::span<const ColumnDef> columns;
    int keyColumns;        // the first keyColumns columns form the key (0: no key)
    const char* openError; // shown when the table cannot be opened
};

const TableDef& TableOf(Table table);
// All tables in opening order.
std::span<const TableDef> Tables();

// The column of that name (exact spelling), or nullptr.
const ColumnDef* FindColumn(const TableDef& table, const QString& column);

// The table's columns that are not among the names present (SQLite compares names without case).
QStringList MissingColumns(const TableDef& table, const QStringList& present);

// The statements that create the table with every column.
QString CreateTableStatement(const TableDef& table);
// The statement that adds the column to a table of an older version, declared as in a new table.
QString AddColumnStatement(Table table, const QString& column);
