#pragma once

#include <QString>

// A classic sectioned settings file ("[Section]" lines and "key=value" lines).
//
// Section and key names are compared without regard to case; values are kept exactly as
// written (blanks around them aside), so "0,027000" stays "0,027000"; one pair of quotes around a
// value is dropped on reading (Serial="COM3" reads COM3), as Windows' own reader does. Every call
// opens the file, reads or writes, and releases it: nothing is cached between calls. Lines
// starting with ';' or '#' are comments. When a section or key appears twice, the first one
// counts.
//
// Text is UTF-8; a line that is not valid UTF-8 is Windows-1252, as files written on Windows
// are. A file is written back in the encoding it came in: new lines of a file that is not valid
// UTF-8 are Windows-1252, except that a text Windows-1252 cannot hold turns the whole file into
// UTF-8. A new file is UTF-8.
//
// Reads never fail: a missing, unreadable or garbled file, a missing key or a value that does
// not read as the asked type gives the default. Writes keep every other line of the file as it
// was (byte for byte, even lines that are not valid text), keep the spelling of an existing
// section or key, drop later copies of the key in its section (no reader sees them), and add the
// section or key when missing. A value that begins and ends with the same quote is written in
// one pair of quotes more, so it reads back whole. A write goes whole through a scratch file
// (WriteWholeFile), so a crash or a full disk never leaves half a file: a write that fails, or a
// file that exists but cannot be read, leaves the file as it was and reports failure.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A decimal whole number in the int range ("05" is 5).
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any non-zero integer, false for zero.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A number with the decimal comma.
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    // Line breaks cannot live in a one-line value: each one is written as a blank.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    // Written as "1" or "0".
    bool writeBool(const QString& section, const QString& key, bool value);
    // Written as FloatToStr gives it (decimal comma).
    bool writeFloat(const QString& section, const QString& key, double value);

private:
    QString path_;
};
