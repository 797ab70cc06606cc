#pragma once

#include "store/row.h"

namespace quil {

class Terminal;

// The current hall's Q_Admin row (query qryportbul). Load it before every use, read
// what is needed, drop it: it is read once per touch (Terminal::handle) and before
// every use outside one. A hall without a row reads as flags false,
// texts empty and numbers 0.
class HallSettings {
public:
    static HallSettings load(Terminal& t);
    static HallSettings load(Terminal& t, const QString& hall);

    bool found() const { return !row_.empty(); }
    bool flag(const QString& column) const { return found() && row_.flag(column); }
    QString text(const QString& column) const { return found() ? row_.text(column) : QString(); }
    double number(const QString& column) const { return found() ? row_.number(column) : 0.0; }
    const Row& row() const { return row_; }

private:
    explicit HallSettings(Row row) : row_(std::move(row)) {}
    Row row_;
};

} // namespace quil
